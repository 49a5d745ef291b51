/*
 * Builds the grids of parents and child candidates from the types' child lists and the stored
 * configuration, and reads them back into override maps. make_child_grid gathers the candidates,
 * makes one default cell for each and stores extra cells where a parent departs from them.
 * set_tick and set_factor later add or change such cells and tell the watcher. The collectors walk
 * the stored cells alone, which works because a default cell is unticked, not on the parent's own
 * list and not typed. A cell's place is its parent's position times the candidate count plus the
 * candidate's position, so the order of both is fixed once a grid exists.
 */
#include "project/inputs/child_selection.h"

#include "project/inputs/entry_number.h"
#include "settings/stored_families.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace inputs {
namespace {

namespace fields = engine::fields;

using OwnList = engine::OrderedMap<engine::Id, std::optional<double>>;

// Types of these categories are offered even when no parent lists them; a listed child becomes a
// candidate whatever its category.
constexpr std::array<std::string_view, 2> CHILD_CATEGORIES = {fields::PLANET, fields::ASTEROID};
// Factors closer than this count as unchanged.
constexpr double FACTOR_TOLERANCE = 1e-06;

std::string factor_text(const std::optional<double>& factor) {
    return factor ? engine::fixed_text(*factor, 4) : std::string(MISSING_TEXT);
}

// A parent can list an id that no type defines; it still gets a name, so its cell can be shown and
// unticked.
std::string candidate_name(const SourceTypes& current, engine::Id id) {
    const engine::Element* type = current.find(id);
    return type ? type_name(*type) : "Id " + engine::integer_text(id) + " (?)";
}

// Listed children first, in parent and entry order, then the unlisted planets and
// asteroids in source order.
std::vector<ChildCandidate> grid_candidates(const SourceTypes& current, const ChildLists& lists,
                                            const std::vector<engine::Id>& parents) {
    // `count` covers the readable factors only, so an entry that does not read leaves the mean
    // alone: 0.1, 0.3 and an unreadable one average 0.2.
    struct Sum {
        double total = 0.0;
        int count = 0;
    };
    std::vector<engine::Id> order;
    std::unordered_map<engine::Id, Sum> sums;
    // The lookup is dereferenced unchecked, so `lists` must hold an entry for each parent, if only
    // an empty one.
    for (const engine::Id parent : parents)
        for (const ChildEntry& entry : *lists.find(parent)) {
            // `fresh` is true at the first sighting of a child, so a child listed by several
            // parents enters `order` once but adds to the same sum.
            auto [it, fresh] = sums.try_emplace(entry.child);
            if (fresh) order.push_back(entry.child);
            if (entry.factor) {
                it->second.total += *entry.factor;
                ++it->second.count;
            }
        }
    // The category is tested first, so other types leave no sum behind; try_emplace then fails for
    // a child already listed, which keeps it from appearing twice.
    for (const auto& [id, type] : current)
        if (in_categories(type, CHILD_CATEGORIES) && sums.try_emplace(id).second) order.push_back(id);

    std::vector<ChildCandidate> out;
    out.reserve(order.size());
    for (const engine::Id id : order) {
        const Sum& s = sums[id];
        // Without a readable factor the average is 0.0 instead of a division by zero, and
        // make_child_grid takes that 0 as "no average known".
        out.push_back({id, candidate_name(current, id), s.count ? s.total / s.count : 0.0});
    }
    return out;
}

OwnList own_list(const std::vector<ChildEntry>& entries) {
    OwnList own;
    for (const ChildEntry& entry : entries) own.insert_or_assign(entry.child, entry.factor);
    return own;
}

}  // namespace

OwnList own_children(const engine::Element& parent) { return own_list(child_entries(parent)); }

std::string stored_factor_text(double factor) {
    // The text is kept if it reads back as exactly the same double, with no tolerance: 0.5 stays
    // "0.5000", while a factor needing more decimals takes the full form.
    const std::string fixed = engine::fixed_text(factor, 4);
    return read_entry_number(fixed) == factor ? fixed : engine::double_text(factor);
}

ChildGrid::ChildGrid(std::vector<ChildCandidate> candidates, std::vector<ChildGridParent> parents,
                     std::vector<GridCell> defaults, std::vector<std::vector<MadeCell>> made)
    : candidates_(std::move(candidates)),
      parents_(std::move(parents)),
      defaults_(std::move(defaults)),
      made_(std::move(made)) {
    // cell and own_cell index defaults_ by candidate without a check, so there must be one default
    // for each.
    assert(defaults_.size() == candidates_.size());
    // Parents that `made` does not reach get an empty list, so made_ can be indexed by any
    // parent's position.
    made_.resize(parents_.size());
    // The layout copies the ids of both axes, and as a shared object it can outlive the grid, as
    // in a document snapshot.
    auto layout = std::make_shared<GridLayout>();
    layout->parents.reserve(parents_.size());
    layout->candidates.reserve(candidates_.size());
    parent_at_.reserve(parents_.size());
    for (std::size_t p = 0; p < parents_.size(); ++p) {
        parent_at_.insert_or_assign(parents_[p].id, p);
        layout->parents.push_back(parents_[p].id);
    }
    candidate_at_.reserve(candidates_.size());
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        candidate_at_.insert_or_assign(candidates_[c].id, c);
        layout->candidates.push_back(candidates_[c].id);
    }
    layout_ = std::move(layout);
}

namespace {

// Compares a stored cell with a bare candidate position for the binary searches below, which need
// each parent's cells in ascending order.
bool before_candidate(const ChildGrid::MadeCell& made, std::uint32_t candidate) { return made.first < candidate; }

}  // namespace

const GridCell& ChildGrid::cell(std::size_t index) const {
    // Also guards the division below: without candidates size() is 0, so any index throws before
    // it could be divided by zero.
    if (index >= size()) throw std::out_of_range("grid cell");
    const std::size_t count = candidates_.size();
    // With 5 candidates, index 17 is parent 3 and candidate 2, since 17 = 3 * 5 + 2.
    const auto& made = made_.at(index / count);
    const auto candidate = static_cast<std::uint32_t>(index % count);
    const auto it = std::lower_bound(made.begin(), made.end(), candidate, before_candidate);
    return it != made.end() && it->first == candidate ? it->second : defaults_[candidate];
}

GridCell& ChildGrid::own_cell(std::size_t index) {
    if (index >= size()) throw std::out_of_range("grid cell");
    const std::size_t count = candidates_.size();
    auto& made = made_.at(index / count);
    const auto candidate = static_cast<std::uint32_t>(index % count);
    auto it = std::lower_bound(made.begin(), made.end(), candidate, before_candidate);
    // The new cell starts as a copy of the default and goes in at the place found, which keeps the
    // list sorted. The insertion may move that parent's other cells, so references to them must
    // not be held across this call.
    if (it == made.end() || it->first != candidate) it = made.insert(it, {candidate, defaults_[candidate]});
    return it->second;
}

std::vector<std::size_t> ChildGrid::made_cells() const {
    std::vector<std::size_t> out;
    for_each_made([&](std::size_t index, const GridCell&) { out.push_back(index); });
    return out;
}

std::optional<std::size_t> ChildGrid::find(engine::Id parent, engine::Id child) const {
    const std::size_t* p = parent_at_.find(parent);
    // The child is looked up only after the parent was found, so a null `c` stands for either one
    // missing.
    const std::size_t* c = p ? candidate_at_.find(child) : nullptr;
    if (!c) return std::nullopt;
    return cell_index(*p, *c);
}

void ChildGrid::set_tick(std::size_t cell, bool ticked) {
    own_cell(cell).ticked = ticked;
    // Told after the change, so a watcher that reads the cell finds the new value. Cell 17 reports
    // base + 34 for a tick and base + 35 for a factor.
    written(cell, false);
}

void ChildGrid::set_factor(std::size_t cell, std::string text) {
    GridCell& c = own_cell(cell);
    // Takes the old and the new text together, so it has to run before the text is moved into the
    // cell.
    c.reading.replace(c.factor, text);
    c.factor = std::move(text);
    written(cell, true);
}

ChildGridPtr make_child_grid(const SourceTypes& current, Categories parent_categories, std::string_view sort_by,
                             const settings::Json& stored_child, const settings::Json& stored_factors,
                             const ChildLists* lists) {
    // Stays empty when the caller lends its lists; the reference below then picks either one
    // without copying.
    const ChildLists read = lists ? ChildLists{} : child_lists(current);
    const ChildLists& all_lists = lists ? *lists : read;
    const std::vector<engine::Id> parent_ids = ids_in_categories(current, parent_categories);
    std::vector<ChildCandidate> candidates = grid_candidates(current, all_lists, parent_ids);
    // The stable sort lets candidates with equal averages, such as the unlisted ones at 0, keep
    // the order grid_candidates gave them.
    if (sort_by == "factor")
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.average > b.average; });
    else
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.id < b.id; });

    const engine::ChildOverrides stored = settings::child_family_from_json(stored_child);
    const engine::ChildOverrides typed = settings::child_factors_from_json(stored_factors);
    // A cell showing `factor` untyped; the collector sees the 4-decimal text. Lists
    // repeat a few factors many times: each is written and read back once.
    std::unordered_map<std::uint64_t, GridCell> shown_cells;
    // Kept apart from the map because a missing factor has no bit pattern to serve as key.
    std::optional<GridCell> shown_missing;
    // The returned reference points into the map or `shown_missing`; an unordered_map keeps its
    // elements in place when it grows, so a later call does not invalidate it.
    const auto shown_cell = [&](const std::optional<double>& factor) -> const GridCell& {
        const auto make = [&] {
            GridCell cell;
            cell.factor = factor_text(factor);
            // For a missing factor `shown` stays empty, and typed_child_factors then counts any
            // number entered there as typed.
            if (factor) cell.shown = read_entry_number(cell.factor);
            cell.reading = NumberReading(cell.shown);
            return cell;
        };
        if (!factor) {
            if (!shown_missing) shown_missing = make();
            return *shown_missing;
        }
        const auto [it, fresh] = shown_cells.try_emplace(std::bit_cast<std::uint64_t>(*factor));
        if (fresh) it->second = make();
        return it->second;
    };
    // A candidate a parent does not list shows the same for every parent: made once.
    std::vector<GridCell> defaults;
    defaults.reserve(candidates.size());
    // An average of 0 falls back to 0.05, be it that nobody lists the candidate, that no factor
    // reads or that the mean is 0.
    for (const ChildCandidate& c : candidates)
        defaults.push_back(shown_cell(c.average != 0.0 ? c.average : DEFAULT_CHILD_FACTOR));
    // Filled after the sort, since the positions it holds are those of the display order.
    std::unordered_map<engine::Id, std::uint32_t> candidate_at;
    for (std::size_t i = 0; i < candidates.size(); ++i) candidate_at.emplace(candidates[i].id, static_cast<std::uint32_t>(i));
    std::vector<ChildGridParent> parents;
    parents.reserve(parent_ids.size());
    std::vector<std::vector<ChildGrid::MadeCell>> made;
    made.reserve(parent_ids.size());
    // Where a candidate's cell stands among the cells of the parent being made.
    std::vector<std::uint32_t> made_at(candidates.size());
    // The candidates a parent has cells of its own for, by ascending candidate.
    std::vector<std::uint32_t> wanted;
    for (const engine::Id id : parent_ids) {
        const engine::Element& type = *current.find(id);
        parents.push_back({id, engine::integer_text(id) + "  " + type_name(type)});
        const std::vector<ChildEntry>& list = *all_lists.find(id);
        // Null means nothing is stored for this parent and its own list decides the ticks; an
        // entry, even an empty one, replaces the list's ticks.
        const engine::ChildFactors* stored_ticks = stored.find(id);
        const engine::ChildFactors* typed_factors = typed.find(id);
        // The parent's own list, the stored ticks and the typed factors over the
        // defaults: each cell is made once, in its place.
        wanted.clear();
        // at() finds each child, because grid_candidates made a candidate of everything these
        // parents list.
        for (const ChildEntry& entry : list) wanted.push_back(candidate_at.at(entry.child));
        // Stored ids that are no candidate are passed over here and again below, so a
        // configuration from other sources does not fail.
        if (stored_ticks)
            for (const auto& [child, factor] : *stored_ticks)
                if (const auto at = candidate_at.find(child); at != candidate_at.end()) wanted.push_back(at->second);
        if (typed_factors)
            for (const auto& [child, factor] : *typed_factors)
                if (const auto at = candidate_at.find(child); factor && at != candidate_at.end()) wanted.push_back(at->second);
        // One cell per candidate, ascending as ChildGrid needs it: a list of 4 and 1, a tick on 1
        // and a typed factor on 6 give 1, 4, 6.
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::vector<ChildGrid::MadeCell>& cells = made.emplace_back();
        cells.reserve(wanted.size());
        for (const std::uint32_t candidate : wanted) {
            // For candidates 1, 4 and 6 this notes the places 0, 1 and 2.
            made_at[candidate] = static_cast<std::uint32_t>(cells.size());
            cells.emplace_back(candidate, defaults[candidate]);
        }
        const auto cell_of = [&](std::uint32_t candidate) -> GridCell& { return cells[made_at[candidate]].second; };
        // A child the parent lists twice shows its later entry.
        for (const ChildEntry& entry : list) {
            GridCell& cell = cell_of(candidate_at.at(entry.child));
            // Replaces the whole cell, so the flags are set after it, and the stored ticks and
            // typed factors must follow this loop or they would be overwritten.
            cell = shown_cell(entry.factor);
            cell.ticked = stored_ticks == nullptr;
            cell.own = true;
            cell.own_factor = entry.factor;
        }
        // Only the tick is taken from a stored child; the factor stored with it is not read here.
        if (stored_ticks)
            for (const auto& [child, factor] : *stored_ticks)
                if (const auto at = candidate_at.find(child); at != candidate_at.end()) cell_of(at->second).ticked = true;
        if (typed_factors)
            for (const auto& [child, factor] : *typed_factors)
                if (const auto at = candidate_at.find(child); factor && at != candidate_at.end()) {
                    GridCell& cell = cell_of(at->second);
                    // `shown` keeps the untyped value, so typed_child_factors can still tell this
                    // factor from what the grid would show by itself.
                    cell.factor = stored_factor_text(*factor);
                    // The reading so far belonged to the text just replaced, so it starts afresh.
                    cell.reading = NumberReading();
                }
    }
    return std::make_shared<ChildGrid>(std::move(candidates), std::move(parents), std::move(defaults), std::move(made));
}

std::string candidate_label(const ChildGrid& grid, std::size_t parent, std::size_t candidate) {
    const ChildCandidate& c = grid.candidates()[candidate];
    return std::string(grid.cell(parent, candidate).own ? "*" : " ") + " " + engine::integer_text(c.id) + " " + c.name;
}

// Every collector reads only a grid's cells of their own: a cell as its candidate shows
// itself is neither ticked, nor on the parent's list, nor typed.
engine::ChildOverrides collect_child_overrides(const ChildGrids& grids) {
    engine::ChildOverrides out;
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        for (std::size_t p = 0; p < grid->parents().size(); ++p) {
            const auto& made = grid->made(p);
            const auto factor_of = [](const GridCell& cell) {
                // Own child with factor 0.2 and unreadable text: 0.2. Child the parent does not
                // list, same text: 0.05.
                const auto read = cell.number();
                return read ? read : cell.own ? cell.own_factor : std::optional<double>(DEFAULT_CHILD_FACTOR);
            };
            // The parent's own list against what is ticked: a child more or less, or
            // another factor. Most parents keep their list, and cost no list here.
            const bool changed = std::any_of(made.begin(), made.end(), [&](const ChildGrid::MadeCell& m) {
                const GridCell& cell = m.second;
                // Catches both an own child that was unticked and a ticked child the list lacks.
                if (cell.ticked != cell.own) return true;
                // Here the child is neither ticked nor on the list, so a factor typed for it alone
                // does not change the parent.
                if (!cell.ticked) return false;
                const std::optional<double> factor = factor_of(cell);
                // Against an own factor of 0.2, a text reading 0.2000005 is no change and 0.21 is
                // one. The first test also makes sure that both factors exist before they are
                // subtracted.
                return factor.has_value() != cell.own_factor.has_value() ||
                       (factor && std::abs(*factor - *cell.own_factor) > FACTOR_TOLERANCE);
            });
            // A parent left out differs from one with an empty map, which means that all its
            // children were unticked.
            if (!changed) continue;
            engine::ChildFactors ticked;
            for (const auto& [c, cell] : made)
                if (cell.ticked) ticked.insert_or_assign(grid->candidates()[c].id, factor_of(cell));
            out.insert_or_assign(grid->parents()[p].id, std::move(ticked));
        }
    }
    return out;
}

engine::ChildOverrides typed_child_factors(const ChildGrids& grids, const engine::ChildOverrides& stored) {
    engine::ChildOverrides out;
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        for (std::size_t p = 0; p < grid->parents().size(); ++p) {
            const engine::ChildFactors* stored_factors = stored.find(grid->parents()[p].id);
            engine::ChildFactors typed;
            for (const auto& [c, cell] : grid->made(p)) {
                const engine::Id child = grid->candidates()[c].id;
                // Tested before the number is read, so a slip in typing does not lose the factor
                // stored earlier; without a stored one the child is skipped.
                if (cell.typed_wrong()) {
                    const std::optional<double>* before = stored_factors ? stored_factors->find(child) : nullptr;
                    if (before && *before) typed.insert_or_assign(child, *before);
                    continue;
                }
                const auto factor = cell.number();
                if (!factor) continue;
                // With 0.05 shown, entering 0.08 records it, and entering 0.05 again drops it.
                if (!cell.shown || std::abs(*factor - *cell.shown) > FACTOR_TOLERANCE)
                    typed.insert_or_assign(child, factor);
            }
            if (!typed.empty()) out.insert_or_assign(grid->parents()[p].id, std::move(typed));
        }
    }
    return out;
}

engine::ChildOverrides ticked_children(const ChildGrids& grids) {
    engine::ChildOverrides out;
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        for (std::size_t p = 0; p < grid->parents().size(); ++p) {
            engine::ChildFactors ticked;
            for (const auto& [c, cell] : grid->made(p))
                if (cell.ticked) ticked.insert_or_assign(grid->candidates()[c].id, std::nullopt);
            // Stored even with nothing ticked: make_child_grid takes a missing parent as "use the
            // own list", so leaving it out would bring the ticks back.
            out.insert_or_assign(grid->parents()[p].id, std::move(ticked));
        }
    }
    return out;
}

UnusedChildFactors unused_child_factors(const ChildGrids& grids, const settings::Json& stored_factors) {
    // Grids that exist but have no parents count as not filled, just like null ones.
    const bool filled =
        std::any_of(grids.begin(), grids.end(), [](const ChildGridPtr& g) { return g && !g->parents().empty(); });
    UnusedChildFactors out;
    for (const auto& [parent, children] : settings::child_factors_from_json(stored_factors)) {
        const ChildGrid* grid = nullptr;
        for (const ChildGridPtr& g : grids)
            if (g && g->has_parent(parent)) grid = g.get();
        for (const auto& [child, factor] : children) {
            const std::optional<std::size_t> cell = grid ? grid->find(parent, child) : std::nullopt;
            UnusedChildFactors::Entries* why = nullptr;
            // The first matching reason wins, so a pair is reported at most once. The order also
            // matters for the last test, which may use `grid` and `cell` because the ones before
            // it ruled out null.
            if (!filled) why = &out.no_grid;
            else if (!grid) why = &out.unknown_parent;
            else if (!cell) why = &out.unknown_child;
            else if (!grid->cell(*cell).ticked) why = &out.not_ticked;
            // Still null for a ticked child, whose factor is in use and not reported.
            if (why) why->emplace_back(parent, child);
        }
    }
    return out;
}

}  // namespace inputs
