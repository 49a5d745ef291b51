// Times the stars and planets tabs offscreen: "Werte laden" (both tables, both grids)
// on the game's data, the 255-type set and a 1,000-type set, a preview build, and an undo
// step; each labels its wall and CPU time against one frame.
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
#include <stdexcept>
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
        if (!QTest::qWaitForWindowActive(&main)) throw std::runtime_error("the window did not become active");
        QApplication::processEvents();
    }
    bench::SilentDialogs dialogs;
    QMainWindow main;
    ui::App app;
};

// The target of every action below is one frame.
constexpr double FRAME_MS = 16.0;

void load_values(benchmark::State& state, const fs::path& folder, std::size_t types) {
    Window w(folder);
    bench::StepTimer timer;
    for (auto _ : state) {
        timer.start();
        bench::click(w.main, "tab_planets", "override_load");
        QApplication::processEvents();  // the first frame of the shown grid
        timer.stop();
    }
    timer.report(state, FRAME_MS);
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

// Four times the types and about fifteen times the grid boxes: where the views cost what
// the screen shows, this takes what the 255-type set takes.
void tabs_load_values_1000_types(benchmark::State& state) { load_values(state, bench::grid_set(1000), 1000); }
BENCHMARK(tabs_load_values_1000_types)->Unit(benchmark::kMillisecond)->Iterations(3);

void preview(benchmark::State& state, const fs::path& folder) {
    Window w(folder);
    bench::click(w.main, "tab_planets", "override_load");
    bench::StepTimer timer;
    for (auto _ : state) {
        timer.start();
        bench::click(w.main, "tab_planets", "preview_refresh");
        QApplication::processEvents();
        timer.stop();
    }
    timer.report(state, FRAME_MS);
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
    bench::StepTimer timer;
    for (auto _ : state) {
        cell->set(std::to_string(++i));
        timer.start();
        QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        timer.stop();
    }
    if (!w.app.document().can_redo()) state.SkipWithError("nothing was undone");
    timer.report(state, FRAME_MS);
}
BENCHMARK(tabs_undo_step_large)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_offscreen_benchmarks(argc, argv, [] {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    });
}
