#pragma once

#include "engine/build_pipeline.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// One source folder to measure.
struct BenchSet {
    std::string name;
    std::filesystem::path folder;
    std::size_t types = 0;           // distinct OrbTypeIds
    std::uintmax_t input_bytes = 0;  // all OrbTypes*.xml together
    engine::BuildParams params;
};

// The window's default factors, read from its default texts.
engine::BuildParams default_params();

// "samples", "dw2" and the generated sizes, smallest first.
std::vector<std::string> set_names();

// The set of that name; a generated one is written on first use. Throws
// std::invalid_argument for an unknown name.
const BenchSet& bench_set(const std::string& name);

}  // namespace bench
