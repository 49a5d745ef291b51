#pragma once

// What the window benchmarks share: boxes that answer nothing and an offscreen main.
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Answers nothing: the measured paths show no box.
class SilentDialogs : public ui::Dialogs {
public:
    void info(QWidget*, const std::string&, const std::string&) override {}
    void error(QWidget*, const std::string&, const std::string&) override {}
    bool ask_yes_no(QWidget*, const std::string&, const std::string&) override { return false; }
    int ask_choice(QWidget*, const std::string&, const std::string&, const std::vector<std::string>&, int) override {
        return -1;
    }
    WaitEnd wait_until(QWidget*, const std::string&, const std::string&, const std::function<bool()>&,
                       std::chrono::milliseconds) override {
        return WaitEnd::cancelled;
    }
    std::string choose_folder(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::string save_file(QWidget*, const ui::FileDialogSpec&) override { return {}; }
    std::string open_file(QWidget*, const ui::FileDialogSpec&) override { return {}; }
    std::optional<ui::ModExportRequest> ask_mod_export(QWidget*, const ui::ModExportLabels&,
                                                       const ui::ModExportRequest&) override {
        return std::nullopt;
    }
};

// Clicks the button `name` of the tab `tab` as the user would.
inline void click(QMainWindow& window, const char* tab, const char* name) {
    QWidget* page = window.findChild<QWidget*>(QString::fromLatin1(tab));
    auto* button = page ? page->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    if (button == nullptr) throw std::runtime_error(std::string("no button ") + tab + "/" + name);
    button->click();
}

// Picks the entry `index` of the combo box `name`, as the user would.
inline void pick(QMainWindow& window, const char* name, int index) {
    auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(name));
    if (combo == nullptr) throw std::runtime_error(std::string("no combo box ") + name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Runs the registered benchmarks under an offscreen application, then `clean_up`.
inline int run_offscreen_benchmarks(int argc, char** argv, const std::function<void()>& clean_up) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    clean_up();
    return 0;
}

}  // namespace bench
