// Times the stars and planets tabs offscreen: "Werte laden" (both tables, both grids)
// and a preview build on the game's data and on a large generated set, and an undo step.
#include "tests/support/proc_status.h"
#include "stress_set.h"
#include "window_bench.h"
#include "ui/app.h"
#include "ui/child_grid_view.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Where the window keeps its configuration, made on first use.
fs::path scratch() {
    const fs::path folder = fs::temp_directory_path() / ("lunavex-tabs-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

fs::path large_set() { return bench::grid_set(); }

fs::path game_set() { return fs::path(LUNAVEX_SOURCE_DIR) / "tests/data/fixtures/dw2"; }

// The window on the planets tab with `folder` as its source folder, shown offscreen.
struct Window {
    explicit Window(const fs::path& folder) : app(&main, dialogs, scratch() / "vantis_config.json") {
        app.document().session().folder_var->set(folder.string());
        main.findChild<QTabWidget*>(QStringLiteral("notebook"))->setCurrentIndex(2);
        main.show();
        // Shortcuts reach the active window only.
        main.activateWindow();
        QTest::qWaitForWindowActive(&main);
        QApplication::processEvents();
    }
    bench::SilentDialogs dialogs;
    QMainWindow main;
    ui::App app;
};

void load_values(benchmark::State& state, const fs::path& folder, std::size_t types) {
    Window w(folder);
    for (auto _ : state) {
        bench::click(w.main, "tab_planets", "override_load");
        QApplication::processEvents();  // the first frame of the shown grid
    }
    if (!w.app.document().tables().loaded_current || w.app.document().tables().loaded_current->size() != types) state.SkipWithError("the set did not load");
    state.counters["grid_rows"] =
        w.main.findChild<QTableView*>(QStringLiteral("planet_child_frame"))->model()->rowCount();
    state.counters["VmHWM_MB"] = static_cast<double>(test::status_kib("VmHWM")) / 1024.0;
}

void tabs_load_values_game(benchmark::State& state) { load_values(state, game_set(), 40); }
BENCHMARK(tabs_load_values_game)->Unit(benchmark::kMillisecond);

void tabs_load_values_large(benchmark::State& state) {
    load_values(state, large_set(), bench::GRID_SET_TYPES);
}
BENCHMARK(tabs_load_values_large)->Unit(benchmark::kMillisecond);

void preview(benchmark::State& state, const fs::path& folder) {
    Window w(folder);
    bench::click(w.main, "tab_planets", "override_load");
    for (auto _ : state) {
        bench::click(w.main, "tab_planets", "preview_refresh");
        QApplication::processEvents();
    }
    if (!w.app.document().tables().preview_values) state.SkipWithError("the preview did not build");
    state.counters["VmHWM_MB"] = static_cast<double>(test::status_kib("VmHWM")) / 1024.0;
}

void tabs_preview_game(benchmark::State& state) { preview(state, game_set()); }
BENCHMARK(tabs_preview_game)->Unit(benchmark::kMillisecond);

void tabs_preview_large(benchmark::State& state) { preview(state, large_set()); }
BENCHMARK(tabs_preview_large)->Unit(benchmark::kMillisecond);

// One undo step on the 255-type set with its tables and grids filled: the typed edit is
// recorded, the document goes back and the window shows it; the target is one frame (16 ms).
void tabs_undo_step_large(benchmark::State& state) {
    Window w(large_set());
    bench::click(w.main, "tab_planets", "override_load");
    QApplication::processEvents();
    const auto& cell = w.app.document().tables().override_vars.begin()->second[0];
    int i = 0;
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        cell->set(std::to_string(++i));
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        spent += std::chrono::steady_clock::now() - start;
    }
    if (!w.app.document().can_redo()) state.SkipWithError("nothing was undone");
    const double mean = spent.count() / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = mean;
    state.SetLabel(mean < 16.0 ? "meets the < 16 ms target" : "MISSES the < 16 ms target");
}
BENCHMARK(tabs_undo_step_large)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_offscreen_benchmarks(argc, argv, [] {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    });
}
