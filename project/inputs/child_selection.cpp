#include "project/inputs/child_selection.h"

#include "project/inputs/entry_number.h"
#include "settings/stored_families.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace inputs {
namespace {

namespace fields = engine::fields;

using OwnList = engine::OrderedMap<engine::Id, std::optional<double>>;

constexpr std::array<std::string_view, 2> CHILD_CATEGORIES = {fields::PLANET, fields::ASTEROID};
// Factors closer than this count as unchanged.
constexpr double FACTOR_TOLERANCE = 1e-06;

std::string factor_text(const std::optional<double>& factor) {
    return factor ? engine::fixed_text(*factor, 4) : std::string(MISSING_TEXT);
}

std::string candidate_name(const SourceTypes& current, engine::Id id) {
    const engine::Element* type = current.find(id);
    return type ? type_name(*type) : "Id " + engine::integer_text(id) + " (?)";
}

// Listed children first, in parent and entry order, then the unlisted planets and
// asteroids in source order.
std::vector<ChildCandidate> grid_candidates(const SourceTypes& current, const ChildLists& lists,
                                            const std::vector<engine::Id>& parents) {
    struct Sum {
        double total = 0.0;
        int count = 0;
    };
    std::vector<engine::Id> order;
    std::unordered_map<engine::Id, Sum> sums;
    for (const engine::Id parent : parents)
        for (const ChildEntry& entry : *lists.find(parent)) {
            auto [it, fresh] = sums.try_emplace(entry.child);
            if (fresh) order.push_back(entry.child);
            if (entry.factor) {
                it->second.total += *entry.factor;
                ++it->second.count;
            }
        }
    for (const auto& [id, type] : current)
        if (in_categories(type, CHILD_CATEGORIES) && sums.try_emplace(id).second) order.push_back(id);

    std::vector<ChildCandidate> out;
    out.reserve(order.size());
    for (const engine::Id id : order) {
        const Sum& s = sums[id];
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
    const std::string fixed = engine::fixed_text(factor, 4);
    return read_entry_number(fixed) == factor ? fixed : engine::double_text(factor);
}

ChildGrid::ChildGrid(std::vector<ChildCandidate> candidates, std::vector<ChildGridParent> parents,
                     std::vector<GridCell> cells)
    : candidates_(std::move(candidates)), parents_(std::move(parents)), cells_(std::move(cells)) {
    assert(cells_.size() == candidates_.size() * parents_.size());
    parent_at_.reserve(parents_.size());
    for (std::size_t p = 0; p < parents_.size(); ++p) parent_at_.insert_or_assign(parents_[p].id, p);
    candidate_at_.reserve(candidates_.size());
    for (std::size_t c = 0; c < candidates_.size(); ++c) candidate_at_.insert_or_assign(candidates_[c].id, c);
}

std::optional<std::size_t> ChildGrid::find(engine::Id parent, engine::Id child) const {
    const std::size_t* p = parent_at_.find(parent);
    const std::size_t* c = p ? candidate_at_.find(child) : nullptr;
    if (!c) return std::nullopt;
    return cell_index(*p, *c);
}

void ChildGrid::set_tick(std::size_t cell, bool ticked) {
    cells_.at(cell).ticked = ticked;
    written(cell, false);
}

void ChildGrid::set_factor(std::size_t cell, std::string text) {
    GridCell& c = cells_.at(cell);
    c.reading.replace(c.factor, text);
    c.factor = std::move(text);
    written(cell, true);
}

ChildGridPtr make_child_grid(const SourceTypes& current, Categories parent_categories, std::string_view sort_by,
                             const settings::Json& stored_child, const settings::Json& stored_factors,
                             const ChildLists* lists) {
    const ChildLists read = lists ? ChildLists{} : child_lists(current);
    const ChildLists& all_lists = lists ? *lists : read;
    const std::vector<engine::Id> parent_ids = ids_in_categories(current, parent_categories);
    std::vector<ChildCandidate> candidates = grid_candidates(current, all_lists, parent_ids);
    if (sort_by == "factor")
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.average > b.average; });
    else
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.id < b.id; });

    const engine::ChildOverrides stored = settings::child_family_from_json(stored_child);
    const engine::ChildOverrides typed = settings::child_factors_from_json(stored_factors);
    // What an entry shows and reads as when left alone, for a factor shown.
    struct Shown {
        std::string text;
        std::optional<double> read;
    };
    const auto shown_of = [](const std::optional<double>& factor) {
        Shown out{factor_text(factor), std::nullopt};
        // The collector sees the 4-decimal text.
        if (factor) out.read = read_entry_number(out.text);
        return out;
    };
    // A candidate a parent does not list shows the same for every parent: made once.
    std::vector<Shown> by_average;
    by_average.reserve(candidates.size());
    for (const ChildCandidate& c : candidates)
        by_average.push_back(shown_of(c.average != 0.0 ? c.average : DEFAULT_CHILD_FACTOR));
    std::unordered_map<engine::Id, std::size_t> candidate_at;
    for (std::size_t i = 0; i < candidates.size(); ++i) candidate_at.emplace(candidates[i].id, i);
    std::vector<ChildGridParent> parents;
    parents.reserve(parent_ids.size());
    std::vector<GridCell> cells;
    cells.reserve(parent_ids.size() * candidates.size());
    for (const engine::Id id : parent_ids) {
        const engine::Element& type = *current.find(id);
        parents.push_back({id, engine::integer_text(id) + "  " + type_name(type)});
        // Every cell as a candidate the parent does not list shows it, then the parent's
        // own list, the stored ticks and the typed factors over them.
        const std::size_t first = cells.size();
        const auto cell_of = [&](std::size_t candidate) -> GridCell& { return cells[first + candidate]; };
        for (const Shown& shown : by_average)
            cells.push_back({false, false, std::nullopt, shown.read, shown.text, NumberReading(shown.read)});
        const engine::ChildFactors* stored_ticks = stored.find(id);
        for (const auto& [child, factor] : own_list(*all_lists.find(id))) {
            GridCell& cell = cell_of(candidate_at.at(child));
            Shown shown = shown_of(factor);
            cell.ticked = stored_ticks == nullptr;
            cell.own = true;
            cell.own_factor = factor;
            cell.shown = shown.read;
            cell.factor = std::move(shown.text);
            cell.reading = NumberReading(shown.read);
        }
        if (stored_ticks)
            for (const auto& [child, factor] : *stored_ticks)
                if (const auto at = candidate_at.find(child); at != candidate_at.end()) cell_of(at->second).ticked = true;
        if (const engine::ChildFactors* typed_factors = typed.find(id))
            for (const auto& [child, factor] : *typed_factors)
                if (const auto at = candidate_at.find(child); factor && at != candidate_at.end()) {
                    cell_of(at->second).factor = stored_factor_text(*factor);
                    cell_of(at->second).reading = NumberReading();
                }
    }
    return std::make_shared<ChildGrid>(std::move(candidates), std::move(parents), std::move(cells));
}

std::string candidate_label(const ChildGrid& grid, std::size_t parent, std::size_t candidate) {
    const ChildCandidate& c = grid.candidates()[candidate];
    return std::string(grid.cell(parent, candidate).own ? "*" : " ") + " " + engine::integer_text(c.id) + " " + c.name;
}

engine::ChildOverrides collect_child_overrides(const ChildGrids& grids) {
    engine::ChildOverrides out;
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        const std::size_t count = grid->candidates().size();
        for (std::size_t p = 0; p < grid->parents().size(); ++p) {
            engine::ChildFactors ticked;
            bool changed = false;
            for (std::size_t c = 0; c < count; ++c) {
                const GridCell& cell = grid->cell(p, c);
                // The parent's own list against what is ticked: a child more or less.
                if (cell.ticked != cell.own) changed = true;
                if (!cell.ticked) continue;
                const auto read = cell.number();
                const std::optional<double> factor = read ? read : cell.own ? cell.own_factor : DEFAULT_CHILD_FACTOR;
                changed = changed || factor.has_value() != cell.own_factor.has_value() ||
                          (factor && std::abs(*factor - *cell.own_factor) > FACTOR_TOLERANCE);
                ticked.insert_or_assign(grid->candidates()[c].id, factor);
            }
            if (changed) out.insert_or_assign(grid->parents()[p].id, std::move(ticked));
        }
    }
    return out;
}

engine::ChildOverrides typed_child_factors(const ChildGrids& grids, const engine::ChildOverrides& stored) {
    engine::ChildOverrides out;
    for (const ChildGridPtr& grid : grids) {
        if (!grid) continue;
        const std::size_t count = grid->candidates().size();
        for (std::size_t p = 0; p < grid->parents().size(); ++p) {
            const engine::ChildFactors* stored_factors = stored.find(grid->parents()[p].id);
            engine::ChildFactors typed;
            for (std::size_t c = 0; c < count; ++c) {
                const GridCell& cell = grid->cell(p, c);
                const engine::Id child = grid->candidates()[c].id;
                if (cell.typed_wrong()) {
                    const std::optional<double>* before = stored_factors ? stored_factors->find(child) : nullptr;
                    if (before && *before) typed.insert_or_assign(child, *before);
                    continue;
                }
                const auto factor = cell.number();
                if (!factor) continue;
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
            for (std::size_t c = 0; c < grid->candidates().size(); ++c)
                if (grid->cell(p, c).ticked) ticked.insert_or_assign(grid->candidates()[c].id, std::nullopt);
            out.insert_or_assign(grid->parents()[p].id, std::move(ticked));
        }
    }
    return out;
}

UnusedChildFactors unused_child_factors(const ChildGrids& grids, const settings::Json& stored_factors) {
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
            if (!filled) why = &out.no_grid;
            else if (!grid) why = &out.unknown_parent;
            else if (!cell) why = &out.unknown_child;
            else if (!grid->cells()[*cell].ticked) why = &out.not_ticked;
            if (why) why->emplace_back(parent, child);
        }
    }
    return out;
}

}  // namespace inputs
