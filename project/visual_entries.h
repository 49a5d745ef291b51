#pragma once

#include "engine/ordered_map.h"
#include "engine/text_forms.h"
#include "engine/xml_element.h"
#include "project/inputs/var.h"
#include "settings/json.h"
#include "project/input_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// The inputs of one colour tag: the four channel variables (R, G, B, A) and the source
// values they are compared against, with the grey cells that show them.
struct ColourInput {
    std::array<TextVarPtr, 4> channels;
    std::array<std::int64_t, 4> orig{};
    std::array<std::string, 4> orig_text;
};

// The input of one numeric tag and its source value.
struct NumericInput {
    TextVarPtr val;
    double orig = 0.0;
    std::string orig_text;
};

// The visual inputs of one type: only the tags its element has, colours in
// VISUAL_COLOR_FIELDS order, numbers in VISUAL_NUMERIC_FIELDS order.
struct VisualEntry {
    engine::OrderedMap<std::string, ColourInput> colours;
    engine::OrderedMap<std::string, NumericInput> numbers;
};

struct BonusInput {
    TextVarPtr min;
    TextVarPtr max;
};

// The resource inputs of one type: ResourceId text -> prevalence, bonus Type text -> bounds.
struct ResourceEntry {
    engine::OrderedMap<std::string, TextVarPtr> resources;
    engine::OrderedMap<std::string, BonusInput> bonuses;
};

// The editor's maps, in the order ids were first shown.
using VisualVars = engine::OrderedMap<engine::Id, VisualEntry>;
using ResourceVars = engine::OrderedMap<engine::Id, ResourceEntry>;

// Prevalence a resource starts with when the user adds it: the most common one in the game's data.
inline constexpr double ADDED_RESOURCE_START = 0.25;

// Gives `id` fresh variables in both maps (keeping its place when it was shown
// before), read from `el`. Each starts from the id's previous input where that reads,
// else from the change `cfg` stores for it, else from the source value. Resources that
// earlier inputs or the stored changes add to the type follow the element's own rows.
void start_entries(VisualVars& visual_vars, ResourceVars& res_vars, engine::Id id, const engine::Element& el,
                   const settings::Json& cfg);

// Adds the resource whose choice text ("7 - Name") is `chosen` to `entry` with the start
// prevalence; returns its ResourceId, or nullopt when nothing matches or it is there already.
std::optional<std::string> add_resource(ResourceEntry& entry, std::string_view chosen,
                                        const engine::OrderedMap<std::string, std::string>& resource_names);

// The choice text of a resource in the add list: "7 - Name".
std::string resource_choice_text(std::string_view resource_id, std::string_view name);

// The ids a map holds, in its order.
template <class Map>
std::vector<engine::Id> held_ids(const Map& vars) {
    std::vector<engine::Id> ids;
    ids.reserve(vars.size());
    for (const auto& [id, entry] : vars) ids.push_back(id);
    return ids;
}

}  // namespace project
