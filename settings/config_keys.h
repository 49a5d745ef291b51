#pragma once

#include <string_view>

namespace settings {

// Members of the configuration file and of profiles.
inline constexpr std::string_view SOURCE_FOLDER = "source_folder";
inline constexpr std::string_view OUTPUT_PATH = "output_path";
inline constexpr std::string_view FACTORS = "factors";
inline constexpr std::string_view LANGUAGE = "language";
inline constexpr std::string_view ORBIT_OVERRIDES = "orbit_overrides";
inline constexpr std::string_view CHILD_OVERRIDES = "child_overrides";
// The spawn factors typed in the child grids that differ from what the grid shows by
// itself; written beside `child_overrides` only when it holds an entry, so that files
// without typed factors keep their bytes.
inline constexpr std::string_view CHILD_FACTORS = "child_factors";
inline constexpr std::string_view STAR_CRITERION = "star_criterion";
inline constexpr std::string_view STAR_MIN = "star_min";
inline constexpr std::string_view STAR_MAX = "star_max";
inline constexpr std::string_view MOON_SUFFIX = "moon_suffix";
inline constexpr std::string_view VISUAL_OVERRIDES = "visual_overrides";
inline constexpr std::string_view RESOURCE_OVERRIDES = "resource_overrides";

// Members of a stored orbit entry, in the order written.
inline constexpr std::string_view ORBIT_MIN = "min";
inline constexpr std::string_view ORBIT_MAX = "max";
inline constexpr std::string_view DIAMETER_MIN = "dmin";
inline constexpr std::string_view DIAMETER_MAX = "dmax";

// Members of a stored resource entry and of a bonus range.
inline constexpr std::string_view RESOURCES = "resources";
inline constexpr std::string_view BONUSES = "bonuses";
inline constexpr std::string_view BONUS_MIN = "min";
inline constexpr std::string_view BONUS_MAX = "max";

}  // namespace settings
