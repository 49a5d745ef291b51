// One type with many visual tags: the build's time must grow with the number of tags,
// not with its square. Half the tags replace fields the type has, half are new.
#include "bench_sets.h"

#include "engine/build_pipeline.h"
#include "engine/mod_writer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A planet listing itself as a moon (so its duplicate takes the tags too), with `fields`
// fields of its own named Field0, Field1, …
fs::path source_folder(std::size_t fields) {
    const fs::path folder = fs::temp_directory_path() / ("lunavex_visual_tags_" + std::to_string(::getpid()) + "_" +
                                                         std::to_string(fields));
    fs::create_directories(folder);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfOrbType>\n\t<OrbType>\n"
                      "\t\t<OrbTypeId>3</OrbTypeId>\n\t\t<Name>Rock</Name>\n\t\t<Category>Planet</Category>\n"
                      "\t\t<OrbitalDistanceFromSunRatioMinimum>0.1</OrbitalDistanceFromSunRatioMinimum>\n"
                      "\t\t<OrbitalDistanceFromSunRatioMaximum>0.4</OrbitalDistanceFromSunRatioMaximum>\n"
                      "\t\t<DiameterMinimum>250</DiameterMinimum>\n\t\t<DiameterMaximum>375</DiameterMaximum>\n";
    for (std::size_t i = 0; i < fields; ++i)
        xml += "\t\t<Field" + std::to_string(i) + ">1</Field" + std::to_string(i) + ">\n";
    xml += "\t\t<ChildTypes>\n\t\t\t<OrbTypeFactor>\n\t\t\t\t<OrbTypeId>3</OrbTypeId>\n\t\t\t\t<Factor>0.1</Factor>\n"
           "\t\t\t</OrbTypeFactor>\n\t\t</ChildTypes>\n\t</OrbType>\n</ArrayOfOrbType>\n";
    std::ofstream(folder / "OrbTypes.xml", std::ios::binary) << xml;
    return folder;
}

void visual_tags(benchmark::State& state) {
    const auto tags = static_cast<std::size_t>(state.range(0));
    const fs::path folder = source_folder(tags / 2);
    engine::Overrides overrides;
    auto& entry = overrides.visual_overrides.insert_or_assign(3, {});
    for (std::size_t i = 0; i < tags; ++i) entry.insert_or_assign("Field" + std::to_string(i), engine::Value(2.5));
    for (auto _ : state) {
        engine::BuiltMod mod = engine::build_mod_with_moons(folder, bench::default_params(), [](std::string_view) {}, overrides);
        benchmark::DoNotOptimize(engine::serialize_mod(mod.root).size());
    }
    state.SetComplexityN(state.range(0));
    state.counters["per_tag"] = benchmark::Counter(static_cast<double>(tags),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(visual_tags)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
