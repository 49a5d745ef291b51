/*
 * Turns loaded types into the rows of the star and planet tables and reads the typed rows back as
 * overrides. A row's four texts start from the stored values, falling back to the source, and go
 * into fresh number variables. enter_row_vars puts those same variables, not copies of their
 * texts, into the override map, so what is typed in a row is what collect_overrides reads later.
 * One index stands for the same field in the tags, the keys, the variables and the override.
 */
#include "project/inputs/orbit_tables.h"

#include "project/inputs/entry_number.h"
#include "settings/config_keys.h"
#include "settings/stored_families.h"
#include "texts/translations.h"

namespace inputs {
namespace {

namespace fields = engine::fields;

// In the order of engine::OrbitOverride.
constexpr std::array<std::string_view, 4> ORBIT_TAGS = {fields::ORBIT_MIN, fields::ORBIT_MAX, fields::DIAMETER_MIN,
                                                        fields::DIAMETER_MAX};
// Position i must name the same field as ORBIT_TAGS[i]: row_start_texts looks up both with one
// index, so reordering only one list would show a stored value in another field's column.
constexpr std::array<std::string_view, 4> ORBIT_KEYS = {settings::ORBIT_MIN, settings::ORBIT_MAX,
                                                        settings::DIAMETER_MIN, settings::DIAMETER_MAX};

std::string field_or_missing(const engine::Element& type, std::string_view tag) {
    return std::string(type.field_text(tag).value_or(MISSING_TEXT));
}

}  // namespace

// Turns the lists round, from parent -> children to child -> parents. A child whose entries all
// lack a factor gets no record.
SpawnFactors spawn_factor_record(const ChildLists& lists) {
    SpawnFactors record;
    for (const auto& [parent, entries] : lists)
        for (const ChildEntry& entry : entries)
            if (entry.factor) {
                // Looked up first because assigning {} for a known child would discard the parents
                // gathered so far.
                auto* parents = record.find(entry.child);
                if (parents == nullptr) parents = &record.insert_or_assign(entry.child, {});
                parents->insert_or_assign(parent, *entry.factor);
            }
    return record;
}

std::string spawn_factor_text(const SpawnFactors& record, engine::Id id) {
    const auto* parents = record.find(id);
    if (parents == nullptr || parents->empty()) return "–";
    double sum = 0;
    for (const auto& [parent, factor] : *parents) sum += factor;
    const double mean = sum / static_cast<double>(parents->size());
    return engine::fixed_text(mean, 4) + " (n=" + std::to_string(parents->size()) + ")";
}

std::string energy_text(const engine::Element& type) {
    return field_or_missing(type, fields::ENERGY_MIN) + "-" + field_or_missing(type, fields::ENERGY_MAX);
}

// An id the preview lacks gets the translated text; one that is present but has missing fields
// still goes through preview_after_text.
std::string preview_text(const PreviewValues& preview_values, engine::Id id, std::string_view lang) {
    const auto it = preview_values.find(id);
    if (it == preview_values.end()) return std::string(texts::t(lang, "preview_not_run"));
    return preview_after_text(it->second);
}

std::array<std::string, 4> row_start_texts(const engine::Element& type, engine::Id id,
                                           const settings::StoredOrbitIndex& stored_orbit) {
    std::array<std::string, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Decided field by field, so one row can mix stored numbers with source texts.
        if (const auto stored = stored_orbit.value(id, ORBIT_KEYS[i]))
            out[i] = engine::double_text(*stored);
        else
            out[i] = std::string(type.field_text(ORBIT_TAGS[i]).value_or(""));
    }
    return out;
}

StoredDifference rows_differing_from_source(const SourceTypes& current, const settings::Json& stored_orbit) {
    static const settings::Json NOTHING = settings::Json::object();
    // With nothing stored, row_start_texts falls through to the source texts, which gives both
    // sides of the comparison the same route.
    const settings::StoredOrbitIndex NOTHING_STORED(NOTHING);
    const settings::StoredOrbitIndex stored_index(stored_orbit);
    StoredDifference out;
    for (Categories table : {Categories(STAR_TABLE), Categories(PLANET_TABLE)})
        for (const engine::Id id : ids_in_categories(current, table)) {
            // Dereferenced unchecked because the ids were taken from `current` itself.
            const engine::Element& type = *current.find(id);
            const auto stored = row_start_texts(type, id, stored_index);
            const auto own = row_start_texts(type, id, NOTHING_STORED);
            ++out.rows;
            for (std::size_t i = 0; i < stored.size(); ++i) {
                const auto a = engine::read_decimal(stored[i]), b = engine::read_decimal(own[i]);
                // Two readable values compare as numbers, so a stored 1.5 equals a source "1.50".
                // If either does not read, the texts decide: a stored "2" against an empty source
                // field differs.
                if (a && b ? *a != *b : stored[i] != own[i]) {
                    ++out.differing;
                    // A row counts once, however many of its fields differ.
                    break;
                }
            }
        }
    return out;
}

std::vector<OrbitTableRow> orbit_table_rows(const SourceTypes& current, Categories categories, bool show_energy,
                                            const settings::Json& stored_orbit, const PreviewValues& preview_values,
                                            std::string_view lang, const SpawnFactors* record) {
    // A local that outlives the loop, since `factors` may refer to it; it stays empty when the
    // caller brings a record.
    const SpawnFactors read = record ? SpawnFactors{} : spawn_factor_record(child_lists(current));
    const SpawnFactors& factors = record ? *record : read;
    const settings::StoredOrbitIndex stored_index(stored_orbit);
    std::vector<OrbitTableRow> rows;
    for (const engine::Id id : ids_in_categories(current, categories)) {
        const engine::Element& type = *current.find(id);
        OrbitTableRow row;
        row.id = id;
        row.name = type_name(type);
        const auto start = row_start_texts(type, id, stored_index);
        // Made without a known reading, so the text is read only when a number is first asked for.
        for (std::size_t i = 0; i < start.size(); ++i) row.vars[i] = make_number_var(start[i]);
        if (show_energy) row.energy = energy_text(type);
        row.spawn_factor = spawn_factor_text(factors, id);
        row.preview = preview_text(preview_values, id, lang);
        rows.push_back(std::move(row));
    }
    return rows;
}

// An id already present has its variables replaced, so edits to the earlier ones are no longer
// collected.
void enter_row_vars(OverrideVars& override_vars, const std::vector<OrbitTableRow>& rows) {
    for (const OrbitTableRow& row : rows) override_vars.insert_or_assign(row.id, row.vars);
}

// All or nothing: the texts "1", "2", "", "4" stop at the third field and give no override, not a
// partial one.
std::optional<engine::OrbitOverride> row_override(const OrbitRowVars& vars) {
    engine::OrbitOverride values{};
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const auto v = vars[i]->number();
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    return values;
}

engine::OrbitOverrides collect_overrides(const OverrideVars& override_vars) {
    engine::OrbitOverrides out;
    for (const auto& [id, vars] : override_vars)
        if (const auto values = row_override(vars)) out.insert_or_assign(id, *values);
    return out;
}

// The child factors go together with the two override families. A `cfg` that is not an object has
// no keys to drop and stays as it is.
void remove_table_overrides(settings::Json& cfg) {
    if (!cfg.is_object()) return;
    cfg.erase(std::string(settings::ORBIT_OVERRIDES));
    cfg.erase(std::string(settings::CHILD_OVERRIDES));
    cfg.erase(std::string(settings::CHILD_FACTORS));
}

}  // namespace inputs
