#pragma once

#include "engine/fields.h"
#include "engine/overrides.h"
#include "project/inputs/entry_number.h"
#include "project/inputs/grid_layout.h"
#include "project/inputs/type_fields.h"
#include "project/inputs/var.h"
#include "settings/json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inputs {

// The parent categories of the two grids.
inline constexpr std::array<std::string_view, 1> STAR_GRID = {engine::fields::STAR};
inline constexpr std::array<std::string_view, 1> PLANET_GRID = {engine::fields::PLANET};

// A factor shown and collected where no better one is known.
inline constexpr double DEFAULT_CHILD_FACTOR = 0.05;

struct ChildCandidate {
    engine::Id id = 0;
    std::string name;      // the type's Name, or "Id 12 (?)" for an id no type defines
    double average = 0.0;  // mean of the grid's parents' readable factors; 0 when unlisted
};

struct ChildGridParent {
    engine::Id id = 0;
    std::string heading;  // "7  Continental"
};

// One tick box of a grid and its factor entry, as plain values: a grid of a few hundred
// parents times a few hundred candidates holds them in one block.
struct GridCell {
    bool ticked = false;
    bool own = false;                  // the parent's own list holds the candidate
    std::optional<double> own_factor;  // its factor there (nullopt: it does not read)
    std::optional<double> shown;       // what the factor shown without a typed one reads as
    std::string factor;                // the factor entry's text
    NumberReading reading;             // what `factor` reads as

    std::optional<double> number() const { return reading.number(factor); }
    bool typed_wrong() const { return reading.typed_wrong(factor); }
};

// One grid: the same candidates, in display order, for every parent (ascending id), and
// a cell for each parent and candidate. Most cells are as their candidate shows itself
// to a parent that does not list it, so a grid holds one such cell per candidate and
// makes a cell of its own only where a parent lists the candidate, a stored tick or
// factor says otherwise, or a view set it: a grid of a thousand parents costs what
// differs, not parents times candidates. Its views set cells through it, which tells
// the one watcher (the document's history) the place of each write.
class ChildGrid {
public:
    // A cell of its own at `candidate` of a parent.
    using MadeCell = std::pair<std::uint32_t, GridCell>;
    ChildGrid() = default;
    // `defaults`: the cell of each candidate; `made`: for each parent, its own cells by
    // ascending candidate.
    ChildGrid(std::vector<ChildCandidate> candidates, std::vector<ChildGridParent> parents,
              std::vector<GridCell> defaults, std::vector<std::vector<MadeCell>> made);
    ChildGrid(const ChildGrid&) = delete;
    ChildGrid& operator=(const ChildGrid&) = delete;

    const std::vector<ChildCandidate>& candidates() const { return candidates_; }
    const std::vector<ChildGridParent>& parents() const { return parents_; }
    const GridLayoutPtr& layout() const { return layout_; }
    // Parents times candidates: the places of the cells, parent by parent, each parent's
    // in candidate order.
    std::size_t size() const { return parents_.size() * candidates_.size(); }
    std::size_t cell_index(std::size_t parent, std::size_t candidate) const {
        return parent * candidates_.size() + candidate;
    }
    // A cell is read, not kept: a write to the grid may move the cells of its parent.
    const GridCell& cell(std::size_t index) const;
    const GridCell& cell(std::size_t parent, std::size_t candidate) const {
        return cell(cell_index(parent, candidate));
    }
    // The cell at `index` as its candidate shows itself, whatever it holds now.
    const GridCell& default_cell(std::size_t index) const { return defaults_.at(index % candidates_.size()); }
    // The places of the cells of their own, ascending; every other cell is its default.
    std::vector<std::size_t> made_cells() const;
    // A parent's cells of their own, by ascending candidate.
    const std::vector<MadeCell>& made(std::size_t parent) const { return made_.at(parent); }
    // Calls `f(index, cell)` for each cell of its own, by ascending place.
    template <class F>
    void for_each_made(F&& f) const {
        for (std::size_t p = 0; p < made_.size(); ++p)
            for (const auto& [candidate, cell] : made_[p]) f(cell_index(p, candidate), cell);
    }
    bool has_parent(engine::Id parent) const { return parent_at_.contains(parent); }
    // The index of the cell of a parent and child id, or nullopt when the grid has none.
    std::optional<std::size_t> find(engine::Id parent, engine::Id child) const;

    // Every write tells the watcher, also one that changes nothing.
    void set_tick(std::size_t cell, bool ticked);
    void set_factor(std::size_t cell, std::string text);
    // `w` is told `base + 2 * cell` for a tick and one more for a factor from now on.
    void watch(VarWatcher* w, std::uint32_t base) {
        watcher_ = w;
        base_ = base;
    }
    void unwatch(const VarWatcher* w) {
        if (watcher_ == w) watcher_ = nullptr;
    }
    bool watched_by(const VarWatcher* w) const { return watcher_ == w; }

private:
    void written(std::size_t cell, bool factor) {
        if (watcher_) watcher_->written(base_ + static_cast<std::uint32_t>(2 * cell + (factor ? 1 : 0)));
    }
    // The cell of its own at `index`, made from the default when there is none yet.
    GridCell& own_cell(std::size_t index);
    std::vector<ChildCandidate> candidates_;
    std::vector<ChildGridParent> parents_;
    GridLayoutPtr layout_;
    std::vector<GridCell> defaults_;
    // Per parent, its cells of their own by ascending candidate. Few per parent: a
    // search finds one, and an insertion moves only that parent's.
    std::vector<std::vector<MadeCell>> made_;
    engine::OrderedMap<engine::Id, std::size_t> parent_at_, candidate_at_;
    VarWatcher* watcher_ = nullptr;
    std::uint32_t base_ = 0;
};

using ChildGridPtr = std::shared_ptr<ChildGrid>;
// The grids of the stars and planets tabs, in that order; null while not filled.
using ChildGrids = std::array<ChildGridPtr, 2>;

// The parent's own list: child id -> factor of its later entry (nullopt when that
// Factor does not read). Empty without ChildTypes.
engine::OrderedMap<engine::Id, std::optional<double>> own_children(const engine::Element& parent);

// The grid for `parent_categories`: candidates sorted by descending average (stable)
// for "factor", by ascending id otherwise; ticks from `stored_child` (cfg's
// `child_overrides`) where it holds the parent, else from the own list; factors as
// 4-decimal text of the own factor, else the candidate's non-zero average, else 0.05
// ("?" for an own factor that does not read), or the factor `stored_factors` (cfg's
// `child_factors`) holds for the parent and child. `lists` are the types' child lists
// when already read.
ChildGridPtr make_child_grid(const SourceTypes& current, Categories parent_categories, std::string_view sort_by,
                             const settings::Json& stored_child, const settings::Json& stored_factors,
                             const ChildLists* lists = nullptr);

// A stored factor as the grid shows it: 4 decimals when they hold it exactly, else in
// full, so that a typed 0.00425 comes back unchanged.
std::string stored_factor_text(double factor);

// "* 12 Rocky": "*" when the parent's own list holds the candidate, else a blank.
std::string candidate_label(const ChildGrid& grid, std::size_t parent, std::size_t candidate);

// The child family: each parent whose ticked set differs from its own list, or whose
// read factors differ from the own ones by more than 1e-06, with all its ticked
// children (nothing ticked: an empty map). A factor that does not read falls back
// to the own factor (nullopt when that does not read either, keeping the source's),
// or 0.05 for a child the own list lacks.
engine::ChildOverrides collect_child_overrides(const ChildGrids& grids);

// The factors typed in the grids, kept across a restart: for every parent and child,
// ticked or not, the factor that reads and differs from what the grid shows by itself
// by more than 1e-06, so that a factor typed for a child that is then unticked comes
// back when it is ticked again. A factor typed wrong keeps what `stored` (the factors
// stored before) holds for it.
engine::ChildOverrides typed_child_factors(const ChildGrids& grids, const engine::ChildOverrides& stored = {});

// Every parent's ticked children, factors absent (for the profile's stored form).
engine::ChildOverrides ticked_children(const ChildGrids& grids);

// Stored typed spawn factors (cfg's `child_factors`) that `grids` do not use (none
// filled: the grids are not filled), as parent and child, by why.
struct UnusedChildFactors {
    using Entries = std::vector<std::pair<engine::Id, engine::Id>>;
    Entries no_grid;         // the grids are not filled
    Entries unknown_parent;  // no parent of either grid: no star or planet of the loaded types
    Entries unknown_child;   // no candidate of the parent's grid
    Entries not_ticked;
};
UnusedChildFactors unused_child_factors(const ChildGrids& grids, const settings::Json& stored_factors);

}  // namespace inputs
