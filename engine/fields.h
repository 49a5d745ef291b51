/*
 * Holds fixed names as compile-time string views, so that code elsewhere shares one spelling of
 * each. The views point at literals that live as long as the program, so they can be kept or
 * passed on without copying.
 */
#pragma once

#include <string_view>

// Tags the engine reads or writes, named once.
namespace engine::fields {

// Several names are part of others: "OrbType" begins "OrbTypeId" and "OrbTypeFactor". A comparison
// must therefore cover the whole name, not a prefix or a substring.
inline constexpr std::string_view ORB_TYPE = "OrbType";
inline constexpr std::string_view ORB_TYPE_ID = "OrbTypeId";
inline constexpr std::string_view NAME = "Name";
inline constexpr std::string_view CATEGORY = "Category";
inline constexpr std::string_view CHILD_TYPES = "ChildTypes";
inline constexpr std::string_view ORB_TYPE_FACTOR = "OrbTypeFactor";
inline constexpr std::string_view FACTOR = "Factor";
// The constant is shorter than its text; the text is what has to match, letter for letter.
inline constexpr std::string_view ORBIT_MIN = "OrbitalDistanceFromSunRatioMinimum";
inline constexpr std::string_view ORBIT_MAX = "OrbitalDistanceFromSunRatioMaximum";
inline constexpr std::string_view DIAMETER_MIN = "DiameterMinimum";
inline constexpr std::string_view DIAMETER_MAX = "DiameterMaximum";
inline constexpr std::string_view ENERGY_MIN = "EnergyOutputMinimum";
inline constexpr std::string_view ENERGY_MAX = "EnergyOutputMaximum";
inline constexpr std::string_view POSSIBLE_RESOURCES = "PossibleResources";
inline constexpr std::string_view RESOURCE_PREVALENCE = "ResourcePrevalence";
inline constexpr std::string_view RESOURCE_ID = "ResourceId";
inline constexpr std::string_view PREVALENCE = "Prevalence";
inline constexpr std::string_view COMMON_BONUSES = "CommonBonuses";
inline constexpr std::string_view BONUS_RANGE = "BonusRange";
inline constexpr std::string_view TYPE = "Type";
// The bare word, distinct from "DiameterMinimum" and "EnergyOutputMinimum", which have constants
// of their own.
inline constexpr std::string_view MINIMUM = "Minimum";
inline constexpr std::string_view MAXIMUM = "Maximum";
inline constexpr std::string_view RESOURCE = "Resource";
inline constexpr std::string_view STAR_COLOR = "StarColor";
inline constexpr std::string_view ATMOSPHERE_COLOR = "AtmosphereColor";

inline constexpr std::string_view STAR = "Star";
inline constexpr std::string_view PLANET = "Planet";
inline constexpr std::string_view ASTEROID = "Asteroid";

// File names rather than tags, extension included and without a folder, so a path has to be joined
// in front.
inline constexpr std::string_view BASE_FILE = "OrbTypes.xml";
inline constexpr std::string_view RESOURCES_FILE = "Resources.xml";

}  // namespace engine::fields
