/*
 * Recognises moon duplicates in a preview by the suffix in their names and traces each back to its
 * source type by the name without it. moon_matches does this pairing, and moon_rows turns its
 * result into display texts. The suffix used here should be the one the preview was built with,
 * otherwise no names match.
 */
#include "ui/logic/moons.h"

#include "engine/build_pipeline.h"
#include "engine/fields.h"
#include "settings/config_keys.h"
#include "settings/json_access.h"

#include <unordered_map>

namespace ui {

namespace fields = engine::fields;

namespace {

const std::string UNKNOWN(MISSING_TEXT);

// A missing element and a missing field give the same placeholder text, so callers need no null
// check.
std::string field_or_unknown(const engine::Element* el, std::string_view tag) {
    if (el == nullptr) return UNKNOWN;
    const auto text = el->field_text(tag);
    return text ? std::string(*text) : UNKNOWN;
}

}  // namespace

std::string get_moon_suffix(const TextVar* suffix_var, const settings::Json& cfg) {
    std::string suffix(engine::DEFAULT_MOON_SUFFIX);
    // A live variable wins over the stored setting even when it is empty; the last line then gives
    // the default, not the stored suffix.
    if (suffix_var != nullptr)
        suffix = suffix_var->get();
    else if (const auto* stored = settings::member(cfg, settings::MOON_SUFFIX); stored != nullptr && stored->is_string())
        suffix = stored->get<std::string>();
    // An empty suffix would be found in every name and turn each record into a moon.
    return suffix.empty() ? std::string(engine::DEFAULT_MOON_SUFFIX) : suffix;
}

std::string remove_suffix(std::string_view name, std::string_view suffix) {
    // An empty suffix is found again at the same place each time, so the loop below would not end.
    if (suffix.empty()) return std::string(name);
    std::string out;
    std::size_t from = 0;
    // Removes each occurrence, not just one at the end: "A_M_M" without "_M" is "A".
    for (auto at = name.find(suffix); at != std::string_view::npos; at = name.find(suffix, from)) {
        out.append(name.substr(from, at - from));
        from = at + suffix.size();
    }
    out.append(name.substr(from));
    return out;
}

std::vector<MoonMatch> moon_matches(const PreviewValues& preview_values, const SourceTypes* loaded_current,
                                    std::string_view suffix) {
    std::unordered_map<std::string_view, const engine::Element*> by_name;
    // When two types share a name, the one visited later replaces the earlier.
    if (loaded_current != nullptr)
        for (const auto& [id, el] : *loaded_current)
            if (const auto name = el.field_text(fields::NAME)) by_name[*name] = &el;

    std::vector<MoonMatch> matches;
    for (const auto& [id, record] : preview_values) {
        const auto name_it = record.find("name");
        std::string name = name_it == record.end() ? std::string() : name_it->second;
        // The suffix may stand anywhere in the name.
        if (name.find(suffix) == std::string::npos) continue;
        std::string base_name = remove_suffix(name, suffix);
        const auto found = by_name.find(base_name);
        // The match points into `preview_values` and `loaded_current`, so both must outlive it
        // unchanged. The strings are moved only now, after the lookup has used the base name.
        matches.push_back({id, std::move(name), std::move(base_name), &record,
                           found == by_name.end() ? nullptr : found->second});
    }
    return matches;
}

std::vector<MoonRow> moon_rows(const PreviewValues& preview_values, const SourceTypes* loaded_current,
                               std::string_view suffix, std::string_view moon_base_text) {
    std::vector<MoonRow> rows;
    for (const MoonMatch& m : moon_matches(preview_values, loaded_current, suffix)) {
        // Without a base type the orbit is one placeholder, not a range of two.
        const std::string orbit = m.base == nullptr ? UNKNOWN
                                                    : field_or_unknown(m.base, fields::ORBIT_MIN) + "-" +
                                                          field_or_unknown(m.base, fields::ORBIT_MAX);
        rows.push_back({m.id, m.name, std::string(moon_base_text) + ": " + m.base_name + " (" + orbit + ")",
                        field_or_unknown(m.base, fields::DIAMETER_MIN), field_or_unknown(m.base, fields::DIAMETER_MAX),
                        preview_after_text(*m.texts)});
    }
    return rows;
}

}  // namespace ui
