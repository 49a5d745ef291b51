#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace bench {

// Writes a source folder with `types` distinct OrbTypeIds: a base OrbTypes.xml and
// ten extension files OrbTypes_00.xml..OrbTypes_09.xml, which add types of their own
// and redefine a few base ones. About 3 % stars, 10 % asteroids, the rest planets;
// planets list 2 to 6 moons out of a pool of small planet types. The same `types`
// always gives the same bytes.
void write_stress_set(const std::filesystem::path& folder, std::size_t types);

// A folder holding write_stress_set(types), written on first use in this process
// and removed when the process ends.
const std::filesystem::path& stress_set(std::size_t types);

// A folder holding test::write_grid_set(types) (at 255 types the child grids hold about
// 19,000 rows), written on first use in this process and removed when the process ends.
inline constexpr std::size_t GRID_SET_TYPES = 255;
const std::filesystem::path& grid_set(int types = static_cast<int>(GRID_SET_TYPES));

}  // namespace bench
