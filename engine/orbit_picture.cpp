#include "orbit_picture.h"

#include "fields.h"
#include "text_forms.h"
#include "type_fields.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t BACKGROUND = 0x101820;
constexpr std::uint32_t GRID = 0x2A3440;
constexpr std::uint32_t PLANET = 0x4A90D9;
constexpr std::uint32_t ASTEROID = 0xB08D57;
constexpr std::uint32_t MOON = 0x9AA5B1;

struct Band {
    double from;
    double to;
    std::uint32_t colour;
};

std::optional<double> field_number(const Element& type, std::string_view tag) {
    const auto text = type.field_text(tag);
    return text ? read_decimal(*text) : std::nullopt;
}

// Draws `bands` as rows into the rectangle, scaled to the largest end.
void draw_panel(RgbImage& image, int x0, int y0, int x1, int y1, const std::vector<Band>& bands) {
    for (int q = 0; q <= 4; ++q) {
        const int x = x0 + (x1 - 1 - x0) * q / 4;
        image.fill(x, y0, x + 1, y1, GRID);
    }
    if (bands.empty()) return;
    double largest = 0;
    for (const Band& b : bands) largest = std::max(largest, b.to);
    if (!(largest > 0) || !std::isfinite(largest)) return;
    const double row = static_cast<double>(y1 - y0) / static_cast<double>(bands.size());
    const int gap = row >= 4 ? 1 : 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int top = y0 + static_cast<int>(std::floor(row * static_cast<double>(i)));
        const int bottom = std::max(top + 1, y0 + static_cast<int>(std::floor(row * static_cast<double>(i + 1))) - gap);
        const auto at = [&](double v) {
            return x0 + static_cast<int>(std::lround(std::clamp(v / largest, 0.0, 1.0) * (x1 - 1 - x0)));
        };
        const int left = at(bands[i].from);
        image.fill(left, top, std::max(left + 2, at(bands[i].to) + 1), bottom, bands[i].colour);
    }
}

}  // namespace

RgbImage orbit_picture(const Element& mod_root, const MoonOrigins& moon_origins, int size) {
    std::unordered_set<Id> moon_ids;
    for (const auto& [planet, moon] : moon_origins) moon_ids.insert(moon);
    std::vector<Band> types, moons;
    for (const Element& el : mod_root.children) {
        if (el.comment) continue;
        const auto id_text = el.field_text(fields::ORB_TYPE_ID);
        const auto id = id_text ? read_integer(*id_text) : std::nullopt;
        const bool in_moons = id && moon_ids.count(*id);
        const bool planet = is_category(el, fields::PLANET);
        if (!planet && !is_category(el, fields::ASTEROID)) continue;
        const auto lo = field_number(el, fields::ORBIT_MIN);
        const auto hi = field_number(el, fields::ORBIT_MAX);
        if (!lo || !hi || !std::isfinite(*lo) || !std::isfinite(*hi)) continue;
        const Band band{std::min(*lo, *hi), std::max(*lo, *hi), in_moons ? MOON : planet ? PLANET : ASTEROID};
        (in_moons ? moons : types).push_back(band);
    }
    const auto by_start = [](const Band& a, const Band& b) { return a.from < b.from || (a.from == b.from && a.to < b.to); };
    std::stable_sort(types.begin(), types.end(), by_start);
    std::stable_sort(moons.begin(), moons.end(), by_start);

    RgbImage image(size, size, BACKGROUND);
    const int margin = size / 32;
    const int inner = size - 2 * margin;
    // The panels share the height by their number of rows, each keeping a little.
    const std::size_t rows = std::max<std::size_t>(1, types.size() + moons.size());
    const int split = moons.empty() ? size - margin
                      : types.empty()
                          ? margin
                          : margin + std::clamp(static_cast<int>(inner * static_cast<double>(types.size()) /
                                                                 static_cast<double>(rows)),
                                                inner / 4, inner * 3 / 4);
    draw_panel(image, margin, margin, size - margin, split - (moons.empty() ? 0 : margin / 2), types);
    if (!moons.empty()) draw_panel(image, margin, split + margin / 2, size - margin, size - margin, moons);
    return image;
}

}  // namespace engine
