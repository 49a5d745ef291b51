#pragma once

#include "engine/text_forms.h"
#include "engine/xml_element.h"

#include <map>
#include <string>

namespace inputs {

// `preview_values`: id -> "min", "max", "dmin", "dmax", "name" texts of every type of
// the last preview build, moon duplicates included; a key is missing where the type
// lacks that element. (The moon list declares the same alias.)
using PreviewValues = std::map<engine::Id, std::map<std::string, std::string>>;

// The texts of every OrbType child of a built mod document's root; an OrbType whose
// OrbTypeId does not read is left out.
PreviewValues preview_values_from(const engine::Element& root);

// "→ min-max / dmin-dmax" of one type's preview texts, "?" for a missing one.
std::string preview_after_text(const std::map<std::string, std::string>& texts);

}  // namespace inputs
