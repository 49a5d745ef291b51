#pragma once

#include "engine/fields.h"
#include "engine/overrides.h"
#include "project/inputs/entry_number.h"
#include "project/inputs/preview_values.h"
#include "project/inputs/type_fields.h"
#include "project/inputs/var.h"
#include "settings/json.h"
#include "settings/stored_families.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace inputs {

// The categories of the two tables.
inline constexpr std::array<std::string_view, 1> STAR_TABLE = {engine::fields::STAR};
inline constexpr std::array<std::string_view, 2> PLANET_TABLE = {engine::fields::PLANET, engine::fields::ASTEROID};

// The headers of the four entry columns, in the order of engine::OrbitOverride.
inline constexpr std::array<std::string_view, 4> ORBIT_FIELD_HEADERS = {"Orb-Min", "Orb-Max", "DMin", "DMax"};
// The keys of the same headers in the translation table.
inline constexpr std::array<std::string_view, 4> ORBIT_FIELD_HEADER_KEYS = {"header_orb_min", "header_orb_max",
                                                                            "header_dmin", "header_dmax"};

// One table row's entry variables, in the order of engine::OrbitOverride:
// "min", "max", "dmin", "dmax".
using OrbitRowVars = std::array<NumberVarPtr, 4>;

// `override_vars`: id -> row variables, for every row shown in the two tables.
using OverrideVars = engine::OrderedMap<engine::Id, OrbitRowVars>;

// child id -> parent id -> factor; one factor per parent, its later entry winning.
using SpawnFactors = engine::OrderedMap<engine::Id, engine::OrderedMap<engine::Id, double>>;

// The spawn factors with which the types of any category list their children; an
// entry whose OrbTypeId or Factor does not read is left out.
SpawnFactors spawn_factor_record(const ChildLists& lists);

// "0.1500 (n=3)": the mean of the parents' factors for `id`, or "–" when no parent lists it.
std::string spawn_factor_text(const SpawnFactors& record, engine::Id id);

// "EnergyOutputMinimum-EnergyOutputMaximum" as in the source, "?" for an absent one.
std::string energy_text(const engine::Element& type);

// "→ min-max / dmin-dmax" from the last preview ("?" for an absent text), or the
// `preview_not_run` text of `lang` when the preview did not cover `id`.
std::string preview_text(const PreviewValues& preview_values, engine::Id id, std::string_view lang);

// The four start texts of a row: the number stored for the id and field in
// `stored_orbit` (cfg's `orbit_overrides`) as double text, else the source text
// exactly as read, else "" (an empty field is not collected).
std::array<std::string, 4> row_start_texts(const engine::Element& type, engine::Id id,
                                           const settings::StoredOrbitIndex& stored_orbit);

// The star and planet table rows of `current` whose stored orbit or diameter values
// (in `stored_orbit`) differ from the type's own, as a source folder other than the one
// the values were stored from shows them; and how many rows the tables have.
struct StoredDifference {
    std::size_t differing = 0;
    std::size_t rows = 0;
};
StoredDifference rows_differing_from_source(const SourceTypes& current, const settings::Json& stored_orbit);

// What one table row shows; `vars` hold the start texts.
struct OrbitTableRow {
    engine::Id id = 0;
    std::string name;
    OrbitRowVars vars;
    std::string energy;  // empty unless the table shows energy
    std::string spawn_factor;
    std::string preview;
};

// The rows of the table for `categories`, in ascending id order, with fresh variables;
// `record` is the types' spawn-factor record when already made.
std::vector<OrbitTableRow> orbit_table_rows(const SourceTypes& current, Categories categories, bool show_energy,
                                            const settings::Json& stored_orbit, const PreviewValues& preview_values,
                                            std::string_view lang, const SpawnFactors* record = nullptr);

// Enters the rows' variables in `override_vars`; a shown id keeps its place.
void enter_row_vars(OverrideVars& override_vars, const std::vector<OrbitTableRow>& rows);

// The orbit family from the rows in `override_vars` order: each row whose four
// fields read (read_entry_number), changed or not; other rows are left out.
engine::OrbitOverrides collect_overrides(const OverrideVars& override_vars);
// One row's part of it: its four numbers, or nothing when a field does not read.
std::optional<engine::OrbitOverride> row_override(const OrbitRowVars& vars);

// Drops what the restore action forgets from `cfg`: `orbit_overrides` and `child_overrides`.
void remove_table_overrides(settings::Json& cfg);

}  // namespace inputs
