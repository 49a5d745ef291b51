#pragma once

#include "core_types.h"
#include "fields.h"
#include "ordered_map.h"
#include "xml_element.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a type came from, for error texts: "OrbTypes_X.xml, Zeile 12, OrbTypeId 7",
// and for a moon duplicate "…, OrbTypeId 41 (Mond-Duplikat von 7)".
struct TypeContext {
    Id id = 0;
    std::string_view file;
    std::optional<Id> duplicate_of;
};
std::string where(const TypeContext& ctx, const Element* at);

// The context of `id`, naming the file that defined it when `source_map` knows it.
TypeContext context_of(Id id, const OrderedMap<Id, std::string>* source_map);

// "'text'": how a value read or given shows inside an error text.
std::string quoted_value(std::string_view text);

// The type's Name, or "(ohne Namen)", for log lines.
std::string name_for_log(const Element& type_el);

// True when the type's Category is exactly `category`.
bool is_category(const Element& type_el, std::string_view category);

// A decimal field of a type; throws Error naming the file, line, id and field when
// the field is absent, empty or no number.
double read_decimal_field(const Element& type_el, std::string_view tag, const TypeContext& ctx);

// Throws Error naming the place and field when a computed value is not finite.
void require_finite(double v, const TypeContext& ctx, const Element* at, std::string_view field);

// The OrbTypeId of one OrbTypeFactor entry of ChildTypes; throws Error naming the
// place when it has none that reads as an integer.
Id child_entry_id(const Element& entry, const TypeContext& ctx);

// Calls fn(id, entry) for each OrbTypeFactor entry of the type's first ChildTypes,
// in document order.
template <class El, class Fn>
void for_each_child_entry(El& type_el, const TypeContext& ctx, Fn&& fn) {
    auto* child_types = type_el.find(fields::CHILD_TYPES);
    if (!child_types) return;
    for (auto& entry : child_types->children)
        if (!entry.comment && entry.tag == fields::ORB_TYPE_FACTOR) fn(child_entry_id(entry, ctx), entry);
}

}  // namespace engine
