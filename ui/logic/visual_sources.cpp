/*
 * Finds the element an id is edited from, going from a moon duplicate back to its base planet by
 * name, and tells moons from loaded types.
 */
#include "ui/logic/visual_sources.h"

#include "engine/fields.h"

namespace ui {

const engine::Element* get_orb_element(const TypeSources& sources, engine::Id oid) {
    if (sources.loaded_current != nullptr)
        if (const auto* el = sources.loaded_current->find(oid)) return el;
    if (sources.preview_values == nullptr || sources.loaded_current == nullptr) return nullptr;
    const auto record = sources.preview_values->find(oid);
    if (record == sources.preview_values->end()) return nullptr;
    const auto name = record->second.find("name");
    // "Rock (P)" with the suffix " (P)" looks for "Rock". The result points into `loaded_current`
    // and lives no longer than it.
    const std::string base =
        remove_suffix(name == record->second.end() ? std::string_view() : name->second, sources.moon_suffix);
    for (const auto& [id, el] : *sources.loaded_current)
        if (el.field_text(engine::fields::NAME) == std::optional<std::string_view>(base)) return &el;
    return nullptr;
}

// The preview is not asked: an id in neither source counts as a moon too, though get_orb_element
// gives nullptr for it.
bool is_moon_entry(const TypeSources& sources, engine::Id oid) {
    return sources.loaded_current == nullptr || !sources.loaded_current->contains(oid);
}

}  // namespace ui
