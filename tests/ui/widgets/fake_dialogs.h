#pragma once

#include "ui/dialogs.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Answers the window's boxes and dialogs from queues and records what was shown.
class FakeDialogs : public ui::Dialogs {
public:
    struct Box {
        std::string kind;  // "info", "error", "question", "choice" or "wait"
        std::string title;
        std::string text;
    };

    std::vector<Box> shown;
    std::deque<std::string> paths;  // answers to file and folder dialogs; "" cancels
    std::deque<bool> answers;       // answers to yes/no questions
    std::deque<int> choices;        // answers to questions with buttons of their own; -1 closes the box
    std::vector<std::vector<std::string>> choice_buttons;  // the buttons of each such question
    std::vector<ui::FileDialogSpec> file_dialogs;
    std::deque<std::optional<ui::ModExportRequest>> mod_exports;  // answers to the export form
    std::vector<ui::ModExportRequest> mod_export_defaults;       // what the form started from

    void info(QWidget*, const std::string& title, const std::string& text) override {
        shown.push_back({"info", title, text});
    }
    void error(QWidget*, const std::string& title, const std::string& text) override {
        shown.push_back({"error", title, text});
    }
    bool ask_yes_no(QWidget*, const std::string& title, const std::string& text) override {
        shown.push_back({"question", title, text});
        return next_answer();
    }
    int ask_choice(QWidget*, const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int) override {
        shown.push_back({"choice", title, text});
        choice_buttons.push_back(buttons);
        if (choices.empty()) return -1;
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    // A wait: runs `during_wait` once (a test lets go of what is waited for), then asks
    // `ready` until it says yes or the limit passes; `cancel_waits` cancels at once.
    std::function<void()> during_wait;
    bool cancel_waits = false;
    WaitEnd wait_until(QWidget*, const std::string& title, const std::string& text, const std::function<bool()>& ready,
                       std::chrono::milliseconds limit) override {
        shown.push_back({"wait", title, text});
        if (cancel_waits) return WaitEnd::cancelled;
        if (during_wait) during_wait();
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!ready()) {
            if (std::chrono::steady_clock::now() >= until) return WaitEnd::timed_out;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WaitEnd::ready;
    }
    std::string choose_folder(QWidget*, const std::string& title, const std::string& initial_dir) override {
        file_dialogs.push_back({title, initial_dir, "", "", "", ""});
        return next_path();
    }
    std::string save_file(QWidget*, const ui::FileDialogSpec& request) override {
        file_dialogs.push_back(request);
        return next_path();
    }
    std::string open_file(QWidget*, const ui::FileDialogSpec& request) override {
        file_dialogs.push_back(request);
        return next_path();
    }

    std::optional<ui::ModExportRequest> ask_mod_export(QWidget*, const ui::ModExportLabels&,
                                                       const ui::ModExportRequest& defaults) override {
        mod_export_defaults.push_back(defaults);
        if (mod_exports.empty()) return std::nullopt;
        auto answer = mod_exports.front();
        mod_exports.pop_front();
        return answer;
    }

private:
    std::string next_path() {
        if (paths.empty()) return {};
        std::string p = paths.front();
        paths.pop_front();
        return p;
    }
    bool next_answer() {
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace test
