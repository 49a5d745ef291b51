#pragma once

#include <array>
#include <string_view>

namespace project {

inline constexpr std::string_view ATMOSPHERE_COLOR = "AtmosphereColor";
inline constexpr std::string_view CLOUD_COLOR = "CloudColor";
inline constexpr std::string_view AMBIENT_LIGHT_COLOR = "AmbientLightColor";
inline constexpr std::string_view ATMOSPHERE_DENSITY = "AtmosphereDensity";
inline constexpr std::string_view SEA_LEVEL_MINIMUM = "SeaLevelMinimum";
inline constexpr std::string_view CLOUD_COVERAGE_MINIMUM = "CloudCoverageMinimum";

// The colour tags the editor offers, in the order of its rows.
inline constexpr std::array<std::string_view, 3> VISUAL_COLOR_FIELDS = {ATMOSPHERE_COLOR, CLOUD_COLOR,
                                                                        AMBIENT_LIGHT_COLOR};

// The channels of a colour, in the order they are shown and stored.
inline constexpr std::array<std::string_view, 4> COLOUR_CHANNELS = {"R", "G", "B", "A"};

// A numeric tag and the range of its slider; the entry beside it takes any number.
struct NumericField {
    std::string_view tag;
    double lo;
    double hi;
};

inline constexpr std::array<NumericField, 16> VISUAL_NUMERIC_FIELDS = {{
    {ATMOSPHERE_DENSITY, 0.0, 2.0},
    {"CloudDensity", 0.0, 2.0},
    {SEA_LEVEL_MINIMUM, -1.0, 1.0},
    {"SeaLevelMaximum", -1.0, 1.0},
    {"MountainFactorMinimum", 0.0, 5.0},
    {"MountainFactorMaximum", 0.0, 5.0},
    {CLOUD_COVERAGE_MINIMUM, 0.0, 1.0},
    {"CloudCoverageMaximum", 0.0, 1.0},
    {"CloudStormChance", 0.0, 1.0},
    {"AmbientLightIntensity", 0.0, 2.0},
    {"LandSpecularIntensityModifier", 0.0, 2.0},
    {"MinimumCityLightLevelOffset", -1.0, 1.0},
    {"ColorBlendNoiseFactor", 0.0, 1.0},
    {"LandscapeGainFactor", 0.0, 2.0},
    {"MountainGainFactor", 0.0, 2.0},
    {"LatitudeColorPerturbationFactor", 0.0, 2.0},
}};

// The record of a numeric tag, or nullptr for any other tag.
constexpr const NumericField* numeric_field(std::string_view tag) {
    for (const auto& f : VISUAL_NUMERIC_FIELDS)
        if (f.tag == tag) return &f;
    return nullptr;
}

// Slider range of every resource prevalence.
inline constexpr double PREVALENCE_SLIDER_MAX = 2.0;

}  // namespace project
