#include "project/value_watch.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace project {

template <class T>
void ValueWatch::watch(const std::shared_ptr<inputs::Var<T>>& var, Section section, std::size_t at) {
    if (!var) return;
    // A variable at two places, or more places than a place can name, cannot be told
    // apart: the document then looks at itself as a whole at every step.
    if (var->watched_by(this) || at >= (Place{1} << SECTION_SHIFT)) {
        exact_ = false;
        return;
    }
    var->watch(this, (Place{section} << SECTION_SHIFT) | static_cast<Place>(at));
}

void ValueWatch::stop() {
    for (const auto& var : vars_.fields) unwatch(var);
    for (const auto& row : vars_.rows)
        for (const auto& var : row) unwatch(var);
    for (const auto& grid : vars_.grids) grid->unwatch(this);
    for (const auto& var : vars_.visual) unwatch(var);
    vars_ = {};
    pending_.clear();
    following_ = false;
}

namespace {

// The variable at `i` of a list, or null past its end; compared by address only.
template <class List>
const void* var_at(const List& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
const void* row_var(const ValueWatch::Vars& v, std::size_t r, std::size_t f) {
    return r < v.rows.size() ? v.rows[r][f].get() : nullptr;
}

}  // namespace

void ValueWatch::follow(Vars vars) {
    // After a variable at two places the watches are not the places: start afresh.
    if (!exact_) stop();
    exact_ = true;
    pending_.clear();
    // A variable at the same place as before keeps its watch: an operation that made one
    // table anew costs that table, not every grid box.
    const Vars before = std::exchange(vars_, std::move(vars));
    const Vars& now = vars_;
    // First every variable that left its place, then every one that came to a place, so
    // that one that moved ends up watched at its new place.
    for (std::size_t i = 0; i < before.fields.size(); ++i)
        if (var_at(now.fields, i) != before.fields[i].get()) unwatch(before.fields[i]);
    for (std::size_t r = 0; r < before.rows.size(); ++r)
        for (std::size_t f = 0; f < 4; ++f)
            if (row_var(now, r, f) != before.rows[r][f].get()) unwatch(before.rows[r][f]);
    // A grid is watched as a whole: a few of them, each told its place anew.
    for (const auto& grid : before.grids) grid->unwatch(this);
    for (std::size_t v = 0; v < before.visual.size(); ++v)
        if (var_at(now.visual, v) != before.visual[v].get()) unwatch(before.visual[v]);

    for (std::size_t i = 0; i < now.fields.size(); ++i)
        if (var_at(before.fields, i) != now.fields[i].get()) watch(now.fields[i], fields, i);
    for (std::size_t r = 0; r < now.rows.size(); ++r)
        for (std::size_t f = 0; f < 4; ++f)
            if (row_var(before, r, f) != now.rows[r][f].get()) watch(now.rows[r][f], rows, r * 4 + f);
    std::size_t first_cell = 0;
    for (const auto& grid : now.grids) {
        const std::size_t end = first_cell + grid->size();
        if (grid->watched_by(this) || 2 * end > (Place{1} << SECTION_SHIFT))
            exact_ = false;
        else
            grid->watch(this, (Place{cells} << SECTION_SHIFT) | static_cast<Place>(2 * first_cell));
        first_cell = end;
    }
    for (std::size_t v = 0; v < now.visual.size(); ++v)
        if (var_at(before.visual, v) != now.visual[v].get()) watch(now.visual[v], visual, v);
    following_ = true;
}

std::pair<const inputs::ChildGrid*, std::size_t> ValueWatch::grid_cell(std::size_t cell) const {
    for (const auto& grid : vars_.grids) {
        if (cell < grid->size()) return {grid.get(), cell};
        cell -= grid->size();
    }
    throw std::out_of_range("grid cell");
}

UndoHistory::Patch ValueWatch::take_changes(DocumentSnapshot& s) {
    std::sort(pending_.begin(), pending_.end());
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    UndoHistory::Patch patch;
    for (const Place place : pending_) {
        const auto section = static_cast<Section>(place >> SECTION_SHIFT);
        const std::size_t at = place & ((Place{1} << SECTION_SHIFT) - 1);
        switch (section) {
        case fields: {
            const std::string& now = vars_.fields[at]->get();
            if (s.fields.at(at) == now) break;
            s.fields[at] = now;
            patch.fields.emplace_back(at, now);
            break;
        }
        case rows: {
            auto& row = s.rows.at(at / 4);
            const std::string& now = vars_.rows[at / 4][at % 4]->get();
            if (row.second[at % 4] == now) break;
            row.second[at % 4] = now;
            // The row's places come in order: one entry for all its fields.
            if (patch.rows.empty() || patch.rows.back().first != at / 4)
                patch.rows.emplace_back(at / 4, row);
            else
                patch.rows.back().second = row;
            break;
        }
        case cells: {
            // A cell's tick and factor are looked at together: the state lists the cells
            // that differ from what their candidate shows by itself.
            const std::size_t index = at / 2;
            if (!patch.cells.empty() && patch.cells.back().first == index) break;
            const auto [grid, local] = grid_cell(index);
            const inputs::GridCell& now = grid->cell(local);
            const inputs::GridCell& shown = grid->default_cell(local);
            auto it = std::lower_bound(s.cells.begin(), s.cells.end(), index,
                                       [](const DocumentSnapshot::Cell& c, std::size_t i) { return c.at < i; });
            const bool listed = it != s.cells.end() && it->at == index;
            if (now.ticked == shown.ticked && now.factor == shown.factor) {
                if (!listed) break;
                s.cells.erase(it);
                patch.cells.emplace_back(index, std::nullopt);
                break;
            }
            const std::size_t count = grid->candidates().size();
            DocumentSnapshot::Cell cell{index, grid->parents()[local / count].id, grid->candidates()[local % count].id,
                                        now.ticked, now.factor};
            if (listed && *it == cell) break;
            if (listed)
                *it = cell;
            else
                s.cells.insert(it, cell);
            patch.cells.emplace_back(index, std::move(cell));
            break;
        }
        case visual: {
            auto& value = s.visual.at(at);
            const std::string& now = vars_.visual[at]->get();
            if (value.second == now) break;
            value.second = now;
            patch.visual.emplace_back(at, value);
            break;
        }
        }
    }
    pending_.clear();
    return patch;
}

}  // namespace project
