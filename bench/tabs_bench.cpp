// Times the window's actions offscreen: "Werte laden" (both tables, both grids) on the
// game's data, the 255-type set and a 1,000-type set, again and as a session's first; a
// preview build, a star distribution, restoring the defaults, a language switch, an undo
// and a redo step, each against one frame; and Ctrl+G from the key to the written file
// against 100 ms. Each labels its wall and CPU time.
#include "tests/support/proc_status.h"
#include "stress_set.h"
#include "window_bench.h"
#include "ui/app.h"
#include "ui/child_grid_view.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <stdexcept>
#include <string>
#include <utility>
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

// Answers yes where the measured action asks first ("Restore defaults").
class YesDialogs : public bench::SilentDialogs {
public:
    bool ask_yes_no(QWidget*, const std::string&, const std::string&) override { return true; }
};

// The window on the planets tab with `folder` as its source folder, shown offscreen.
struct Window {
    explicit Window(const fs::path& folder, const fs::path& config = scratch() / "vantis_config.json")
        : app(&main, dialogs, config) {
        app.document().session().folder_var->set(folder.string());
        main.findChild<QTabWidget*>(QStringLiteral("notebook"))->setCurrentIndex(2);
        main.show();
        // Shortcuts reach the active window only.
        main.activateWindow();
        if (!QTest::qWaitForWindowActive(&main)) throw std::runtime_error("the window did not become active");
        bench::settle();
    }
    YesDialogs dialogs;
    QMainWindow main;
    ui::App app;
};

// The target of every action below is one frame, of Ctrl+G a tenth of a second.
constexpr double FRAME_MS = 16.0;
constexpr double GENERATE_MS = 100.0;

// The window with `folder`'s values loaded into its tables and grids.
struct LoadedWindow : Window {
    explicit LoadedWindow(const fs::path& folder) : Window(folder) {
        bench::click(main, "tab_planets", "override_load");
        bench::settle();
    }
};

// Times `action` (the events it posts included) against `target_ms`, after `before`,
// which is not timed.
template <typename Action, typename Before>
void timed(benchmark::State& state, double target_ms, Before before, Action action) {
    bench::StepTimer timer;
    for (auto _ : state) {
        before();
        timer.start();
        action();
        bench::settle();
        timer.stop();
    }
    timer.report(state, target_ms);
}

// A reload: the first click, untimed, parses the files (a session's first load is
// load_values_first). `draw_cpu_ms` is the part of the time the first frame after the
// click takes, which follows what the screen shows, not the number of types.
void load_values(benchmark::State& state, const fs::path& folder, std::size_t types) {
    Window w(folder);
    bench::click(w.main, "tab_planets", "override_load");
    bench::settle();
    bench::StepTimer timer, draw;
    for (auto _ : state) {
        timer.start();
        bench::click(w.main, "tab_planets", "override_load");
        draw.start();
        bench::settle();  // the first frame of the shown grid
        draw.stop();
        timer.stop();
    }
    timer.report(state, FRAME_MS);
    state.counters["draw_cpu_ms"] = draw.cpu_per_iteration(state);
    if (!w.app.document().tables().loaded_current || w.app.document().tables().loaded_current->size() != types) state.SkipWithError("the set did not load");
    state.counters["grid_rows"] =
        w.main.findChild<QTableView*>(QStringLiteral("planet_child_frame"))->model()->rowCount();
    state.counters["VmHWM_MB"] = static_cast<double>(test::status_kib("VmHWM")) / 1024.0;
}

// The first "Werte laden" of a session: a new window each time on a configuration that
// names the folder. The window parses the folder's files on a worker from its start;
// clicked at once, the click waits for what the worker has left; `after_a_look`, the
// worker is done first, as when a user takes a moment before clicking.
void load_values_first(benchmark::State& state, const fs::path& folder, bool after_a_look) {
    const fs::path config = scratch() / "first" / "vantis_config.json";
    bench::StepTimer timer;
    for (auto _ : state) {
        fs::create_directories(config.parent_path());
        std::ofstream(config) << "{\n  \"source_folder\": " << std::quoted(folder.string()) << "\n}";
        Window w(folder, config);
        if (after_a_look) w.app.document().wait_for_sources_ahead();
        timer.start();
        bench::click(w.main, "tab_planets", "override_load");
        bench::settle();
        timer.stop();
    }
    timer.report(state, FRAME_MS);
}

void load_values_first_at_once(benchmark::State& state, const fs::path& folder) {
    load_values_first(state, folder, false);
}

void load_values_first_after_a_look(benchmark::State& state, const fs::path& folder) {
    load_values_first(state, folder, true);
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
BENCHMARK(tabs_load_values_1000_types)->Unit(benchmark::kMillisecond);

void preview(benchmark::State& state, const fs::path& folder) {
    LoadedWindow w(folder);
    timed(state, FRAME_MS, [] {}, [&] { bench::click(w.main, "tab_planets", "preview_refresh"); });
    if (!w.app.document().tables().preview_values) state.SkipWithError("the preview did not build");
    state.counters["VmHWM_MB"] = static_cast<double>(test::status_kib("VmHWM")) / 1024.0;
}

// One undo step on the 255-type set with its tables and grids filled: the typed edit is
// recorded, the document goes back and the window shows it.
void tabs_undo_step_large(benchmark::State& state) {
    LoadedWindow w(large_set());
    const auto& cell = w.app.document().tables().override_vars.begin()->second[0];
    int i = 0;
    timed(state, FRAME_MS, [&] { cell->set(std::to_string(++i)); },
          [&] { QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier); });
    if (!w.app.document().can_redo()) state.SkipWithError("nothing was undone");
}
BENCHMARK(tabs_undo_step_large)->Unit(benchmark::kMillisecond);

// The same step done again (Ctrl+Y) after it was undone, not timed.
void tabs_redo_step_large(benchmark::State& state) {
    LoadedWindow w(large_set());
    const auto& cell = w.app.document().tables().override_vars.begin()->second[0];
    int i = 0;
    timed(state, FRAME_MS,
          [&] {
              cell->set(std::to_string(++i));
              QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);
              bench::settle();
          },
          [&] { QTest::keyClick(&w.main, Qt::Key_Y, Qt::ControlModifier); });
    if (cell->get() != std::to_string(i)) state.SkipWithError("the step was not done again");
}
BENCHMARK(tabs_redo_step_large)->Unit(benchmark::kMillisecond);

void star_distribution(benchmark::State& state, const fs::path& folder) {
    LoadedWindow w(folder);
    timed(state, FRAME_MS, [] {}, [&] { bench::click(w.main, "tab_stars", "star_dist_apply"); });
    // Its status counts the stars it gave new values; "load first" has no number.
    const std::string& status = w.app.document().star_status();
    if (status.find_first_of("0123456789") == std::string::npos) state.SkipWithError(("not distributed: " + status).c_str());
}

// "Restore defaults", its question answered yes.
void restore_defaults(benchmark::State& state, const fs::path& folder) {
    LoadedWindow w(folder);
    const auto& cell = w.app.document().tables().override_vars.begin()->second[0];
    timed(state, FRAME_MS, [&] { cell->set("12345"); },
          [&] { bench::click(w.main, "tab_stars", "reset_defaults"); });
    if (cell->get() == "12345") state.SkipWithError("the defaults were not restored");
}

// Between English and German, the values loaded.
void language_switch(benchmark::State& state, const fs::path& folder) {
    LoadedWindow w(folder);
    auto* combo = w.main.findChild<QComboBox*>(QStringLiteral("language"));
    const int choices[] = {combo->findText(QStringLiteral("en")), combo->findText(QStringLiteral("de"))};
    int i = 0;
    timed(state, FRAME_MS, [] {}, [&] { bench::pick(w.main, "language", choices[i++ % 2]); });
    if (w.app.document().session().lang_var->get().empty()) state.SkipWithError("no language");
}

// Ctrl+G from the key to the mod file written and its line in the log.
void generate(benchmark::State& state, const fs::path& folder) {
    LoadedWindow w(folder);
    const fs::path output = scratch() / "generated_mod.xml";
    w.app.document().session().output_var->set(output.string());
    timed(state, GENERATE_MS, [&] { fs::remove(output); },
          [&] { QTest::keyClick(&w.main, Qt::Key_G, Qt::ControlModifier); });
    if (!fs::exists(output)) state.SkipWithError("no mod file was written");
}

// Each of these on the game data and on the 255-type set: tabs_<action>_game and
// tabs_<action>_large.
[[maybe_unused]] const bool REGISTERED = [] {
    using Action = void (*)(benchmark::State&, const fs::path&);
    const std::pair<const char*, Action> actions[] = {
        {"load_values_first", load_values_first_at_once},
        {"load_values_first_after_a_look", load_values_first_after_a_look}, {"preview", preview},
        {"star_distribution", star_distribution}, {"restore_defaults", restore_defaults},
        {"language_switch", language_switch},     {"generate", generate},
    };
    for (const auto& [name, action] : actions)
        for (const auto& [set, folder] : {std::pair{"game", &game_set}, std::pair{"large", &large_set}})
            benchmark::RegisterBenchmark((std::string("tabs_") + name + "_" + set).c_str(),
                                         [action = action, folder = folder](benchmark::State& state) {
                                             action(state, folder());
                                         })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    return bench::run_offscreen_benchmarks(argc, argv, [] {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    });
}
