/*
 * Converts families of overrides between their stored Json form, keyed by id text, and the maps
 * used by the engine. The family readers go through for_each_id_entry, which passes on only
 * entries with an exact id as key, and then leave out the parts they cannot use. The family
 * writers turn each id back into its key with id_key. The families differ in whether an entry left
 * empty is kept, so reading and writing again need not give the same entries. Single orbit values
 * can also be looked up directly in the stored form, with or without an index.
 */
#include "settings/stored_families.h"

#include "settings/config_keys.h"
#include "settings/json_access.h"

#include <algorithm>
#include <array>
#include <vector>

namespace settings {
namespace {

// The order matters: position i here belongs to position i of an OrbitOverride, in reading and in
// writing.
constexpr std::array<std::string_view, 4> ORBIT_FIELDS = {ORBIT_MIN, ORBIT_MAX, DIAMETER_MIN, DIAMETER_MAX};
constexpr std::array<std::string_view, 4> CHANNELS = {"R", "G", "B", "A"};

// Calls `read(id, entry)` for every entry of `stored` whose key is an id.
template <class Read>
void for_each_id_entry(const Json& stored, Read read) {
    // child_factors_from_json also relies on this for the inner level: an entry that is no object
    // gives no calls. A `return` inside a callback ends only that entry, and the loop goes on with
    // the next.
    if (!stored.is_object()) return;
    for (const auto& item : stored.items())
        if (const auto id = read_id_key(item.key())) read(*id, item.value());
}

// The numbers among the members of `object`, in its order.
engine::OrderedMap<std::string, engine::Value> number_members(const Json* object) {
    engine::OrderedMap<std::string, engine::Value> out;
    // Null is accepted so that the result of member() can be passed in unchecked.
    if (object == nullptr || !object->is_object()) return out;
    for (const auto& item : object->items())
        if (const auto v = number_value(&item.value())) out.insert_or_assign(item.key(), *v);
    return out;
}

Json object_of(const engine::OrderedMap<std::string, engine::Value>& values) {
    // A default Json is null; starting from an object makes an empty map come out as {}.
    Json out = Json::object();
    for (const auto& [key, v] : values) out[key] = to_json(v);
    return out;
}

// Shared by the stored form and the profile form, which differ only in `keep_empty`. Factors are
// not written here. Parent 7 with children 12 and 3 gives "7": [3, 12], whatever order they were
// added in.
Json child_lists(const engine::ChildOverrides& family, bool keep_empty) {
    Json out = object_with_room(family.size());
    for (const auto& [parent, children] : family) {
        if (children.empty() && !keep_empty) continue;
        std::vector<engine::Id> ids;
        for (const auto& [child, factor] : children) ids.push_back(child);
        std::sort(ids.begin(), ids.end());
        append_member(out, id_key(parent), ids);
    }
    return out;
}

}  // namespace

std::string id_key(engine::Id id) { return engine::integer_text(id); }

std::optional<engine::Id> read_id_key(std::string_view key) {
    const auto id = engine::read_integer(key);
    // Writing the id back and comparing leaves exactly one accepted key per id, so two different
    // keys of a family can never meet in the same id.
    if (!id || id_key(*id) != key) return std::nullopt;
    return id;
}

engine::OrbitOverrides orbit_family_from_json(const Json& stored) {
    engine::OrbitOverrides out;
    for_each_id_entry(stored, [&](engine::Id id, const Json& entry) {
        engine::OrbitOverride values{};
        for (std::size_t i = 0; i < ORBIT_FIELDS.size(); ++i) {
            const auto v = number_of(member(entry, ORBIT_FIELDS[i]));
            // Leaves the callback before the insert below, so a partly filled entry never reaches
            // the result.
            if (!v) return;
            values[i] = *v;
        }
        out.insert_or_assign(id, values);
    });
    return out;
}

engine::ChildOverrides child_family_from_json(const Json& stored) {
    engine::ChildOverrides out;
    for_each_id_entry(stored, [&](engine::Id parent, const Json& entry) {
        if (!entry.is_array()) return;
        engine::ChildFactors children;
        // Only integers count as ids; a number held as a double is passed over. An id listed twice
        // becomes one child: [3, 3, 8] gives 3 and 8.
        for (const auto& child : entry)
            if (const auto v = number_value(&child); v && std::holds_alternative<std::int64_t>(*v))
                children.insert_or_assign(std::get<std::int64_t>(*v), std::nullopt);
        // Also reached with no children: a stored [] keeps its parent as a key, whereas
        // child_factors_from_json drops a parent without factors.
        out.insert_or_assign(parent, std::move(children));
    });
    return out;
}

engine::ChildOverrides child_factors_from_json(const Json& stored) {
    engine::ChildOverrides out;
    for_each_id_entry(stored, [&](engine::Id parent, const Json& entry) {
        engine::ChildFactors children;
        // The inner keys are ids too and pass the same exact check as the parents.
        for_each_id_entry(entry, [&](engine::Id child, const Json& factor) {
            if (const auto v = number_of(&factor)) children.insert_or_assign(child, *v);
        });
        if (!children.empty()) out.insert_or_assign(parent, std::move(children));
    });
    return out;
}

engine::VisualOverrides visual_family_from_json(const Json& stored) {
    engine::VisualOverrides out;
    for_each_id_entry(stored, [&](engine::Id id, const Json& entry) {
        if (!entry.is_object()) return;
        engine::OrderedMap<std::string, engine::VisualValue> tags;
        for (const auto& item : entry.items()) {
            if (const auto v = number_value(&item.value())) {
                tags.insert_or_assign(item.key(), *v);
                continue;
            }
            // What is not a number is tried as a colour. Text or a list yields no members, so
            // `colour` stays empty and the tag is skipped; {"R": 1, "X": 2} keeps only "R".
            engine::ColourValue colour;
            for (const auto& [channel, v] : number_members(&item.value()))
                if (std::find(CHANNELS.begin(), CHANNELS.end(), channel) != CHANNELS.end())
                    colour.insert_or_assign(channel, v);
            if (!colour.empty()) tags.insert_or_assign(item.key(), std::move(colour));
        }
        // An entry without tags is still a key of the family: the build lists it.
        out.insert_or_assign(id, std::move(tags));
    });
    return out;
}

engine::ResourceOverrides resource_family_from_json(const Json& stored) {
    engine::ResourceOverrides out;
    for_each_id_entry(stored, [&](engine::Id id, const Json& entry) {
        engine::ResourceOverride r;
        r.resources = number_members(member(entry, RESOURCES));
        if (const Json* bonuses = member(entry, BONUSES); bonuses != nullptr && bonuses->is_object()) {
            for (const auto& item : bonuses->items()) {
                engine::BonusBounds b{number_value(member(item.value(), BONUS_MIN)),
                                      number_value(member(item.value(), BONUS_MAX))};
                // One bound is enough; the other then stays absent instead of getting a default.
                if (b.min || b.max) r.bonuses.insert_or_assign(item.key(), std::move(b));
            }
        }
        // Unlike a visual entry, one with nothing usable left does not keep its id.
        if (!r.resources.empty() || !r.bonuses.empty()) out.insert_or_assign(id, std::move(r));
    });
    return out;
}

std::optional<double> stored_orbit_value(const Json& stored, engine::Id id, std::string_view field) {
    return number_of(member(member(stored, id_key(id)), field));
}

StoredOrbitIndex::StoredOrbitIndex(const Json& stored) {
    if (!stored.is_object()) return;
    // The map holds views of the keys and pointers to the values inside `stored`, so besides
    // outliving the index, `stored` must not gain or lose members while the index is in use.
    entries_.reserve(stored.size());
    // The first of a key, as a search finds it.
    for (auto it = stored.begin(); it != stored.end(); ++it) entries_.try_emplace(it.key(), &it.value());
}

std::optional<double> StoredOrbitIndex::value(engine::Id id, std::string_view field) const {
    // The key text is a temporary that lasts until the lookup is done; the map keeps no view of
    // it.
    const auto it = entries_.find(id_key(id));
    return it == entries_.end() ? std::nullopt : number_of(member(it->second, field));
}

Json orbit_entry_to_json(const engine::OrbitOverride& values) {
    Json entry = object_with_room(ORBIT_FIELDS.size());
    for (std::size_t i = 0; i < ORBIT_FIELDS.size(); ++i) append_member(entry, std::string(ORBIT_FIELDS[i]), values[i]);
    return entry;
}

Json orbit_family_to_json(const engine::OrbitOverrides& family) {
    Json out = object_with_room(family.size());
    for (const auto& [id, values] : family) append_member(out, id_key(id), orbit_entry_to_json(values));
    return out;
}

Json child_family_to_json(const engine::ChildOverrides& family) { return child_lists(family, true); }

Json profile_child_family(const engine::ChildOverrides& family) { return child_lists(family, false); }

Json child_factors_to_json(const engine::ChildOverrides& factors) {
    Json out = object_with_room(factors.size());
    for (const auto& [parent, children] : factors) {
        std::vector<std::pair<engine::Id, double>> typed;
        // Children without a factor are passed over here, so a parent that has only such children
        // ends with an empty list and is left out.
        for (const auto& [child, factor] : children)
            if (factor) typed.emplace_back(child, *factor);
        if (typed.empty()) continue;
        // Sorted as numbers before they become text, so 9 comes before 10; as text, "10" would
        // come first.
        std::sort(typed.begin(), typed.end());
        Json entry = Json::object();
        for (const auto& [child, factor] : typed) entry[id_key(child)] = factor;
        append_member(out, id_key(parent), std::move(entry));
    }
    return out;
}

Json visual_family_to_json(const engine::VisualOverrides& family) {
    Json out = object_with_room(family.size());
    for (const auto& [id, tags] : family) {
        // visual_family_from_json keeps an id without tags, but this does not write it, so such an
        // id is gone after a write and a new read.
        if (tags.empty()) continue;
        Json entry = Json::object();
        for (const auto& [tag, value] : tags) {
            // A tag holds either a colour, written as an object of its channels, or a single
            // number.
            if (const auto* colour = std::get_if<engine::ColourValue>(&value))
                entry[tag] = object_of(*colour);
            else
                entry[tag] = to_json(std::get<engine::Value>(value));
        }
        append_member(out, id_key(id), std::move(entry));
    }
    return out;
}

Json resource_family_to_json(const engine::ResourceOverrides& family) {
    Json out = object_with_room(family.size());
    for (const auto& [id, r] : family) {
        Json entry = Json::object();
        if (!r.resources.empty()) entry[RESOURCES] = object_of(r.resources);
        if (!r.bonuses.empty()) {
            Json bonuses = Json::object();
            for (const auto& [type, b] : r.bonuses) {
                // A range with neither bound would be written as {}, which
                // resource_family_from_json skips when reading.
                Json bounds = Json::object();
                if (b.min) bounds[BONUS_MIN] = to_json(*b.min);
                if (b.max) bounds[BONUS_MAX] = to_json(*b.max);
                bonuses[type] = std::move(bounds);
            }
            entry[BONUSES] = std::move(bonuses);
        }
        // `entry` is empty when the id has neither resources nor bonuses; the id is then left out.
        if (!entry.empty()) append_member(out, id_key(id), std::move(entry));
    }
    return out;
}

}  // namespace settings
