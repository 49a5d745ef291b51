#pragma once

#include "engine/text_forms.h"
#include "engine/xml_element.h"
#include "ui/logic/moons.h"

#include <string>

namespace ui {

// Where the editor finds the element of an id: the loaded source types, and the last
// preview for moon duplicates. Either may be null (not loaded, no preview yet).
struct TypeSources {
    const SourceTypes* loaded_current = nullptr;
    const PreviewValues* preview_values = nullptr;
    std::string moon_suffix;
};

// The loaded element of `oid`; for a preview type that is not loaded, the first loaded
// element named like it less the suffix (its base planet); else nullptr.
const engine::Element* get_orb_element(const TypeSources& sources, engine::Id oid);

// True when `oid` is edited as a moon duplicate: it is not a loaded type.
bool is_moon_entry(const TypeSources& sources, engine::Id oid);

}  // namespace ui
