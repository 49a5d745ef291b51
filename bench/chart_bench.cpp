// Times the orbit chart on the 255-type stress set after a preview. Target: a redraw
// under 16 ms, one frame at 60 Hz, so that scrolling, hovering and the quantity switch
// stay instant; each redraw benchmark's label says whether it is met.
#include "bench_sets.h"
#include "stress_set.h"
#include "window_bench.h"
#include "engine/build_pipeline.h"
#include "engine/fields.h"
#include "engine/source_set.h"
#include "project/inputs/preview_values.h"
#include "ui/logic/orbit_chart.h"
#include "ui/orbit_chart_view.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>

namespace {

constexpr double TARGET_MS = 16.0;
constexpr std::size_t TYPES = 255;
// Every category, so that each of the 255 types has a row.
constexpr std::array<std::string_view, 3> ALL = {engine::fields::STAR, engine::fields::PLANET, engine::fields::ASTEROID};

struct ChartSet {
    inputs::SourceTypes current;
    inputs::PreviewValues preview;
};

const ChartSet& chart_set() {
    static const ChartSet set = [] {
        const auto& folder = bench::stress_set(TYPES);
        const auto built = engine::build_mod_with_moons(folder, bench::default_params(), [](std::string_view) {});
        return ChartSet{engine::load_sources(folder).current, inputs::preview_values_from(built.root, built.moons)};
    }();
    return set;
}

std::vector<ui::ChartRow> stress_rows() { return ui::chart_rows(chart_set().current, ALL, &chart_set().preview); }

// Runs `draw` once per iteration and labels the run with the target's verdict.
template <class Draw>
void timed_redraw(benchmark::State& state, const Draw& draw) {
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        spent += std::chrono::steady_clock::now() - start;
    }
    const double mean = spent.count() / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = mean;
    state.SetLabel(mean < TARGET_MS ? "meets the < 16 ms target" : "MISSES the < 16 ms target");
}

// The chart as a tab shows it: title, choice, axis and the rows in sight of a 360×800 view.
void chart_redraw_255_types_view_360x800_under_16ms(benchmark::State& state) {
    ui::OrbitChartView view(nullptr, {"grau: Quelle, farbig: Vorschau", "Umlaufbahn", "Durchmesser"});
    view.resize(360, 800);
    view.show_rows(stress_rows());
    view.show();
    bench::settle();
    if (view.canvas()->rows().size() != TYPES) state.SkipWithError("the stress set has not 255 rows");
    QImage image(view.size(), QImage::Format_RGB32);
    timed_redraw(state, [&] {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    });
}
BENCHMARK(chart_redraw_255_types_view_360x800_under_16ms)->Unit(benchmark::kMillisecond);

// Every row at once: the canvas at its full height, as when it is rendered whole.
void chart_redraw_255_types_full_height_under_16ms(benchmark::State& state) {
    ui::OrbitChartCanvas canvas;
    canvas.show_rows(stress_rows());
    canvas.resize(360, canvas.height());
    QImage image(canvas.size(), QImage::Format_RGB32);
    state.counters["height_px"] = canvas.height();
    timed_redraw(state, [&] {
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    });
}
BENCHMARK(chart_redraw_255_types_full_height_under_16ms)->Unit(benchmark::kMillisecond);

// What a load or a preview adds before the redraw: the rows from the types and the preview.
void chart_rows_255_types(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(stress_rows());
}
BENCHMARK(chart_rows_255_types)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_offscreen_benchmarks(argc, argv, [] {}); }
