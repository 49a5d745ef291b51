#pragma once

#include "engine/fields.h"
#include "engine/overrides.h"
#include "project/inputs/entry_number.h"
#include "project/inputs/type_fields.h"
#include "project/inputs/var.h"
#include "settings/json.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inputs {

// The parent categories of the two grids.
inline constexpr std::array<std::string_view, 1> STAR_GRID = {engine::fields::STAR};
inline constexpr std::array<std::string_view, 1> PLANET_GRID = {engine::fields::PLANET};

// A factor shown and collected where no better one is known.
inline constexpr double DEFAULT_CHILD_FACTOR = 0.05;

// `child_check_vars` and `child_factor_vars`: parent id -> child id -> variable, for
// every box the grids show, parents in the order first entered.
using ChildCheckVars = engine::OrderedMap<engine::Id, engine::OrderedMap<engine::Id, BoolVarPtr>>;
using ChildFactorVars = engine::OrderedMap<engine::Id, engine::OrderedMap<engine::Id, NumberVarPtr>>;
// parent id -> child id -> the factor the grid shows by itself (nullopt: an own factor
// that does not read), to tell a typed factor from a shown one.
using ChildDefaultFactors = engine::OrderedMap<engine::Id, engine::OrderedMap<engine::Id, std::optional<double>>>;

struct ChildCandidate {
    engine::Id id = 0;
    std::string name;      // the type's Name, or "Id 12 (?)" for an id no type defines
    double average = 0.0;  // mean of the grid's parents' readable factors; 0 when unlisted
};

struct ChildGridParent {
    engine::Id id = 0;
    std::string heading;             // "7  Continental"
    std::vector<bool> own;           // per candidate: the parent's own list holds it
    std::vector<BoolVarPtr> ticks;   // per candidate
    std::vector<NumberVarPtr> factors; // per candidate
    std::vector<std::optional<double>> defaults; // per candidate: the factor shown without a typed one
};

// One grid: the same candidates, in display order, for every parent (ascending id).
struct ChildGrid {
    std::vector<ChildCandidate> candidates;
    std::vector<ChildGridParent> parents;
};

// The parent's own list: child id -> factor of its later entry (nullopt when that
// Factor does not read). Empty without ChildTypes.
engine::OrderedMap<engine::Id, std::optional<double>> own_children(const engine::Element& parent);

// The grid for `parent_categories` with fresh variables: candidates sorted by
// descending average (stable) for "factor", by ascending id otherwise; ticks from
// `stored_child` (cfg's `child_overrides`) where it holds the parent, else from the
// own list; factors as 4-decimal text of the own factor, else the candidate's
// non-zero average, else 0.05 ("?" for an own factor that does not read), or the
// factor `stored_factors` (cfg's `child_factors`) holds for the parent and child.
ChildGrid make_child_grid(const SourceTypes& current, Categories parent_categories, std::string_view sort_by,
                          const settings::Json& stored_child, const settings::Json& stored_factors);

// A stored factor as the grid shows it: 4 decimals when they hold it exactly, else in
// full, so that a typed 0.00425 comes back unchanged.
std::string stored_factor_text(double factor);

// "* 12 Rocky": "*" when the parent's own list holds the candidate, else a blank.
std::string candidate_label(const ChildGrid& grid, std::size_t parent, std::size_t candidate);

// Enters the grid's variables and shown factors, replacing those of the same parent and child.
void enter_child_vars(const ChildGrid& grid, ChildCheckVars& check_vars, ChildFactorVars& factor_vars,
                      ChildDefaultFactors& defaults);

// The child family: each parent whose ticked set differs from its own list, or whose
// read factors differ from the own ones by more than 1e-06, with all its ticked
// children (nothing ticked: an empty map). A factor that does not read falls back
// to the own factor (nullopt when that does not read either, keeping the source's),
// or 0.05 for a child the own list lacks.
engine::ChildOverrides collect_child_overrides(const ChildCheckVars& check_vars, const ChildFactorVars& factor_vars,
                                               const SourceTypes& current);

// The factors typed in the grids, kept across a restart: for every parent and child,
// ticked or not, the factor that reads and differs from what the grid shows by itself
// by more than 1e-06, so that a factor typed for a child that is then unticked comes
// back when it is ticked again. A factor typed wrong keeps what `stored` (the factors
// stored before) holds for it.
engine::ChildOverrides typed_child_factors(const ChildFactorVars& factor_vars, const ChildDefaultFactors& defaults,
                                           const engine::ChildOverrides& stored = {});

// Every parent's ticked children, factors absent (for the profile's stored form).
engine::ChildOverrides ticked_children(const ChildCheckVars& check_vars);

// Stored typed spawn factors (cfg's `child_factors`) that the grids with the tick
// boxes `checks` do not use (none: the grids are not filled), as parent and child, by why.
struct UnusedChildFactors {
    using Entries = std::vector<std::pair<engine::Id, engine::Id>>;
    Entries no_grid;         // the grids are not filled
    Entries unknown_parent;  // no parent of either grid: no star or planet of the loaded types
    Entries unknown_child;   // no candidate of the parent's grid
    Entries not_ticked;
};
UnusedChildFactors unused_child_factors(const ChildCheckVars& checks, const settings::Json& stored_factors);

}  // namespace inputs
