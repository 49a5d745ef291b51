#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace test {

// The window's heavy set: 255 types (8 stars, 150 planets each listing 40 planets or
// asteroids, 97 asteroids), so that the child grids hold about 19,000 rows; `types`
// other than 255 keep those shares. Writes `folder`/OrbTypes.xml; the same bytes every time.
inline constexpr int GRID_SET_TYPES = 255;

inline void write_grid_set(const std::filesystem::path& folder, int types = GRID_SET_TYPES) {
    const int stars = types * 8 / GRID_SET_TYPES, planets = types * 150 / GRID_SET_TYPES;
    const int asteroids = types - stars - planets;
    constexpr int children_per_planet = 40;
    const auto field = [](const std::string& tag, const std::string& text) {
        return "\t\t<" + tag + ">" + text + "</" + tag + ">\n";
    };
    const int bodies = planets + asteroids;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfOrbType>\n";
    for (int id = 0; id < stars + bodies; ++id) {
        const bool star = id < stars;
        const bool planet = !star && id < stars + planets;
        xml += "\t<OrbType>\n" + field("OrbTypeId", std::to_string(id)) + field("Name", "Type " + std::to_string(id)) +
               field("Category", star ? "Star" : planet ? "Planet" : "Asteroid") +
               field("OrbitalDistanceFromSunRatioMinimum", "0." + std::to_string(id % 9 + 1)) +
               field("OrbitalDistanceFromSunRatioMaximum", std::to_string(id % 3 + 1) + ".5") +
               field("DiameterMinimum", std::to_string(100 + id * 10)) +
               field("DiameterMaximum", std::to_string(200 + id * 10));
        if (star) xml += field("EnergyOutputMinimum", std::to_string(id)) + field("EnergyOutputMaximum", "99");
        if (planet) {
            xml += "\t\t<ChildTypes>\n";
            // 11 and the number of bodies share no factor (247 at 255 types, 969 at 1,000), so the 40 children of
            // one planet differ.
            for (int k = 0; k < children_per_planet; ++k) {
                const int child = stars + (id * 7 + k * 11) % bodies;
                xml += "\t\t\t<OrbTypeFactor>\n\t\t\t\t<OrbTypeId>" + std::to_string(child) +
                       "</OrbTypeId>\n\t\t\t\t<Factor>0.0" + std::to_string(k % 9 + 1) +
                       "</Factor>\n\t\t\t</OrbTypeFactor>\n";
            }
            xml += "\t\t</ChildTypes>\n";
        }
        xml += "\t</OrbType>\n";
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "OrbTypes.xml", std::ios::binary) << xml << "</ArrayOfOrbType>\n";
}

}  // namespace test
