#pragma once

#include "engine/overrides.h"
#include "settings/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace settings {

// Ids are stored as their decimal text: 7 gives "7".
std::string id_key(engine::Id id);

// The id of a stored key, or nullopt unless the key is exactly an id's decimal text
// ("07", " 7" and "+7" are not: such hand-made keys are skipped, never matched).
std::optional<engine::Id> read_id_key(std::string_view key);

// Stored form -> build shape. Every reader skips what it cannot use: a key that is no
// id, an entry or member of the wrong JSON type; a non-object family gives an empty one.

// Entries lacking one of "min", "max", "dmin", "dmax" as numbers are skipped.
engine::OrbitOverrides orbit_family_from_json(const Json& stored);
// Each stored list becomes its set of child ids, every factor absent.
engine::ChildOverrides child_family_from_json(const Json& stored);
// parent -> child -> factor for every member that is a number (typed spawn factors).
engine::ChildOverrides child_factors_from_json(const Json& stored);
// Numbers stay numbers; a colour keeps its "R", "G", "B", "A" members that are numbers.
// An entry that is an object is kept even when no tag of it is left.
engine::VisualOverrides visual_family_from_json(const Json& stored);
// Prevalences and bonus bounds that are numbers; a bonus range with neither bound is skipped.
engine::ResourceOverrides resource_family_from_json(const Json& stored);

// One number of a stored orbit entry ("min", "max", "dmin" or "dmax"), or nullopt
// when the family holds no such number for `id`.
std::optional<double> stored_orbit_value(const Json& stored, engine::Id id, std::string_view field);

// The same for many ids: the family's entries found by key once, where a search of the
// whole family for each row and field made a table of a thousand types quadratic.
// `stored` must outlive it.
class StoredOrbitIndex {
public:
    explicit StoredOrbitIndex(const Json& stored);
    std::optional<double> value(engine::Id id, std::string_view field) const;

private:
    std::unordered_map<std::string_view, const Json*> entries_;
};

// Build shape -> stored form, in the family's order.

// id -> {"min", "max", "dmin", "dmax"} as doubles.
Json orbit_family_to_json(const engine::OrbitOverrides& family);
// One type's entry of that family.
Json orbit_entry_to_json(const engine::OrbitOverride& values);
// parent -> ascending list of its child ids; a parent without children gets [].
Json child_family_to_json(const engine::ChildOverrides& family);
// As child_family_to_json, leaving out parents without children (the profile form).
Json profile_child_family(const engine::ChildOverrides& family);
// parent -> {child -> factor}, children ascending; absent factors and parents without
// a factor are left out.
Json child_factors_to_json(const engine::ChildOverrides& factors);
// id -> tag -> number or colour object; ids without tags are left out.
Json visual_family_to_json(const engine::VisualOverrides& family);
// id -> {"resources", "bonuses"}, each section only when it holds an entry.
Json resource_family_to_json(const engine::ResourceOverrides& family);

}  // namespace settings
