/*
 * Turns the raw text of a type's XML elements into checked values and builds the location prefix
 * that opens the error texts thrown here. Callers pass a TypeContext along, and where() joins it
 * with the element at fault, so that an Error leads back to a file, a line and an id. A function
 * that takes a context and reads a value either returns one that parsed or throws.
 */
#include "type_fields.h"

#include "error.h"
#include "fields.h"
#include "log_forms.h"
#include "text_forms.h"

#include <cmath>

namespace engine {

std::string where(const TypeContext& ctx, const Element* at) {
    std::string out;
    if (!ctx.file.empty()) out += std::string(ctx.file) + ", ";
    if (at && at->line) out += "Zeile " + std::to_string(at->line) + ", ";
    out += "OrbTypeId " + integer_text(ctx.id);
    if (ctx.duplicate_of) out += " (Mond-Duplikat von " + integer_text(*ctx.duplicate_of) + ")";
    return out;
}

// The context's file is a view of the string found in `source_map`, so that entry must outlive the
// context unchanged.
TypeContext context_of(Id id, const OrderedMap<Id, std::string>* source_map) {
    const std::string* file = source_map ? source_map->find(id) : nullptr;
    return TypeContext{id, file ? std::string_view(*file) : std::string_view(), std::nullopt};
}

std::string quoted_value(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string name_for_log(const Element& type_el) {
    // The placeholder stands only for a missing Name element: one without text gives an empty
    // name.
    const auto name = type_el.field_text(fields::NAME);
    return name ? std::string(*name) : std::string(NO_NAME);
}

bool is_category(const Element& type_el, std::string_view category) {
    const auto c = type_el.field_text(fields::CATEGORY);
    return c && *c == category;
}

double read_decimal_field(const Element& type_el, std::string_view tag, const TypeContext& ctx) {
    const Element* f = type_el.find(tag);
    if (!f) throw Error(where(ctx, &type_el) + ": Feld " + std::string(tag) + " fehlt.");
    // A missing field is reported at the type's line, an empty or unreadable one at its own.
    // Blanks alone pass this test and fail in read_decimal instead.
    if (!f->text || f->text->empty()) throw Error(where(ctx, f) + ": Feld " + std::string(tag) + " ist leer.");
    const auto v = read_decimal(*f->text);
    if (!v) throw Error(where(ctx, f) + ": " + std::string(tag) + " " + quoted_value(*f->text) + " ist keine Zahl.");
    return *v;
}

void require_finite(double v, const TypeContext& ctx, const Element* at, std::string_view field) {
    if (!std::isfinite(v))
        throw Error(where(ctx, at) + ": " + std::string(field) + " ergibt keinen endlichen Wert.");
}

Id child_entry_id(const Element& entry, const TypeContext& ctx) {
    const Element* id_el = entry.find(fields::ORB_TYPE_ID);
    // A missing id element and an unreadable one both end as nullopt; `id_el` then decides which
    // line the error names and whether it quotes a text.
    const auto id = id_el ? read_integer(id_el->text.value_or("")) : std::nullopt;
    if (!id)
        throw Error(where(ctx, id_el ? id_el : &entry) + ": ChildTypes-Eintrag ohne ganzzahlige OrbTypeId" +
                    (id_el ? " (" + quoted_value(id_el->text.value_or("")) + ")" : std::string()) + ".");
    return *id;
}

}  // namespace engine
