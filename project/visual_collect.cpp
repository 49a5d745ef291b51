/*
 * Turns the editor's inputs into overrides that hold just the values differing from where they
 * started. Colours and numbers are compared with the `orig` kept beside each input, resources and
 * bonuses with the records of the type's element, found through the sources. An input that is null
 * or does not read counts as no change, and a type without changes gets no entry.
 */
#include "project/visual_collect.h"

#include "engine/fields.h"
#include "project/inputs/entry_number.h"
#include "project/input_names.h"
#include "project/visual_fields.h"
#include "project/visual_records.h"
#include "project/visual_values.h"

#include <cmath>
#include <unordered_set>

namespace project {

namespace fields = engine::fields;

namespace {

// Callers compare and store the rounded value: 0.12345678 becomes 0.123457 before either.
std::optional<double> rounded_input(const TextVarPtr& var) {
    if (var == nullptr) return std::nullopt;
    const auto v = read_entry_number(var->get());
    if (!v) return std::nullopt;
    return engine::round_places(*v, 6);
}

std::optional<engine::Value> as_bound(std::optional<double> v) {
    return v ? std::optional<engine::Value>(*v) : std::nullopt;
}

// A difference of exactly the tolerance still counts as unchanged.
bool differs(double value, double source) { return std::fabs(value - source) > CHANGE_TOLERANCE; }

// One changed channel brings along every channel that reads: origins 10 and 20 with inputs 10 and
// 25 give both 10 and 25. A channel that does not read is left out of the colour.
std::optional<engine::ColourValue> colour_change(const ColourInput& input) {
    engine::ColourValue colour;
    bool changed = false;
    for (std::size_t c = 0; c < COLOUR_CHANNELS.size(); ++c) {
        const auto v = input.channels[c] == nullptr ? std::nullopt : read_input_channel(input.channels[c]->get());
        if (!v) continue;
        changed = changed || *v != input.orig[c];
        colour.insert_or_assign(std::string(COLOUR_CHANNELS[c]), engine::Value(*v));
    }
    if (!changed) return std::nullopt;
    return colour;
}

// Works in two passes: first the element's records against their inputs, then the inputs whose key
// no record has.
engine::OrderedMap<std::string, engine::Value> resource_changes(const engine::Element& el,
                                                                const engine::OrderedMap<std::string, TextVarPtr>& vars) {
    engine::OrderedMap<std::string, engine::Value> changes;
    if (vars.empty()) return changes;
    // Holds the key of every record, also of those skipped below, so that the second pass does not
    // take their inputs for additions.
    std::unordered_set<std::string> element_keys;
    for (const engine::Element* record : resource_records(el)) {
        const std::string key = resource_key(*record);
        // The first record of a ResourceId decides, as its input started from it.
        if (!element_keys.insert(key).second || !has_own_key(*record, fields::RESOURCE_ID)) continue;
        const TextVarPtr* var = vars.find(key);
        if (var == nullptr) continue;
        const auto value = rounded_input(*var);
        if (value && differs(*value, source_decimal(record->field_text(fields::PREVALENCE), 4).value))
            changes.insert_or_assign(key, *value);
    }
    // An added resource has no source value to compare with, so its input is taken whenever it
    // reads, even at 0.
    for (const auto& [key, var] : vars)
        if (!element_keys.contains(key))
            if (const auto value = rounded_input(var)) changes.insert_or_assign(key, *value);
    return changes;
}

// Unlike resources, a bonus input whose key no record has yields nothing: there is no second pass.
engine::OrderedMap<std::string, engine::BonusBounds> bonus_changes(
    const engine::Element& el, const engine::OrderedMap<std::string, BonusInput>& vars) {
    engine::OrderedMap<std::string, engine::BonusBounds> changes;
    if (vars.empty()) return changes;
    std::unordered_set<std::string> seen;
    for (const engine::Element* record : bonus_records(el)) {
        const std::string key = bonus_key(*record);
        if (!seen.insert(key).second || !has_own_key(*record, fields::TYPE)) continue;
        const BonusInput* input = vars.find(key);
        if (input == nullptr) continue;
        const auto min = rounded_input(input->min);
        const auto max = rounded_input(input->max);
        // One changed bound is enough to store both: source 1 to 5 with the minimum set to 2 gives
        // 2 and 5. A bound that does not read stays empty.
        const bool changed =
            (min && differs(*min, source_decimal(record->field_text(fields::MINIMUM), 3).value)) ||
            (max && differs(*max, source_decimal(record->field_text(fields::MAXIMUM), 3).value));
        if (!changed) continue;
        changes.insert_or_assign(key, engine::BonusBounds{as_bound(min), as_bound(max)});
    }
    return changes;
}

}  // namespace

engine::VisualOverrides collect_visual_changes(const VisualVars& visual_vars) {
    engine::VisualOverrides family;
    for (const auto& [id, entry] : visual_vars) {
        engine::OrderedMap<std::string, engine::VisualValue> changes;
        for (const auto& [tag, input] : entry.colours)
            if (auto colour = colour_change(input)) changes.insert_or_assign(tag, std::move(*colour));
        for (const auto& [tag, input] : entry.numbers)
            if (const auto value = rounded_input(input.val); value && differs(*value, input.orig))
                changes.insert_or_assign(tag, engine::Value(*value));
        if (!changes.empty()) family.insert_or_assign(id, std::move(changes));
    }
    return family;
}

// A type whose element is not found is skipped whole, its additions too, since there are no
// records to compare with.
engine::ResourceOverrides collect_resource_changes(const ResourceVars& res_vars, const TypeSources& sources) {
    engine::ResourceOverrides family;
    for (const auto& [id, entry] : res_vars) {
        const engine::Element* el = get_orb_element(sources, id);
        if (el == nullptr) continue;
        engine::ResourceOverride change{resource_changes(*el, entry.resources), bonus_changes(*el, entry.bonuses)};
        if (!change.resources.empty() || !change.bonuses.empty()) family.insert_or_assign(id, std::move(change));
    }
    return family;
}

// Lists types by the same element test as collect_resource_changes, changed or not, so with the
// same arguments each type that has an override there is also listed here.
std::vector<engine::Id> resource_held_ids(const ResourceVars& res_vars, const TypeSources& sources) {
    std::vector<engine::Id> ids;
    for (const auto& [id, entry] : res_vars)
        if (get_orb_element(sources, id) != nullptr) ids.push_back(id);
    return ids;
}

}  // namespace project
