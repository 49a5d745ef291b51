/*
 * Builds the source types and preview that the visual tests read. Small helpers write XML
 * fragments from plain strings, and visual_types() joins these into elements and has them parsed
 * once. visual_preview() adds names and moon links, and visual_sources() hands out pointers to
 * both. Tests share these objects, so expected values elsewhere depend on the numbers here.
 */
#pragma once

#include "tests/project/inputs/source_types.h"
#include "project/visual_sources.h"

#include <string>
#include <utility>
#include <vector>

namespace uitest {

inline std::string colour(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& channels) {
    std::string s = "\t\t<" + tag + ">\n";
    // Channels are written in the order given and as they stand, without escaping, so names and
    // values must not contain markup characters.
    for (const auto& [name, value] : channels) s += "\t\t\t<" + name + ">" + value + "</" + name + ">\n";
    return s + "\t\t</" + tag + ">\n";
}

// PossibleResources from (ResourceId, Prevalence) pairs; an empty id leaves ResourceId out.
inline std::string resources(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string s = "\t\t<PossibleResources>\n";
    for (const auto& [id, prevalence] : entries) {
        s += "\t\t\t<ResourcePrevalence>\n";
        if (!id.empty()) s += "\t\t\t\t<ResourceId>" + id + "</ResourceId>\n";
        s += "\t\t\t\t<Prevalence>" + prevalence + "</Prevalence>\n\t\t\t</ResourcePrevalence>\n";
    }
    return s + "\t\t</PossibleResources>\n";
}

// The limits are text, so they reach the XML exactly as typed.
struct Bonus {
    std::string type, min, max;
};
inline std::string bonuses(const std::vector<Bonus>& entries) {
    std::string s = "\t\t<CommonBonuses>\n";
    for (const auto& b : entries)
        s += "\t\t\t<BonusRange>\n\t\t\t\t<Type>" + b.type + "</Type>\n\t\t\t\t<Minimum>" + b.min +
             "</Minimum>\n\t\t\t\t<Maximum>" + b.max + "</Maximum>\n\t\t\t</BonusRange>\n";
    return s + "\t\t</CommonBonuses>\n";
}

// Terra (7) has an atmosphere without A, an ambient colour, two numbers, three resources
// (one without id) and two bonuses; a second Terra (8) follows; Ice (9) has only a cloud
// colour and a cloud coverage; Sun (1) is a star.
inline const inputs::SourceTypes& visual_types() {
    // Built at the first call and kept until the program ends, so pointers to it stay valid. The
    // ids are deliberately not ascending: 9, 1, 7, 8.
    static const inputs::SourceTypes types = types_of({
        bare("9", "Ice", "Planet",
             colour("CloudColor", {{"B", "255"}, {"G", "224"}, {"R", "224"}, {"A", "128"}}) +
                 test::field("CloudCoverageMinimum", "0.865")),
        bare("1", "Sun", "Star"),
        bare("7", "Terra", "Planet",
             colour("AtmosphereColor", {{"R", "108"}, {"G", "160"}, {"B", "224"}}) +
                 test::field("AtmosphereDensity", "0.5") + test::field("SeaLevelMinimum", "0.3") +
                 colour("AmbientLightColor", {{"R", "218"}, {"G", "232"}, {"B", "248"}, {"A", "255"}}) +
                 resources({{"3", "0.8"}, {"5", "0.25"}, {"", "0.1"}}) +
                 bonuses({{"Scenery", "0.03", "0.12"}, {"Mining", "5", "10"}})),
        bare("8", "Terra", "Planet", test::field("AtmosphereDensity", "1.5")),
    });
    return types;
}

inline const inputs::PreviewValues& visual_preview() {
    // Moon 41 belongs to Terra. Moon 42 names planet 5, which visual_types() does not have, and
    // the second Terra (8) does not appear at all.
    static const inputs::PreviewValues preview = {
        {1, {{"name", "Sun"}}},
        {7, {{"name", "Terra"}}},
        {9, {{"name", "Ice"}}},
        {41, {{"name", "Terra(P)"}, {"moon_of", "7"}}},
        {42, {{"name", "Ghost(P)"}, {"moon_of", "5"}}},
    };
    return preview;
}

// The result does not own what it points to. Without a preview its second pointer is null, and
// moons then have no link to a planet.
inline project::TypeSources visual_sources(bool with_preview = true) {
    return {&visual_types(), with_preview ? &visual_preview() : nullptr};
}

}  // namespace uitest
