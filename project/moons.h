#pragma once

#include "engine/text_forms.h"
#include "project/inputs/preview_values.h"
#include "project/inputs/type_fields.h"
#include "project/inputs/var.h"
#include "settings/json.h"
#include "project/input_names.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// The suffix in effect: the entry's text as typed, or the stored `moon_suffix` while
// the entry does not exist (`suffix_var` null); "(P)" when that text is empty.
std::string get_moon_suffix(const TextVar* suffix_var, const settings::Json& cfg);

// A moon duplicate of a preview with the loaded planet it copies; `base` is null when
// that planet is not loaded.
struct MoonMatch {
    engine::Id id = 0;
    std::string name;
    std::string base_name;  // the loaded planet's name, else its name in the preview, else "?"
    const std::map<std::string, std::string>* texts = nullptr;  // its preview texts
    const engine::Element* base = nullptr;
};

// The moon duplicates of a preview, ascending by id; `loaded_current` may be null.
std::vector<MoonMatch> moon_matches(const PreviewValues& preview_values, const SourceTypes* loaded_current);

// One line of the moon list, as its six cells show it.
struct MoonRow {
    engine::Id id = 0;
    std::string name;
    std::string base;       // moon_base text, ": ", base name, " (", orbit range, ")"
    std::string base_dmin;
    std::string base_dmax;
    std::string after;      // "→ min-max / dmin-dmax" of the preview
};

// The preview's moon duplicates, ascending by id, each beside the source values of
// the planet it copies. Values that cannot be found, or that the type lacks, show
// "?"; `loaded_current` may be null.
std::vector<MoonRow> moon_rows(const PreviewValues& preview_values, const SourceTypes* loaded_current,
                               std::string_view moon_base_text);

}  // namespace project
