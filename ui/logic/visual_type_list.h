#pragma once

#include "engine/text_forms.h"
#include "project/visual_sources.h"
#include "ui/logic/input_names.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct TypeListEntry {
    engine::Id id = 0;
    std::string text;  // "7  Name [Planet]" or "41  Name(P) [Mond]", the mark in the window's language
};

// The editor's type list: the loaded Planet types ascending by id, then the preview's
// moon duplicates, ascending by id, marked in `lang`. Empty when
// neither gives any.
std::vector<TypeListEntry> visual_type_list(const TypeSources& sources, std::string_view lang);

// The id at the start of a list entry's text, or nullopt when the text is empty or
// its first word is no whole number.
std::optional<engine::Id> entry_id(std::string_view entry_text);

// Index of `current` in the list, or 0 when it is absent or not listed.
std::size_t select_index(const std::vector<TypeListEntry>& list, std::optional<engine::Id> current);

}  // namespace ui
