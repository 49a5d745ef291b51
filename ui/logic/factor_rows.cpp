/*
 * Looks a factor's key up in a small fixed table and falls back to the overview tab.
 */
#include "ui/logic/factor_rows.h"

#include <array>
#include <utility>

namespace ui {

std::string_view factor_tab(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ELSEWHERE = {{
        {"star_diameter_factor", "tab_stars"},
        {"planet_diameter_factor", "tab_planets"},
        {"moon_orbit_factor", "tab_moons"},
        {"moon_diameter_factor", "tab_moons"},
        {"moon_resource_factor", "tab_moons"},
    }};
    // The views returned point to string literals, so they stay valid after the call.
    for (const auto& [factor, tab] : ELSEWHERE)
        if (factor == key) return tab;
    return "tab_overview";
}

}  // namespace ui
