/*
 * Builds the text of the resources and bonuses panel from a type's element and the user's inputs.
 * Each element record gives a row with its source number and, for a moon, that number times the
 * factor; the input variable is looked up by the record's key. Resources found only in the inputs
 * follow, and named resources found in neither place become the choices for adding one.
 */
#include "ui/logic/visual_resource_panel.h"

#include "engine/fields.h"
#include "texts/translations.h"
#include "project/visual_moon_factor.h"
#include "project/visual_records.h"
#include "project/visual_texts.h"
#include "project/visual_values.h"
#include "ui/logic/input_names.h"

#include <algorithm>
#include <unordered_set>

namespace ui {

namespace fields = engine::fields;

namespace {

std::string resource_label(const std::string& key, const engine::OrderedMap<std::string, std::string>& names) {
    const std::string* name = names.find(key);
    return name == nullptr ? "Id " + key : resource_choice_text(key, *name);
}

// Works on the number read and not on its shown text: 0.4 at factor 2.5 gives 1. A source that did
// not read gives "?".
std::string scaled(const SourceNumber& source, double factor, int digits) {
    return source.read ? significant_text(source.value * factor, digits) : "?";
}

}  // namespace

ResourcePanel resource_panel(const engine::Element& el, const ResourceEntry& entry,
                             const engine::OrderedMap<std::string, std::string>& resource_names,
                             std::optional<double> moon_factor, std::string_view lang) {
    ResourcePanel panel;
    if (moon_factor) panel.effective_header = effective_header(*moon_factor, lang);
    panel.prevalence_header =
        texts::t(lang, moon_factor ? visual_texts::PREVALENCE_MOON_HEADER : visual_texts::PREVALENCE_HEADER);

    // Filled while the element's rows are built; the two loops after it need it complete, or a
    // resource of the element would be listed again as added or offered as a choice.
    std::unordered_set<std::string> element_keys;
    for (const engine::Element* record : resource_records(el)) {
        const std::string key = resource_key(*record);
        element_keys.insert(key);
        const auto source = source_decimal(record->field_text(fields::PREVALENCE), 4);
        // Without an input the row gets a null variable. Records that share a key share one
        // variable.
        const TextVarPtr* var = entry.resources.find(key);
        panel.resources.push_back({resource_label(key, resource_names), source.shown,
                                   moon_factor ? scaled(source, *moon_factor, 4) : std::string(),
                                   var == nullptr ? nullptr : *var});
    }
    // An added resource has no source value to scale, so a moon shows "-" in both columns.
    for (const auto& [key, var] : entry.resources)
        if (!element_keys.contains(key))
            panel.resources.push_back({resource_label(key, resource_names), "-", moon_factor ? "-" : "", var});

    // The views point into `resource_names`, which outlives this list; the choices below are new
    // strings.
    std::vector<std::pair<std::string_view, std::string_view>> missing;  // name, id
    for (const auto& [resource_id, name] : resource_names)
        if (!resource_id.empty() && !entry.resources.contains(resource_id) && !element_keys.contains(resource_id))
            missing.emplace_back(name, resource_id);
    // Sorted by name and not by id; equal names keep the order of `resource_names`.
    std::stable_sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, resource_id] : missing) panel.add_choices.push_back(resource_choice_text(resource_id, name));

    for (const engine::Element* record : bonus_records(el)) {
        const std::string key = bonus_key(*record);
        const auto min = source_decimal(record->field_text(fields::MINIMUM), 3);
        const auto max = source_decimal(record->field_text(fields::MAXIMUM), 3);
        const BonusInput* input = entry.bonuses.find(key);
        // One input holds both bounds, so the two variables are null together when the bonus has
        // none.
        panel.bonuses.push_back(
            {key, min.shown + "/" + max.shown,
             moon_factor ? scaled(min, *moon_factor, 3) + "/" + scaled(max, *moon_factor, 3) : std::string(),
             input == nullptr ? nullptr : input->min, input == nullptr ? nullptr : input->max});
    }
    return panel;
}

}  // namespace ui
