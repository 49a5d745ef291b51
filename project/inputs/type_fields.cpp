/*
 * Reads the fields of source types that the tables and grids need: child entries, names and
 * categories. child_lists applies child_entries to a whole set of types, and ids_in_categories
 * filters the set through in_categories.
 */
#include "project/inputs/type_fields.h"

#include "engine/fields.h"
#include "engine/log_forms.h"

#include <algorithm>

namespace inputs {

namespace fields = engine::fields;

std::vector<ChildEntry> child_entries(const engine::Element& type) {
    std::vector<ChildEntry> out;
    const engine::Element* list = type.find(fields::CHILD_TYPES);
    if (list == nullptr) return out;
    for (const engine::Element* entry : list->find_all(fields::ORB_TYPE_FACTOR)) {
        const auto id_text = entry->field_text(fields::ORB_TYPE_ID);
        const auto child = id_text ? engine::read_integer(*id_text) : std::nullopt;
        if (!child) continue;
        const auto factor_text = entry->field_text(fields::FACTOR);
        // An entry with an unreadable factor is kept with nullopt, so the child still counts as
        // listed; only an unreadable id drops it.
        out.push_back({*child, factor_text ? engine::read_decimal(*factor_text) : std::nullopt});
    }
    return out;
}

ChildLists child_lists(const SourceTypes& current) {
    ChildLists out;
    out.reserve(current.size());
    // A type without children gets an empty list, so every id of `current` can be found in the
    // result.
    for (const auto& [id, type] : current) out.insert_or_assign(id, child_entries(type));
    return out;
}

std::string type_name(const engine::Element& type) {
    return std::string(type.field_text(fields::NAME).value_or(engine::NO_NAME));
}

bool in_categories(const engine::Element& type, Categories categories) {
    const auto category = type.field_text(fields::CATEGORY);
    return category && std::find(categories.begin(), categories.end(), *category) != categories.end();
}

std::vector<engine::Id> ids_in_categories(const SourceTypes& current, Categories categories) {
    std::vector<engine::Id> ids;
    for (const auto& [id, type] : current)
        if (in_categories(type, categories)) ids.push_back(id);
    // The types come in order of first appearance, so ids met as 12, 3, 7 are returned as 3, 7,
    // 12.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace inputs
