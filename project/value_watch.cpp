#include "project/value_watch.h"

#include <algorithm>
#include <stdexcept>

namespace project {

template <class T>
void ValueWatch::watch(const std::shared_ptr<inputs::Var<T>>& var, Section section, std::size_t at) {
    if (!var) return;
    if (at >= (Place{1} << SECTION_SHIFT)) throw std::length_error("too many values to watch");
    var->watch(this, (Place{section} << SECTION_SHIFT) | static_cast<Place>(at));
}

void ValueWatch::stop() {
    for (const auto& var : vars_.fields) unwatch(var);
    for (const auto& row : vars_.rows)
        for (const auto& var : row) unwatch(var);
    for (const auto& [tick, factor] : vars_.cells) {
        unwatch(tick);
        unwatch(factor);
    }
    for (const auto& var : vars_.visual) unwatch(var);
    vars_ = {};
    pending_.clear();
    following_ = false;
}

void ValueWatch::follow(Vars vars) {
    if (follows(vars)) {
        pending_.clear();
        return;
    }
    stop();
    vars_ = std::move(vars);
    for (std::size_t i = 0; i < vars_.fields.size(); ++i) watch(vars_.fields[i], fields, i);
    for (std::size_t r = 0; r < vars_.rows.size(); ++r)
        for (std::size_t f = 0; f < 4; ++f) watch(vars_.rows[r][f], rows, r * 4 + f);
    for (std::size_t c = 0; c < vars_.cells.size(); ++c) {
        watch(vars_.cells[c].first, cells, c * 2);
        watch(vars_.cells[c].second, cells, c * 2 + 1);
    }
    for (std::size_t v = 0; v < vars_.visual.size(); ++v) watch(vars_.visual[v], visual, v);
    following_ = true;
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
            auto& cell = s.cells.at(at / 2);
            const auto& [tick, factor] = vars_.cells[at / 2];
            if (at % 2 == 0) {
                if (cell.ticked == tick->get()) break;
                cell.ticked = tick->get();
            } else {
                if (cell.factor == factor->get()) break;
                cell.factor = factor->get();
            }
            if (patch.cells.empty() || patch.cells.back().first != at / 2)
                patch.cells.emplace_back(at / 2, cell);
            else
                patch.cells.back().second = cell;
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
