// Times the real window offscreen: construction to the first shown frame, and the
// rebuild of a language switch.
#include "ui/app.h"

#include <QApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Answers nothing: the measured paths show no box.
class SilentDialogs : public ui::Dialogs {
public:
    void info(QWidget*, const std::string&, const std::string&) override {}
    void error(QWidget*, const std::string&, const std::string&) override {}
    bool ask_yes_no(QWidget*, const std::string&, const std::string&) override { return false; }
    std::string choose_folder(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::string save_file(QWidget*, const ui::FileDialogSpec&) override { return {}; }
    std::string open_file(QWidget*, const ui::FileDialogSpec&) override { return {}; }
};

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
        app.lang_var->set(codes[i++ % 2]);
        app.on_language_change();
        QApplication::processEvents();
    }
}
BENCHMARK(app_language_switch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(config_path());
    return 0;
}
