#include "bench_sets.h"

#include "engine/build_pipeline.h"
#include "engine/error.h"
#include "engine/fields.h"
#include "engine/mod_writer.h"
#include "engine/source_set.h"
#include "engine/text_forms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void drop_line(std::string_view) {}

// Other work on the machine only ever slows a run down, so with repetitions the
// fastest one is the figure closest to the code's own cost.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

// Time per type makes small and large sets comparable.
void add_counters(benchmark::State& state, const bench::BenchSet& set) {
    state.counters["per_type"] =
        benchmark::Counter(static_cast<double>(set.types),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["types"] = static_cast<double>(set.types);
    state.counters["input_kib"] = static_cast<double>(set.input_bytes) / 1024.0;
}

enum class Step { parse, build, build_loaded, build_serialize, build_write };

struct Measured {
    const char* name;
    Step step;
};
constexpr Measured STEPS[] = {
    {"parse", Step::parse},
    {"build", Step::build},
    {"build_loaded", Step::build_loaded},
    {"build_serialize", Step::build_serialize},
    {"build_write", Step::build_write},
};

// What the window hands the build after "Werte laden" with nothing edited: every
// type whose four orbit and diameter fields read, with its own values.
engine::Overrides loaded_values(const bench::BenchSet& set) {
    namespace fields = engine::fields;
    const std::string_view tags[4] = {fields::ORBIT_MIN, fields::ORBIT_MAX, fields::DIAMETER_MIN, fields::DIAMETER_MAX};
    engine::Overrides out;
    for (const auto& [id, el] : engine::load_sources(set.folder).current) {
        engine::OrbitOverride values{};
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i) {
            const auto text = el.field_text(tags[i]);
            const auto v = text ? engine::read_decimal(*text) : std::nullopt;
            if (v) values[i] = *v;
            complete = v.has_value();
        }
        if (complete) out.orbit_overrides.insert_or_assign(id, values);
    }
    return out;
}

// Parse only, or the whole build followed by nothing (also with the loaded values as
// overrides), by serialising into memory, or by writing the file as the window does.
void run_step(benchmark::State& state, const std::string& name, Step step) {
    const bench::BenchSet& set = bench::bench_set(name);
    const engine::Overrides overrides = step == Step::build_loaded ? loaded_values(set) : engine::Overrides{};
    const auto out = std::filesystem::temp_directory_path() /
                     ("lunavex_bench_" + std::to_string(::getpid()) + "_" + name + ".xml");
    for (auto _ : state) {
        if (step == Step::parse) {
            engine::SourceSet sources = engine::load_sources(set.folder);
            benchmark::DoNotOptimize(sources.current.size());
            continue;
        }
        engine::Element root = engine::build_mod(set.folder, set.params, drop_line, overrides);
        if (step == Step::build_serialize) {
            const std::string bytes = engine::serialize_mod(root);
            benchmark::DoNotOptimize(bytes.data());
        } else if (step == Step::build_write) {
            engine::write_mod_file(root, out);
        }
        benchmark::DoNotOptimize(root.children.size());
    }
    std::error_code ec;
    std::filesystem::remove(out, ec);
    add_counters(state, set);
}

// The demo folder must build before anything is timed; its log shows what it holds.
bool samples_build() {
    const bench::BenchSet& set = bench::bench_set("samples");
    try {
        const auto print = [](std::string_view line) { std::cout << "samples: " << line << '\n'; };
        engine::Element root = engine::build_mod(set.folder, set.params, print);
        const std::string bytes = engine::serialize_mod(root);
        std::cout << "samples: " << set.types << " types, " << set.input_bytes << " input bytes, " << bytes.size()
                  << " output bytes\n"
                  << std::flush;
        return true;
    } catch (const engine::Error& e) {
        std::cerr << "samples: ERROR: " << e.what() << '\n';
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!samples_build()) return 1;

    for (const std::string& name : bench::set_names())
        for (const Measured& m : STEPS)
            benchmark::RegisterBenchmark((std::string(m.name) + "/" + name).c_str(), run_step, name, m.step)
                ->Unit(benchmark::kMicrosecond)
                ->ComputeStatistics("min", fastest);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
