/*
 * Turns the root of a built document into text records keyed by type id, and reads those records
 * back for display. Ordinary types are gathered first and moon duplicates are marked afterwards,
 * so a moon's record has to exist before its mark can be added.
 */
#include "project/inputs/preview_values.h"

#include "engine/fields.h"
#include "project/inputs/type_fields.h"
#include "settings/config_keys.h"

#include <array>
#include <utility>

namespace inputs {
namespace {

std::string text_or_missing(const std::map<std::string, std::string>& texts, std::string_view key) {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(MISSING_TEXT) : it->second;
}

}  // namespace

PreviewValues preview_values_from(const engine::Element& root, const engine::MoonOrigins& moons) {
    namespace fields = engine::fields;
    const std::array<std::pair<std::string_view, std::string_view>, 5> keys = {{
        {settings::ORBIT_MIN, fields::ORBIT_MIN},
        {settings::ORBIT_MAX, fields::ORBIT_MAX},
        {settings::DIAMETER_MIN, fields::DIAMETER_MIN},
        {settings::DIAMETER_MAX, fields::DIAMETER_MAX},
        {"name", fields::NAME},
    }};
    PreviewValues out;
    for (const engine::Element* type : root.find_all(fields::ORB_TYPE)) {
        const auto id_text = type->field_text(fields::ORB_TYPE_ID);
        const auto id = id_text ? engine::read_integer(*id_text) : std::nullopt;
        if (!id) continue;
        std::map<std::string, std::string> texts;
        // Only texts that exist are stored: a type without a maximum has no such key, and
        // preview_after_text then shows "?" in its place.
        for (const auto& [key, tag] : keys)
            if (const auto text = type->field_text(tag)) texts.emplace(key, *text);
        // When two types share an id, the later one replaces the whole record, with no merging of
        // texts.
        out.insert_or_assign(*id, std::move(texts));
    }
    // A moon id without a record is skipped, and emplace keeps the first planet if a moon is
    // listed twice.
    for (const auto& [planet, moon] : moons)
        if (const auto it = out.find(moon); it != out.end()) it->second.emplace(MOON_OF, engine::integer_text(planet));
    return out;
}

std::optional<engine::Id> moon_base_of(const std::map<std::string, std::string>& record) {
    const auto it = record.find(std::string(MOON_OF));
    return it == record.end() ? std::nullopt : engine::read_integer(it->second);
}

std::string preview_after_text(const std::map<std::string, std::string>& texts) {
    return "→ " + text_or_missing(texts, settings::ORBIT_MIN) + "-" + text_or_missing(texts, settings::ORBIT_MAX) +
           " / " + text_or_missing(texts, settings::DIAMETER_MIN) + "-" + text_or_missing(texts, settings::DIAMETER_MAX);
}

}  // namespace inputs
