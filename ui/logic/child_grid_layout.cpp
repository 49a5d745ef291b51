#include "ui/logic/child_grid_layout.h"

#include <algorithm>
#include <cassert>

namespace ui {
namespace {

std::size_t candidate_rows(const ChildGrid& grid) { return (grid.candidates.size() + 1) / 2; }

}  // namespace

std::size_t grid_row_count(const ChildGrid& grid) {
    return 1 + grid.parents.size() * (2 + candidate_rows(grid));
}

GridRow grid_row(const ChildGrid& grid, std::size_t row) {
    assert(row < grid_row_count(grid));
    if (row == 0) return {};
    const std::size_t block = 2 + candidate_rows(grid);
    const std::size_t parent = (row - 1) / block;
    const std::size_t offset = (row - 1) % block;
    if (offset == 0) return {GridRowKind::heading, parent, 0, 0};
    if (offset == 1) return {GridRowKind::header, parent, 0, 0};
    const std::size_t first = (offset - 2) * 2;
    return {GridRowKind::candidates, parent, first, std::min<std::size_t>(2, grid.candidates.size() - first)};
}

}  // namespace ui
