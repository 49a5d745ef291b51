// Reading JSON as the window reads its configuration and profiles, and as the command
// line reads --overrides: the time must grow with the size of the text, up to the
// readers' limits (one object with a member for each of MAX_JSON_VALUES values).
// `library_builder` is the library's own ordered parse for comparison, which looks
// each member name up one by one: 50,000 members take it seconds.
#include "settings/json_reader.h"

#ifdef LUNAVEX_STRICT_JSON
#include "cli/strict_json.h"
#endif

#include <benchmark/benchmark.h>

#include <string>

namespace {

// {"member0": 0, "member1": 1, ...} with `members` members.
std::string object_text(std::size_t members) {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) {
        if (i > 0) text += ",\n";
        text += "\"member" + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}";
}

void add_counters(benchmark::State& state, const std::string& text) {
    state.counters["members"] = static_cast<double>(state.range(0));
    state.counters["per_member"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["text_kib"] = static_cast<double>(text.size()) / 1024.0;
}

void settings_reader(benchmark::State& state) {
    const std::string text = object_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        settings::Json value = settings::parse_json_object(text, "bench.json");
        benchmark::DoNotOptimize(value.size());
    }
    add_counters(state, text);
}

#ifdef LUNAVEX_STRICT_JSON
void strict_reader(benchmark::State& state) {
    const std::string text = object_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        cli::Json value = cli::parse_strict_json(text, "bench.json");
        benchmark::DoNotOptimize(value.size());
    }
    add_counters(state, text);
}
#endif

void library_builder(benchmark::State& state) {
    const std::string text = object_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        settings::Json value = settings::Json::parse(text);
        benchmark::DoNotOptimize(value.size());
    }
    add_counters(state, text);
}

constexpr auto LARGEST = static_cast<std::int64_t>(settings::MAX_JSON_VALUES - 1);

}  // namespace

BENCHMARK(settings_reader)->Arg(1000)->Arg(50'000)->Arg(100'000)->Arg(LARGEST)->Unit(benchmark::kMillisecond);
#ifdef LUNAVEX_STRICT_JSON
BENCHMARK(strict_reader)->Arg(1000)->Arg(50'000)->Arg(100'000)->Arg(LARGEST)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(library_builder)->Arg(50'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
