/*
 * Builds the editor's input variables for a type and adds single resources to them later.
 * start_entries looks up what the configuration stores for the id, copies the id's previous
 * entries, and passes both with the element to visual_entry and resource_entry. These make new
 * variables throughout, so whatever still holds a variable from before the call no longer sees the
 * entry's current input. Source values are taken from the element each time, so comparisons follow
 * the element and not the typed text.
 */
#include "project/visual_entries.h"

#include "engine/fields.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/json_access.h"
#include "settings/stored_families.h"
#include "project/visual_fields.h"
#include "project/visual_records.h"
#include "project/visual_values.h"

#include <cmath>

namespace project {

namespace fields = engine::fields;

namespace {

// A stored number, or nullopt when it is missing, no number or not finite.
std::optional<double> stored_number(const settings::Json* v) {
    const auto n = settings::number_of(v);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

// The fraction is cut off towards zero: 12.9 gives 12 and -12.9 gives -12. The limit lies just
// under 2^63 (about 9.223e18), since casting a double outside the 64-bit range is undefined.
std::optional<std::int64_t> stored_channel(const settings::Json* v) {
    const auto n = stored_number(v);
    if (!n || std::fabs(*n) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*n));
}

// Makes a new variable rather than reusing `previous`, and writes the number back as text. Input
// that does not read is therefore replaced by the fallback and not carried over.
TextVarPtr number_var(const TextVarPtr& previous, double fallback) {
    return make_text_var(number_input_text(as_value(previous.get(), fallback)));
}

// Lets callers look up a key without first asking whether there was an earlier entry.
template <class V>
const V* find_in(const engine::OrderedMap<std::string, V>* map, const std::string& key) {
    return map == nullptr ? nullptr : map->find(key);
}

// `previous` and `stored` may both be null, as for a type shown for the first time without stored
// changes; the inputs then start from the source values.
VisualEntry visual_entry(const engine::Element& el, const VisualEntry* previous, const settings::Json* stored) {
    VisualEntry entry;
    for (const auto tag_view : VISUAL_COLOR_FIELDS) {
        const engine::Element* colour = el.find(tag_view);
        // A tag the element lacks gets no input, even when a stored change names it.
        if (colour == nullptr) continue;
        const std::string tag(tag_view);
        const ColourInput* before = previous == nullptr ? nullptr : previous->colours.find(tag);
        ColourInput input;
        for (std::size_t c = 0; c < COLOUR_CHANNELS.size(); ++c) {
            // A missing alpha channel counts as 255, a missing R, G or B as 0.
            const auto source = source_channel(colour->field_text(COLOUR_CHANNELS[c]), c == 3 ? 255 : 0);
            // The starting value is settled in two steps: stored over source here, then typed over
            // both below. With source 200, stored 180 and typed 190 the input shows 190; if the
            // typed text does not read it shows 180, and without a stored value 200.
            const auto start = stored_channel(settings::member(settings::member(stored, tag), COLOUR_CHANNELS[c]))
                                   .value_or(source.value);
            // The source value is kept, not `start`: a stored change would otherwise look
            // unchanged against itself.
            input.orig[c] = source.value;
            input.orig_text[c] = source.shown;
            input.channels[c] = make_text_var(
                engine::integer_text(as_channel_value(before == nullptr ? nullptr : before->channels[c].get(), start)));
        }
        entry.colours.insert_or_assign(tag, std::move(input));
    }
    for (const auto& field : VISUAL_NUMERIC_FIELDS) {
        if (el.find(field.tag) == nullptr) continue;
        const std::string tag(field.tag);
        const NumericInput* before = previous == nullptr ? nullptr : previous->numbers.find(tag);
        // The grey text is rounded to 4 significant digits, while `source.value` keeps the full
        // number for comparing.
        auto source = source_decimal(el.field_text(field.tag), 4);
        const double start = stored_number(settings::member(stored, tag)).value_or(source.value);
        entry.numbers.insert_or_assign(
            tag, NumericInput{number_var(before == nullptr ? nullptr : before->val, start), source.value,
                              std::move(source.shown)});
    }
    return entry;
}

// Fills the resources in three passes: the element's records, then earlier inputs, then stored
// changes. Each later pass skips keys already present, so the order decides both the rows' places
// and which start value counts.
ResourceEntry resource_entry(const engine::Element& el, const ResourceEntry* previous, const settings::Json* stored) {
    ResourceEntry entry;
    const settings::Json* stored_resources = settings::member(stored, settings::RESOURCES);
    const settings::Json* stored_bonuses = settings::member(stored, settings::BONUSES);
    const auto* prev_resources = previous == nullptr ? nullptr : &previous->resources;

    for (const engine::Element* record : resource_records(el)) {
        const std::string key = resource_key(*record);
        // A ResourceId listed twice gets one input, which both rows show.
        if (entry.resources.contains(key)) continue;
        const double source = source_decimal(record->field_text(fields::PREVALENCE), 4).value;
        const double start = stored_number(settings::member(stored_resources, key)).value_or(source);
        const TextVarPtr* before = find_in(prev_resources, key);
        entry.resources.insert_or_assign(key, number_var(before == nullptr ? nullptr : *before, start));
    }
    // Resources added earlier, by the user or by stored changes, follow the element's own.
    if (prev_resources != nullptr)
        for (const auto& [key, var] : *prev_resources)
            if (!entry.resources.contains(key)) {
                // An added resource has no source value to fall back on, so 0.25 is used when
                // neither the typed text nor the stored change gives a number.
                const double start =
                    stored_number(settings::member(stored_resources, key)).value_or(ADDED_RESOURCE_START);
                entry.resources.insert_or_assign(key, number_var(var, start));
            }
    // What remains are stored resources that neither the element nor the earlier inputs hold. A
    // stored value that is not a finite number adds no input.
    if (stored_resources != nullptr && stored_resources->is_object())
        for (const auto& item : stored_resources->items())
            if (const auto value = stored_number(&item.value()); value && !entry.resources.contains(item.key()))
                entry.resources.insert_or_assign(item.key(), make_text_var(number_input_text(*value)));

    // Unlike resources, bonuses come from the element's records alone; earlier or stored ones
    // under other keys are dropped.
    for (const engine::Element* record : bonus_records(el)) {
        const std::string key = bonus_key(*record);
        // The first record of a repeated bonus Type gives the input its bounds.
        if (entry.bonuses.contains(key)) continue;
        // Each bound falls back by itself, so a stored minimum still counts when the maximum is
        // missing.
        const settings::Json* stored_bounds = settings::member(stored_bonuses, key);
        const BonusInput* before = previous == nullptr ? nullptr : previous->bonuses.find(key);
        const double min = source_decimal(record->field_text(fields::MINIMUM), 3).value;
        const double max = source_decimal(record->field_text(fields::MAXIMUM), 3).value;
        entry.bonuses.insert_or_assign(
            key, BonusInput{number_var(before == nullptr ? nullptr : before->min,
                                       stored_number(settings::member(stored_bounds, settings::BONUS_MIN)).value_or(min)),
                            number_var(before == nullptr ? nullptr : before->max,
                                       stored_number(settings::member(stored_bounds, settings::BONUS_MAX)).value_or(max))});
    }
    return entry;
}

}  // namespace

void start_entries(VisualVars& visual_vars, ResourceVars& res_vars, engine::Id id, const engine::Element& el,
                   const settings::Json& cfg) {
    const std::string key = settings::id_key(id);
    // Both families are held in locals because the pointers that settings::member returns are used
    // until the entries are built.
    const settings::Json visual_stored = settings::stored_family(cfg, settings::VISUAL_OVERRIDES);
    const settings::Json resource_stored = settings::stored_family(cfg, settings::RESOURCE_OVERRIDES);
    // Copies: the fresh entries replace the previous ones in place.
    const std::optional<VisualEntry> previous_visual =
        visual_vars.find(id) ? std::optional(*visual_vars.find(id)) : std::nullopt;
    const std::optional<ResourceEntry> previous_res =
        res_vars.find(id) ? std::optional(*res_vars.find(id)) : std::nullopt;
    visual_vars.insert_or_assign(
        id, visual_entry(el, previous_visual ? &*previous_visual : nullptr, settings::member(visual_stored, key)));
    res_vars.insert_or_assign(
        id, resource_entry(el, previous_res ? &*previous_res : nullptr, settings::member(resource_stored, key)));
}

// add_resource compares against this exact text, so a list offering the choices has to be filled
// through this function.
std::string resource_choice_text(std::string_view resource_id, std::string_view name) {
    return std::string(resource_id) + " - " + std::string(name);
}

// The names are walked in the map's order and the first match decides. An empty id is passed over,
// as it could not serve as a key.
std::optional<std::string> add_resource(ResourceEntry& entry, std::string_view chosen,
                                        const engine::OrderedMap<std::string, std::string>& resource_names) {
    for (const auto& [resource_id, name] : resource_names) {
        if (resource_id.empty() || resource_choice_text(resource_id, name) != chosen) continue;
        // Leaves the present input alone, so adding a resource twice does not reset its prevalence
        // to 0.25.
        if (entry.resources.contains(resource_id)) return std::nullopt;
        entry.resources.insert_or_assign(resource_id, make_text_var(number_input_text(ADDED_RESOURCE_START)));
        return resource_id;
    }
    return std::nullopt;
}

}  // namespace project
