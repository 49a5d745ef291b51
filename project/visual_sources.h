#pragma once

#include "engine/text_forms.h"
#include "engine/xml_element.h"
#include "project/moons.h"

#include <string>

namespace project {

// Where the editor finds the element of an id: the loaded source types, and the last
// preview for moon duplicates. Either may be null (not loaded, no preview yet).
struct TypeSources {
    const SourceTypes* loaded_current = nullptr;
    const PreviewValues* preview_values = nullptr;
};

// The loaded element of `oid`; for a moon duplicate of the preview, the loaded planet
// it copies; else nullptr.
const engine::Element* get_orb_element(const TypeSources& sources, engine::Id oid);

// True when `oid` is edited as a moon duplicate: it is not a loaded type.
bool is_moon_entry(const TypeSources& sources, engine::Id oid);

// The resources the editor offers: id text -> name from the Resources.xml of the source
// folder as typed (trimmed); none when no folder is given or the file does not read.
engine::OrderedMap<std::string, std::string> resource_names(const std::string& folder);

}  // namespace project
