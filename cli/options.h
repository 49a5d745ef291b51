#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    std::optional<std::string> source;
    std::optional<std::string> out;
    std::optional<std::string> config;  // with it, source and out replace the file's paths
    std::array<double, 7> factors{};  // in settings::FACTOR_KEYS order
    std::string moon_suffix;
    std::optional<std::string> overrides;
    bool help = false;
    bool version = false;
    bool operator==(const Options&) const = default;
};

// The options of one call (without the program name). With --help or --version set
// nothing else is checked. Throws UsageError for an unknown option, a missing value,
// an empty --out, and without --config a missing --source or --out or a factor that
// does not read; with --config for any factor option, --moon-suffix or --overrides.
Options parse_options(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string usage_text();

}  // namespace cli
