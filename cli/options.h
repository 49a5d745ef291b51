#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    std::string source;
    std::string out;
    std::array<double, 7> factors{};  // in settings::FACTOR_KEYS order
    std::string moon_suffix;
    std::optional<std::string> overrides;
    bool help = false;
    bool version = false;
    bool operator==(const Options&) const = default;
};

// The options of one call (without the program name). With --help or --version set
// nothing else is checked. Throws UsageError for an unknown option, a missing value,
// a missing --source or --out, or a factor that does not read.
Options parse_options(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string usage_text();

}  // namespace cli
