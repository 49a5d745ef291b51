/*
 * Turns a typed factor text into a number, and the seven numbers into build parameters.
 */
#include "settings/factors.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <cctype>

namespace settings {

std::optional<double> parse_factor_text(std::string_view text) {
    std::string s(engine::trim_blanks(text));
    if (s.empty()) return -1.0;
    std::string lower = s;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "auto") return -1.0;
    return engine::read_typed_decimal(s);
}

engine::BuildParams make_build_params(const std::array<double, 7>& v, std::string moon_suffix) {
    engine::BuildParams p;
    // Matched by position alone; all are doubles, so the compiler would not notice a swapped
    // index.
    p.target_max_orbit = v[0];
    p.moon_orbit_factor = v[1];
    p.moon_diameter_factor = v[2];
    p.planet_diameter_factor = v[3];
    p.star_diameter_factor = v[4];
    p.max_id = v[5];
    p.moon_resource_factor = v[6];
    p.moon_suffix = std::move(moon_suffix);
    return p;
}

}  // namespace settings
