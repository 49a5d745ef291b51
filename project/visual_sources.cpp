/*
 * Resolves an id to the loaded element it is edited from, and reads the resource names of a source
 * folder.
 */
#include "project/visual_sources.h"

#include "engine/fields.h"
#include "engine/source_set.h"
#include "engine/utf8_path.h"

namespace project {

// A loaded type wins over a preview record with the same id.
const engine::Element* get_orb_element(const TypeSources& sources, engine::Id oid) {
    if (sources.loaded_current != nullptr)
        if (const auto* el = sources.loaded_current->find(oid)) return el;
    // The preview only names the base planet; its element still has to come from the loaded types,
    // so both sources are needed.
    if (sources.preview_values == nullptr || sources.loaded_current == nullptr) return nullptr;
    const auto record = sources.preview_values->find(oid);
    if (record == sources.preview_values->end()) return nullptr;
    const auto base = inputs::moon_base_of(record->second);
    return base ? sources.loaded_current->find(*base) : nullptr;
}

// With nothing loaded, every id counts as a moon.
bool is_moon_entry(const TypeSources& sources, engine::Id oid) {
    return sources.loaded_current == nullptr || !sources.loaded_current->contains(oid);
}

engine::OrderedMap<std::string, std::string> resource_names(const std::string& folder) {
    if (folder.empty()) return {};
    return engine::load_resources(engine::path_from_utf8(folder));
}

}  // namespace project
