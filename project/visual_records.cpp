/*
 * Finds the resource and bonus records inside a type's element and gives each the key under which
 * the editor holds it.
 */
#include "project/visual_records.h"

#include "engine/fields.h"

namespace project {

namespace fields = engine::fields;

namespace {

// A missing list gives an empty vector, so callers can loop without a check.
std::vector<const engine::Element*> records(const engine::Element& el, std::string_view list_tag,
                                            std::string_view record_tag) {
    const engine::Element* list = el.find(list_tag);
    return list == nullptr ? std::vector<const engine::Element*>{} : list->find_all(record_tag);
}

// Records without a key all share "?", so an entry keyed this way holds one input for all of them.
std::string key_of(const engine::Element& record, std::string_view key_tag) {
    const auto text = record.field_text(key_tag);
    return text && !text->empty() ? std::string(*text) : std::string("?");
}

}  // namespace

std::vector<const engine::Element*> resource_records(const engine::Element& el) {
    return records(el, fields::POSSIBLE_RESOURCES, fields::RESOURCE_PREVALENCE);
}

std::vector<const engine::Element*> bonus_records(const engine::Element& el) {
    return records(el, fields::COMMON_BONUSES, fields::BONUS_RANGE);
}

std::string resource_key(const engine::Element& record) { return key_of(record, fields::RESOURCE_ID); }

std::string bonus_key(const engine::Element& record) { return key_of(record, fields::TYPE); }

// Asks the record itself, since the result of key_of cannot tell a missing key from one whose text
// really is "?".
bool has_own_key(const engine::Element& record, std::string_view key_tag) {
    const auto text = record.field_text(key_tag);
    return text && !text->empty();
}

}  // namespace project
