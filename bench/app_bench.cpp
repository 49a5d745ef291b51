// Times the real window offscreen: a new process's start to its first shown frame (the
// libraries loaded, Qt set up), the window's construction to that frame within a running
// process, and the rebuild of a language switch; the starts against 300 ms.
#include "window_bench.h"
#include "ui/app.h"

#include <QApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace {

using bench::SilentDialogs;

std::filesystem::path config_path() {
    return std::filesystem::temp_directory_path() / "lunavex-bench-config.json";
}

constexpr double START_MS = 300.0;
constexpr const char* FIRST_FRAME = "--first-frame";

// The window's first frame, shown offscreen.
void show_first_frame(SilentDialogs& dialogs) {
    QMainWindow window;
    ui::App app(&window, dialogs, config_path());
    window.show();
    bench::settle();
    benchmark::DoNotOptimize(&app);
}

#ifndef _WIN32
// This program started anew (`FIRST_FRAME`), to its exit after the first frame. On
// Windows the smoke run times the real program's start to its window.
void app_process_start_to_first_frame(benchmark::State& state) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), const_cast<char*>(FIRST_FRAME), nullptr};
    bench::StepTimer timer(true);
    for (auto _ : state) {
        timer.start();
        pid_t child = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) throw std::runtime_error("no spawn");
        int status = 0;
        waitpid(child, &status, 0);
        timer.stop();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the window did not start");
    }
    timer.report(state, START_MS);
}
BENCHMARK(app_process_start_to_first_frame)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void app_start_to_first_shown_window(benchmark::State& state) {
    SilentDialogs dialogs;
    bench::StepTimer timer;
    for (auto _ : state) {
        timer.start();
        show_first_frame(dialogs);
        timer.stop();
    }
    timer.report(state, START_MS);
}
BENCHMARK(app_start_to_first_shown_window)->Unit(benchmark::kMillisecond);

void app_language_switch(benchmark::State& state) {
    SilentDialogs dialogs;
    QMainWindow window;
    ui::App app(&window, dialogs, config_path());
    window.show();
    bench::settle();
    const char* codes[] = {"en", "de"};
    int i = 0;
    bench::StepTimer timer;
    for (auto _ : state) {
        timer.start();
        bench::pick(window, "language", window.findChild<QComboBox*>(QStringLiteral("language"))
                                            ->findText(QString::fromLatin1(codes[i++ % 2])));
        bench::settle();
        timer.stop();
    }
    timer.report(state, 16.0);
}
BENCHMARK(app_language_switch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], FIRST_FRAME) == 0) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        SilentDialogs dialogs;
        show_first_frame(dialogs);
        return 0;
    }
    return bench::run_offscreen_benchmarks(argc, argv, [] { std::filesystem::remove(config_path()); });
}
