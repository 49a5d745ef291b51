#pragma once

#include "engine/ordered_map.h"
#include "engine/text_forms.h"
#include "engine/xml_element.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inputs {

// `loaded_current`: id -> OrbType element, in order of first appearance. (The moon
// list declares the same alias.)
using SourceTypes = engine::OrderedMap<engine::Id, engine::Element>;

// A set of category texts, compared exactly.
using Categories = std::span<const std::string_view>;

// Shown where a type lacks a value the window displays (an energy bound, a preview text).
inline constexpr std::string_view MISSING_TEXT = "?";

// One entry of a type's first ChildTypes whose OrbTypeId reads as an integer.
struct ChildEntry {
    engine::Id child = 0;
    std::optional<double> factor;  // nullopt when the Factor is absent or no number
};

// The entries of the first ChildTypes in document order, skipping those whose
// OrbTypeId does not read; empty without ChildTypes.
std::vector<ChildEntry> child_entries(const engine::Element& type);

// Every type's child entries by id, in the types' order: read once for all the tables
// and grids that need them.
using ChildLists = engine::OrderedMap<engine::Id, std::vector<ChildEntry>>;
ChildLists child_lists(const SourceTypes& current);

// The Name text, or "(ohne Namen)" as in the build's log lines when the type has none.
std::string type_name(const engine::Element& type);

// True when the type's Category text is one of `categories`; false without Category.
bool in_categories(const engine::Element& type, Categories categories);

// The ids of the types in `categories`, ascending.
std::vector<engine::Id> ids_in_categories(const SourceTypes& current, Categories categories);

}  // namespace inputs
