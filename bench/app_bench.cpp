// Times the real window offscreen: construction to the first shown frame, and the
// rebuild of a language switch.
#include "window_bench.h"
#include "ui/app.h"

#include <QApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using bench::SilentDialogs;

std::filesystem::path config_path() {
    return std::filesystem::temp_directory_path() / "lunavex-bench-config.json";
}

void app_start_to_first_shown_window(benchmark::State& state) {
    SilentDialogs dialogs;
    for (auto _ : state) {
        QMainWindow window;
        ui::App app(&window, dialogs, config_path());
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&app);
    }
}
BENCHMARK(app_start_to_first_shown_window)->Unit(benchmark::kMillisecond);

void app_language_switch(benchmark::State& state) {
    SilentDialogs dialogs;
    QMainWindow window;
    ui::App app(&window, dialogs, config_path());
    window.show();
    QApplication::processEvents();
    const char* codes[] = {"en", "de"};
    int i = 0;
    for (auto _ : state) {
        bench::pick(window, "language", window.findChild<QComboBox*>(QStringLiteral("language"))
                                            ->findText(QString::fromLatin1(codes[i++ % 2])));
        QApplication::processEvents();
    }
}
BENCHMARK(app_language_switch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_offscreen_benchmarks(argc, argv, [] { std::filesystem::remove(config_path()); });
}
