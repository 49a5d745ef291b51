/*
 * Resolves a set name to a folder, its type count and input size, and the build parameters to use
 * on it. Names with the stress prefix get their folder generated on demand, the others point into
 * the source tree. Each set is described once per process and then handed out by reference.
 */
#include "bench_sets.h"

#include "stress_set.h"

#include "engine/source_set.h"
#include "settings/factors.h"

#include <array>
#include <map>
#include <stdexcept>

namespace bench {
namespace {

constexpr std::size_t STRESS_SIZES[] = {1000, 10000, 50000};
const std::string STRESS_PREFIX = "stress_";

BenchSet describe(std::string name, std::filesystem::path folder, engine::BuildParams params) {
    BenchSet set{std::move(name), std::move(folder), 0, 0, std::move(params)};
    for (const auto& path : engine::source_files(set.folder)) set.input_bytes += std::filesystem::file_size(path);
    // Counted after loading, so a type that an extension file defines again counts once here,
    // while input_bytes includes both records.
    set.types = engine::load_sources(set.folder).current.size();
    return set;
}

BenchSet make(const std::string& name) {
    const std::filesystem::path root = LUNAVEX_SOURCE_DIR;
    if (name == "samples") return describe(name, root / "samples", default_params());
    if (name == "dw2") return describe(name, root / "tests/data/fixtures/dw2", default_params());
    for (std::size_t n : STRESS_SIZES) {
        if (name != STRESS_PREFIX + std::to_string(n)) continue;
        // Ids run far past 255 here; a high cap lets every moon target get its
        // duplicate, so the whole pipeline is measured.
        engine::BuildParams params = default_params();
        params.max_id = 1e9;
        return describe(name, stress_set(n), params);
    }
    throw std::invalid_argument("unknown set: " + name);
}

}  // namespace

engine::BuildParams default_params() {
    std::array<double, settings::FACTOR_DEFAULTS.size()> values{};
    // The parse result is dereferenced unchecked, so each text in FACTOR_DEFAULTS must read as a
    // factor.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = *settings::parse_factor_text(settings::FACTOR_DEFAULTS[i]);
    return settings::make_build_params(values, std::string(engine::DEFAULT_MOON_SUFFIX));
}

std::vector<std::string> set_names() {
    std::vector<std::string> names = {"samples", "dw2"};
    for (std::size_t n : STRESS_SIZES) names.push_back(STRESS_PREFIX + std::to_string(n));
    return names;
}

const BenchSet& bench_set(const std::string& name) {
    // Map nodes stay put when others are inserted, so returned references hold until the process
    // ends.
    static std::map<std::string, BenchSet> sets;
    auto it = sets.find(name);
    if (it == sets.end()) it = sets.emplace(name, make(name)).first;
    return it->second;
}

}  // namespace bench
