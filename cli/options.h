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
    // Export as a game mod: <mod_folder>/<mod_name>/ beside or instead of --out.
    std::optional<std::string> mod_folder;
    std::string mod_name;
    std::string mod_description;
    std::string mod_version = "1.0.0";
    bool help = false;
    bool version = false;
    bool find_game = false;
    bool operator==(const Options&) const = default;
};

// The options of one call (without the program name). With --help, --version or
// --find-game set nothing else is checked. Throws UsageError for an unknown option, a missing value,
// an empty --out, and without --config a missing --source, a missing --out without
// --mod-folder or a factor that does not read; with --config for any factor option,
// --moon-suffix or --overrides; with --mod-folder for a missing or invalid --mod-name,
// an invalid --mod-version or --mod-description, or an --out whose name cannot be the
// mod file's; without it for any other --mod- option.
Options parse_options(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string usage_text();

}  // namespace cli
