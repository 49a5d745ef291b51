#pragma once

// What the window benchmarks share: boxes that answer nothing and an offscreen main.
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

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

// What the event loop does after an action: the posted events, the first frame, and
// the objects left to deleteLater (which processEvents alone leaves, so that old
// widgets would pile up from one iteration to the next).
inline void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

// The wall and CPU time of what runs between `start` and `stop`, summed over the
// iterations, with each one's verdict against a target: the machine's load shows in the
// wall time first. `children` counts the CPU time of the child processes waited for
// instead of this one's.
class StepTimer {
public:
    explicit StepTimer(bool children = false) : children_(children) {}
    void start() {
        wall_start_ = std::chrono::steady_clock::now();
        cpu_start_ = cpu_ms(children_);
    }
    void stop() {
        wall_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start_).count();
        cpu_ += cpu_ms(children_) - cpu_start_;
    }
    // The CPU time of one iteration on average.
    double cpu_per_iteration(const benchmark::State& state) const {
        return cpu_ / static_cast<double>(state.iterations());
    }
    void report(benchmark::State& state, double target_ms) const {
        const double n = static_cast<double>(state.iterations());
        const double wall = wall_ / n, cpu = cpu_ / n;
        state.counters["wall_ms"] = wall;
        state.counters["cpu_ms"] = cpu;
        const auto verdict = [&](double ms) { return ms < target_ms ? "meets" : "MISSES"; };
        state.SetLabel(std::string("wall ") + verdict(wall) + ", CPU " + verdict(cpu) + " the < " +
                       std::to_string(static_cast<int>(target_ms)) + " ms target");
    }

private:
    static double cpu_ms([[maybe_unused]] bool children) {
#ifndef _WIN32
        if (children) {
            rusage usage{};
            getrusage(RUSAGE_CHILDREN, &usage);
            const auto ms = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
            };
            return ms(usage.ru_utime) + ms(usage.ru_stime);
        }
#endif
#ifdef CLOCK_PROCESS_CPUTIME_ID
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#else
        return 1e3 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
    }
    bool children_;
    std::chrono::steady_clock::time_point wall_start_;
    double cpu_start_ = 0, wall_ = 0, cpu_ = 0;
};

// Runs the registered benchmarks under an offscreen application, then `clean_up`.
inline int run_offscreen_benchmarks(int argc, char** argv, const std::function<void()>& clean_up) {
    // Under wine the real platform is asked for: Qt's offscreen one has no fonts there.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    clean_up();
    return 0;
}

}  // namespace bench
