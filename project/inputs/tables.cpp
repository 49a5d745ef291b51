/*
 * Holds the state between loading a source folder and saving or generating from the typed tables.
 * load_types hands the types to take_types, which derives the child lists and spawn factors and
 * empties the variables; fill_tables then makes new rows and grids from them and the stored
 * families. The collecting, storing and checking methods read those same variables, so before a
 * fill they find no table rows to work on. Loading therefore comes first, then filling, then
 * collecting.
 */
#include "project/inputs/tables.h"
#include "settings/json_access.h"

#include "engine/source_set.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/stored_families.h"

#include <algorithm>

namespace inputs {
namespace {

// Used by reference when the tables hold a null pointer, so a fill before any load gives empty
// tables rather than dereferencing null.
const SourceTypes NO_TYPES;
const PreviewValues NO_PREVIEW;

std::string_view sort_or_id(std::string_view sort) { return sort.empty() ? std::string_view("id") : sort; }

}  // namespace

void Tables::clear_vars() {
    override_vars.clear();
    grids = {};
}

// `types` may be null only while loaded_current is null too, as a changed pointer is dereferenced.
// The comparison is by address and has to come before loaded_current is overwritten.
void Tables::take_types(std::shared_ptr<const SourceTypes> types) {
    // The same set again (a load of unchanged files) has the same lists.
    if (types != loaded_current) {
        loaded_children = child_lists(*types);
        // Built from the lists assigned just above, so the two steps cannot be swapped.
        loaded_spawn_factors = spawn_factor_record(loaded_children);
    }
    loaded_current = std::move(types);
    // Done even for an unchanged set: every load discards the typed texts, and the tables need a
    // new fill.
    clear_vars();
}

// The qualifier is needed: the bare name would find this member, which takes no argument, and not
// the free function.
engine::OrbitOverrides Tables::collect_overrides() const { return inputs::collect_overrides(override_vars); }

engine::ChildOverrides Tables::collect_child_overrides() const {
    if (!grids_filled() || !loaded_current) return {};
    return inputs::collect_child_overrides(grids);
}

settings::Json Tables::child_factors_to_store(const settings::Json& stored_factors) const {
    return settings::child_factors_to_json(
        typed_child_factors(grids, settings::child_factors_from_json(stored_factors)));
}

// Covers only the ids in override_vars. Four readable fields are written as typed; a row with a
// number typed wrong keeps its stored entry; a row that is incomplete without such an error is
// left out. With 1, 2, 3, 4 stored and the 2 changed to "abc", the stored entry survives whole,
// including over other edits in that row.
settings::Json Tables::orbit_family_to_store(const settings::Json& stored_orbit) const {
    settings::Json out = settings::object_with_room(override_vars.size());
    for (const auto& [id, vars] : override_vars) {
        std::string key = settings::id_key(id);
        if (const auto values = row_override(vars)) {
            // Ids are unique: appended, not searched for among the entries before.
            settings::append_member(out, std::move(key), settings::orbit_entry_to_json(*values));
            // `key` has been moved from by now, so this path must not reach the lookup below.
            continue;
        }
        // Emptying a field that held a number counts as typed wrong; a field empty from the start
        // does not.
        const bool typed_wrong = std::any_of(vars.begin(), vars.end(), [](const auto& v) { return v->typed_wrong(); });
        if (const settings::Json* kept = typed_wrong ? settings::member(stored_orbit, key) : nullptr)
            settings::append_member(out, key, *kept);
    }
    return out;
}

// A table field is reported with its index in the row and no candidate; a grid cell with parent
// and candidate ids and index 0.
std::vector<Tables::WrongEntry> Tables::wrong_entries() const {
    std::vector<WrongEntry> out;
    for (const auto& [id, vars] : override_vars)
        for (std::size_t f = 0; f < vars.size(); ++f)
            if (vars[f]->typed_wrong()) out.push_back({id, std::nullopt, f, vars[f]->get()});
    for (const ChildGridPtr& grid : grids) {
        // Both slots are null after clear_vars until grid_of fills them.
        if (!grid) continue;
        for (std::size_t p = 0; p < grid->parents().size(); ++p)
            for (const auto& [c, cell] : grid->made(p))
                if (cell.typed_wrong()) out.push_back({grid->parents()[p].id, grid->candidates()[c].id, 0, cell.factor});
    }
    return out;
}

void Tables::restore_last_numbers() {
    for (const auto& [id, vars] : override_vars)
        for (const auto& var : vars)
            if (var->typed_wrong()) var->set(var->last_number_text());
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        for (const std::size_t i : grid->made_cells())
            if (const GridCell& cell = grid->cell(i); cell.typed_wrong())
                grid->set_factor(i, cell.reading.last_number_text(cell.factor));
    }
}

std::vector<OrbitTableRow> table_rows(Tables& tables, Categories categories, bool show_energy,
                                      const settings::Json& stored_orbit, std::string_view lang) {
    std::vector<OrbitTableRow> rows =
        orbit_table_rows(tables.loaded_current ? *tables.loaded_current : NO_TYPES, categories, show_energy,
                         stored_orbit, tables.preview_values ? *tables.preview_values : NO_PREVIEW, lang,
                         &tables.loaded_spawn_factors);
    // The returned rows and override_vars share their variables from here on.
    enter_row_vars(tables.override_vars, rows);
    return rows;
}

ChildGridPtr grid_of(Tables& tables, bool stars, std::string_view sort_by, const settings::Json& stored_child,
                     const settings::Json& stored_factors) {
    // A reference to the slot, stars at 0 and planets at 1, so the assignment replaces the grid
    // the collecting methods read.
    ChildGridPtr& grid = tables.grids[stars ? 0 : 1];
    grid = make_child_grid(tables.loaded_current ? *tables.loaded_current : NO_TYPES,
                           stars ? Categories(STAR_GRID) : Categories(PLANET_GRID), sort_by, stored_child,
                           stored_factors, &tables.loaded_children);
    return grid;
}

StoredTables stored_tables(const settings::Json& cfg) {
    return {settings::stored_family(cfg, settings::ORBIT_OVERRIDES),
            settings::stored_family(cfg, settings::CHILD_OVERRIDES),
            settings::stored_family(cfg, settings::CHILD_FACTORS)};
}

TablesShown fill_tables(Tables& tables, const StoredTables& stored, std::string_view star_sort,
                        std::string_view planet_sort, std::string_view lang) {
    // enter_row_vars only adds or replaces, so without this an id no longer shown would still be
    // collected.
    tables.clear_vars();
    TablesShown shown;
    // Stars are entered before planets, which sets the order in which overrides are collected and
    // stored.
    shown.stars = table_rows(tables, STAR_TABLE, true, stored.orbit, lang);
    shown.planets = table_rows(tables, PLANET_TABLE, false, stored.orbit, lang);
    shown.star_grid = grid_of(tables, true, sort_or_id(star_sort), stored.child, stored.child_factors);
    shown.planet_grid = grid_of(tables, false, sort_or_id(planet_sort), stored.child, stored.child_factors);
    return shown;
}

void load_types(Tables& tables, const std::filesystem::path& folder, const std::filesystem::path& output,
                engine::SourceCache* cache) {
    if (cache) {
        std::shared_ptr<const engine::SourceSet> set = engine::load_sources_shared(folder, output, *cache);
        // Points at `current` but shares ownership of the whole set, keeping it alive. If the
        // cache returns the same set, the address is equal too, and take_types can skip rebuilding
        // its lists.
        tables.take_types(std::shared_ptr<const SourceTypes>(set, &set->current));
        return;
    }
    engine::SourceSet sources = engine::load_sources(folder, output);
    // A new object on each call, so without a cache the lists are always rebuilt.
    tables.take_types(std::make_shared<const SourceTypes>(std::move(sources.current)));
}

// True when the tables or the grids are still unfilled and at least one stored family has entries.
// Unfilled tables collect nothing, so generating then would leave out the stored values. With
// filled tables, unfilled grids and one stored orbit entry the result is true; with both families
// empty it is false.
bool fill_before_generate(const Tables& tables, const settings::Json& stored_orbit, const settings::Json& stored_child) {
    const auto stores = [](const settings::Json& family) { return family.is_object() && !family.empty(); };
    return (!tables.tables_filled() || !tables.grids_filled()) && (stores(stored_orbit) || stores(stored_child));
}

}  // namespace inputs
