#pragma once

#include "settings/factors.h"
#include "settings/json.h"

#include <array>
#include <string>
#include <string_view>

namespace settings {

// The factor texts of a fresh start, in FACTOR_KEYS order.
std::array<std::string, 7> default_factor_texts();

// What the configuration file and profiles hold. Texts are kept as typed; the
// families are in stored form (ids as texts). Defaults are those of a fresh start.
struct ConfigValues {
    std::string source_folder;
    std::string output_path;
    std::array<std::string, 7> factors = default_factor_texts();
    std::string language = "de";
    Json orbit_overrides = Json::object();
    Json child_overrides = Json::object();
    Json child_factors = Json::object();
    std::string star_criterion = "diameter";
    std::string star_min = "0.0";
    std::string star_max = "1.0";
    std::string moon_suffix = std::string(DEFAULT_MOON_SUFFIX);
    Json visual_overrides = Json::object();
    Json resource_overrides = Json::object();
};

// The auto-saved object: exactly the twelve keys, in file order, and `child_factors`
// after `child_overrides` when it holds an entry.
Json compose_config(const ConfigValues& values);

// The profile object: the nine keys from `source_folder` to `star_max` (and
// `child_factors` as above); no moon suffix, visual or resource family.
Json compose_profile(const ConfigValues& values);

// The family stored under `key` in `cfg`, or an empty object when it is absent or no object.
Json stored_family(const Json& cfg, std::string_view key);

// The start values from a loaded configuration: each absent value, or one of the
// wrong JSON type, takes its default; a factor stored as a number gives its text.
ConfigValues start_values(const Json& cfg);

// Sets what a loaded profile sets: the paths and language (absent: "", "", "de"),
// each factor the profile holds (the others keep their texts) and the star
// criterion, minimum and maximum (absent: "diameter", "0.0", "1.0"). Leaves the
// moon suffix and the families alone.
void apply_profile(const Json& profile, ConfigValues& values);

}  // namespace settings
