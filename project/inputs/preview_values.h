#pragma once

#include "engine/build_pipeline.h"
#include "engine/text_forms.h"
#include "engine/xml_element.h"

#include <map>
#include <optional>
#include <string>

namespace inputs {

// `preview_values`: id -> "min", "max", "dmin", "dmax", "name" texts of every type of
// the last preview build, moon duplicates included; a key is missing where the type
// lacks that element. A moon duplicate's record also holds MOON_OF. (The moon list
// declares the same alias.)
using PreviewValues = std::map<engine::Id, std::map<std::string, std::string>>;

// The record key that marks a moon duplicate, with its planet's id as integer text.
inline constexpr std::string_view MOON_OF = "moon_of";

// The texts of every OrbType child of a built mod document's root; an OrbType whose
// OrbTypeId does not read is left out. `moons` are the build's moon duplicates.
PreviewValues preview_values_from(const engine::Element& root, const engine::MoonOrigins& moons = {});

// The planet a preview record's type duplicates; nullopt for any other type.
std::optional<engine::Id> moon_base_of(const std::map<std::string, std::string>& record);

// "→ min-max / dmin-dmax" of one type's preview texts, "?" for a missing one.
std::string preview_after_text(const std::map<std::string, std::string>& texts);

}  // namespace inputs
