// The document's undo history on the 255-type grid set, without a window: the memory
// 1,000 single-cell edits keep, and the time of recording a step, undoing one and the
// bulk steps ("Werte laden", a star distribution). Each target is one frame (16 ms) or,
// for memory, 20 MB over the loaded document; each benchmark labels its verdict.
#include "tests/support/proc_status.h"
#include "stress_set.h"

#include "project/project_document.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using settings::Json;

// The document as the window holds it after "Werte laden" on the grid set of `types`.
std::unique_ptr<project::ProjectDocument> loaded_document(int types = static_cast<int>(bench::GRID_SET_TYPES)) {
    auto doc = std::make_unique<project::ProjectDocument>(Json::object());
    doc->session().folder_var->set(bench::grid_set(types).string());
    doc->open_star_fields();
    doc->load_types(bench::grid_set(types).string());
    doc->fill_tables();
    doc->start_history();
    return doc;
}

// The table cell and grid factor of edit `i`, spread over the document.
inputs::TextVar& table_cell(project::ProjectDocument& doc, int i) {
    auto it = doc.tables().override_vars.begin();
    std::advance(it, i % static_cast<int>(doc.tables().override_vars.size()));
    return *it->second[static_cast<std::size_t>(i) % 4];
}

void label(benchmark::State& state, double value, double target, const char* unit) {
    state.SetLabel((value < target ? "meets the < " : "MISSES the < ") + std::to_string(static_cast<int>(target)) +
                   " " + unit + " target");
}

double mean_ms(std::chrono::steady_clock::duration spent, benchmark::State& state) {
    return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
}

// Registered first: the process's heap has seen nothing else yet.
void history_memory_after_1000_single_cell_edits(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = loaded_document();
        const double loaded_mb = static_cast<double>(test::status_kib("VmRSS")) / 1024.0;
        for (int i = 0; i < 1000; ++i) {
            table_cell(*doc, i).set(std::to_string(i % 97) + ".5");
            doc->record();
        }
        const double grown = static_cast<double>(test::status_kib("VmRSS")) / 1024.0 - loaded_mb;
        state.counters["loaded_MB"] = loaded_mb;
        state.counters["grown_MB"] = grown;
        state.counters["steps"] = static_cast<double>(doc->history().undo_steps());
        state.counters["history_MB"] = static_cast<double>(doc->history().bytes()) / (1024.0 * 1024.0);
        label(state, grown, 20.0, "MB");
    }
}
BENCHMARK(history_memory_after_1000_single_cell_edits)->Iterations(1)->Unit(benchmark::kMillisecond);

// On the 255-type set and on one of 1,000 types: a step costs what it changed, so both
// take about the same time.
void history_record_one_cell(benchmark::State& state) {
    auto doc = loaded_document(static_cast<int>(state.range(0)));
    int i = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        ++i;
        table_cell(*doc, i).set(std::to_string(i % 97) + ".25");
        const auto start = std::chrono::steady_clock::now();
        doc->record();
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["mean_ms"] = mean_ms(spent, state);
    state.counters["steps"] = static_cast<double>(doc->history().undo_steps());
    state.counters["history_MB"] = static_cast<double>(doc->history().bytes()) / (1024.0 * 1024.0);
    label(state, mean_ms(spent, state), 16.0, "ms");
}
BENCHMARK(history_record_one_cell)->Arg(255)->Arg(1000)->Unit(benchmark::kMillisecond);

// An edit is recorded (not timed), then undone and shown back in the document.
void history_undo_one_cell(benchmark::State& state) {
    auto doc = loaded_document();
    int i = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        ++i;
        table_cell(*doc, i).set(std::to_string(i % 97) + ".75");
        doc->record();
        const auto start = std::chrono::steady_clock::now();
        const auto back = doc->undo();
        doc->restore(*back);
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["mean_ms"] = mean_ms(spent, state);
    label(state, mean_ms(spent, state), 16.0, "ms");
}
BENCHMARK(history_undo_one_cell)->Unit(benchmark::kMillisecond);

// "Werte laden" anew: every row and box is replaced, and the step recorded.
void history_bulk_load_values(benchmark::State& state) {
    auto doc = loaded_document();
    std::chrono::steady_clock::duration spent{}, recording{};
    int i = 0;
    for (auto _ : state) {
        // A typed value, so that each load is a step.
        table_cell(*doc, ++i).set("0.3");
        const auto start = std::chrono::steady_clock::now();
        doc->fill_tables();
        const auto filled = std::chrono::steady_clock::now();
        doc->record();
        const auto end = std::chrono::steady_clock::now();
        spent += end - start;
        recording += end - filled;
    }
    state.counters["mean_ms"] = mean_ms(spent, state);
    state.counters["record_ms"] = mean_ms(recording, state);
    // The target is the step's; drawing the tables anew is the views' to make fast.
    label(state, mean_ms(recording, state), 16.0, "ms (recording)");
}
BENCHMARK(history_bulk_load_values)->Unit(benchmark::kMillisecond);

void history_bulk_star_distribution(benchmark::State& state) {
    auto doc = loaded_document();
    std::chrono::steady_clock::duration spent{};
    int i = 0;
    for (auto _ : state) {
        doc->session().star_max_var->set(std::to_string(1 + ++i % 2) + ".0");
        const auto start = std::chrono::steady_clock::now();
        doc->distribute();
        doc->record();
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["mean_ms"] = mean_ms(spent, state);
    label(state, mean_ms(spent, state), 16.0, "ms");
}
BENCHMARK(history_bulk_star_distribution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
