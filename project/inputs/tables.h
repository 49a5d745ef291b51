#pragma once

#include "engine/overrides.h"
#include "project/inputs/child_selection.h"
#include "project/inputs/orbit_tables.h"
#include "project/inputs/preview_values.h"
#include "project/inputs/type_fields.h"
#include "settings/json.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inputs {

// The orbit tables and child grids of the stars and planets tabs without their
// widgets: the loaded types, the last preview, the variables of every row and the
// grids' tick boxes. The window draws them; the command line only collects them.
struct Tables {
    // Shared with the source cache's last set: a load of unchanged files copies nothing.
    std::shared_ptr<const SourceTypes> loaded_current;
    // The child lists of `loaded_current` and the spawn factors they give, read once
    // per loaded set: both tables and both grids read them at every load.
    ChildLists loaded_children;
    SpawnFactors loaded_spawn_factors;
    std::optional<PreviewValues> preview_values;
    OverrideVars override_vars;
    ChildGrids grids;

    // True once source types are loaded and hold at least one type.
    bool loaded() const { return loaded_current && !loaded_current->empty(); }
    bool tables_filled() const { return !override_vars.empty(); }
    bool grids_filled() const {
        return std::any_of(grids.begin(), grids.end(), [](const ChildGridPtr& g) { return g && !g->parents().empty(); });
    }
    // Forgets every row and tick box.
    void clear_vars();
    // `types` are the loaded types from now on; every row and tick box is forgotten.
    void take_types(std::shared_ptr<const SourceTypes> types);

    // The orbit family of every row whose four fields read.
    engine::OrbitOverrides collect_overrides() const;
    // The child family; empty while the grids are not filled.
    engine::ChildOverrides collect_child_overrides() const;
    // The stored form of the factors typed in the grids (cfg's `child_factors`), ticked
    // or not; a factor typed wrong keeps its entry in `stored_factors`.
    settings::Json child_factors_to_store(const settings::Json& stored_factors) const;

    // The orbit family an auto-save stores: the collected rows, and for a row with a
    // field typed wrong its entry in `stored_orbit`, so that a slip of the keyboard
    // never drops what was saved.
    settings::Json orbit_family_to_store(const settings::Json& stored_orbit) const;

    // Every table field and grid factor typed wrong (NumberReading::typed_wrong), tables
    // first, in the order of their rows and parents.
    struct WrongEntry {
        engine::Id id = 0;                // the row's type, or the grid's parent
        std::optional<engine::Id> child;  // the grid's candidate; none for a table field
        std::size_t field = 0;            // a table field's index in ORBIT_FIELD_HEADERS
        std::string text;
    };
    std::vector<WrongEntry> wrong_entries() const;
    // Gives every field and factor typed wrong back the last text of it that read as a number.
    void restore_last_numbers();
};

// One table's rows, each with fresh variables entered in `tables`: stored values from
// `stored_orbit` (cfg's `orbit_overrides`), the source texts elsewhere.
std::vector<OrbitTableRow> table_rows(Tables& tables, Categories categories, bool show_energy,
                                      const settings::Json& stored_orbit, std::string_view lang);

// The stars' or planets' grid in the sort order `sort_by` ("factor", or ascending id),
// made anew in `tables`; ticks from `stored_child` (cfg's `child_overrides`), typed
// factors from `stored_factors` (cfg's `child_factors`).
ChildGridPtr grid_of(Tables& tables, bool stars, std::string_view sort_by, const settings::Json& stored_child,
                     const settings::Json& stored_factors);

// What a load shows: both tables and both grids.
struct TablesShown {
    std::vector<OrbitTableRow> stars, planets;
    ChildGridPtr star_grid, planet_grid;
};

// The stored families the tables and grids start from.
struct StoredTables {
    settings::Json orbit, child, child_factors;
};
// The three of a configuration object; each an empty object when absent.
StoredTables stored_tables(const settings::Json& cfg);

// Both tables, then both grids, from the loaded types and the stored families; the
// rows and tick boxes shown before are forgotten. An empty sort order sorts by id.
TablesShown fill_tables(Tables& tables, const StoredTables& stored, std::string_view star_sort,
                        std::string_view planet_sort, std::string_view lang);

// Loads the source types of `folder`, never reading the output file `output`, and
// forgets every row and tick box. Throws engine::Error; `tables` is unchanged then.
// `sources` keeps what was parsed for the next load of the same files.
void load_types(Tables& tables, const std::filesystem::path& folder, const std::filesystem::path& output,
                engine::SourceCache* sources = nullptr);

// True when a generate run must fill the tables or grids first: one of them is not
// filled and the configuration stores orbit or child overrides, which only they
// bring to the build.
bool fill_before_generate(const Tables& tables, const settings::Json& stored_orbit, const settings::Json& stored_child);

}  // namespace inputs
