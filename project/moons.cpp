/*
 * Works out the moon suffix in effect and lists the moon duplicates of a preview beside the
 * planets they copy. moon_rows builds its display lines from moon_matches, which joins each
 * preview record to its base in the loaded types. The matches hold pointers into both the preview
 * and the loaded types, so they must not outlive either.
 */
#include "project/moons.h"

#include "engine/build_pipeline.h"
#include "engine/fields.h"
#include "settings/config_keys.h"
#include "settings/json_access.h"


namespace project {

namespace fields = engine::fields;

namespace {

const std::string UNKNOWN(MISSING_TEXT);

std::string field_or_unknown(const engine::Element* el, std::string_view tag) {
    if (el == nullptr) return UNKNOWN;
    const auto text = el->field_text(tag);
    return text ? std::string(*text) : UNKNOWN;
}

}  // namespace

std::string get_moon_suffix(const TextVar* suffix_var, const settings::Json& cfg) {
    std::string suffix;
    // An existing entry wins even when its text is empty; the stored value is not consulted then.
    if (suffix_var != nullptr)
        suffix = suffix_var->get();
    else if (const auto* stored = settings::member(cfg, settings::MOON_SUFFIX); stored != nullptr && stored->is_string())
        suffix = stored->get<std::string>();
    return engine::effective_moon_suffix(suffix);
}

std::vector<MoonMatch> moon_matches(const PreviewValues& preview_values, const SourceTypes* loaded_current) {
    std::vector<MoonMatch> matches;
    for (const auto& [id, record] : preview_values) {
        const auto base_id = inputs::moon_base_of(record);
        if (!base_id) continue;
        const auto name_it = record.find("name");
        const engine::Element* base = loaded_current != nullptr ? loaded_current->find(*base_id) : nullptr;
        std::string base_name = UNKNOWN;
        if (const auto loaded_name = base != nullptr ? base->field_text(fields::NAME) : std::nullopt)
            base_name = *loaded_name;
        else if (const auto built = preview_values.find(*base_id); built != preview_values.end())
            if (const auto n = built->second.find("name"); n != built->second.end()) base_name = n->second;
        // A duplicate without a name gets an empty name, not the unknown text that stands in for a
        // missing base name.
        matches.push_back({id, name_it == record.end() ? std::string() : name_it->second, std::move(base_name), &record,
                           base});
    }
    return matches;
}

std::vector<MoonRow> moon_rows(const PreviewValues& preview_values, const SourceTypes* loaded_current,
                               std::string_view moon_base_text) {
    std::vector<MoonRow> rows;
    for (const MoonMatch& m : moon_matches(preview_values, loaded_current)) {
        // A loaded base that lacks one limit still shows the other, as in "50-?"; a base that is
        // not loaded gives a single "?".
        const std::string orbit = m.base == nullptr ? UNKNOWN
                                                    : field_or_unknown(m.base, fields::ORBIT_MIN) + "-" +
                                                          field_or_unknown(m.base, fields::ORBIT_MAX);
        rows.push_back({m.id, m.name, std::string(moon_base_text) + ": " + m.base_name + " (" + orbit + ")",
                        field_or_unknown(m.base, fields::DIAMETER_MIN), field_or_unknown(m.base, fields::DIAMETER_MAX),
                        preview_after_text(*m.texts)});
    }
    return rows;
}

}  // namespace project
