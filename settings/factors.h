#pragma once

#include "engine/build_pipeline.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The seven factor fields, in the order of the window's rows, of the stored
// `factors` object and of the build parameters.
inline constexpr std::array<std::string_view, 7> FACTOR_KEYS = {
    "target_max_orbit",       "moon_orbit_factor", "moon_diameter_factor", "planet_diameter_factor",
    "star_diameter_factor",   "max_id",            "moon_resource_factor",
};
inline constexpr std::array<std::string_view, 7> FACTOR_DEFAULTS = {"1.0", "10.0", "0.4", "1.0", "1.0", "255", "auto"};

using engine::DEFAULT_MOON_SUFFIX;

// Reads a factor field as typed: surrounding blanks ignored, a comma taken as the
// decimal point, empty or "auto" in any letter case gives -1.0. Nullopt when the
// text is no finite number.
std::optional<double> parse_factor_text(std::string_view text);

// The build parameters from the seven factor values (FACTOR_KEYS order) and the suffix.
engine::BuildParams make_build_params(const std::array<double, 7>& values, std::string moon_suffix);

}  // namespace settings
