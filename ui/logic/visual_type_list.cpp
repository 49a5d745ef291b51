/*
 * Builds the entries of the editor's type list, reads an id back out of an entry's text and finds
 * the entry to select. The id leads each text, which is what lets entry_id recover it from the
 * text alone.
 */
#include "ui/logic/visual_type_list.h"

#include "engine/fields.h"
#include "texts/translations.h"
#include "project/visual_texts.h"
#include "ui/logic/input_names.h"

#include <algorithm>

namespace ui {

std::vector<TypeListEntry> visual_type_list(const TypeSources& sources, std::string_view lang) {
    const std::string planet_mark(texts::t(lang, visual_texts::PLANET_MARK));
    const std::string moon_mark(texts::t(lang, visual_texts::MOON_MARK));
    std::vector<TypeListEntry> list;
    if (sources.loaded_current != nullptr) {
        // A type without a category compares unequal and is left out, just like one of another
        // category.
        for (const auto& [id, el] : *sources.loaded_current)
            if (el.field_text(engine::fields::CATEGORY) == std::optional(engine::fields::PLANET))
                list.push_back({id, engine::integer_text(id) + "  " +
                                        std::string(el.field_text(engine::fields::NAME).value_or("")) + planet_mark});
        // Sorted before the moons are appended, so the planets stay a block of their own at the
        // top.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    }
    if (sources.preview_values != nullptr) {
        for (const auto& [id, record] : *sources.preview_values) {
            // A preview record without a moon base is no duplicate and gets no entry.
            if (!inputs::moon_base_of(record)) continue;
            const auto name = record.find("name");
            list.push_back({id, engine::integer_text(id) + "  " + (name == record.end() ? "" : name->second) + moon_mark});
        }
    }
    return list;
}

// "41  Rock(P) [Mond]" gives 41: leading blanks are skipped and the text up to the next blank is
// read. A text of one word is read whole.
std::optional<engine::Id> entry_id(std::string_view entry_text) {
    const auto first = entry_text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto rest = entry_text.substr(first);
    return engine::read_integer(rest.substr(0, rest.find_first_of(" \t")));
}

// An empty list gives 0 as well, so check the list before using the index.
std::size_t select_index(const std::vector<TypeListEntry>& list, std::optional<engine::Id> current) {
    if (current)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].id == *current) return i;
    return 0;
}

}  // namespace ui
