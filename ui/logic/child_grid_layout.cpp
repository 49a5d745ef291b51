/*
 * Computes the table's rows arithmetically from the counts of parents and candidates, so nothing
 * is stored and the functions agree as long as they get the same `per_row`.
 */
#include "ui/logic/child_grid_layout.h"

#include <algorithm>
#include <cassert>

namespace ui {

std::size_t candidate_rows(const ChildGrid& grid, std::size_t per_row) {
    // Zero counts as one to avoid dividing by zero. The division rounds up: 5 candidates at 2 per
    // row give 3 rows.
    per_row = std::max<std::size_t>(per_row, 1);
    return (grid.candidates().size() + per_row - 1) / per_row;
}

std::size_t grid_row_count(const ChildGrid& grid, std::size_t per_row) {
    return 1 + grid.parents().size() * (2 + candidate_rows(grid, per_row));
}

GridRow grid_row(const ChildGrid& grid, std::size_t row, std::size_t per_row) {
    assert(row < grid_row_count(grid, per_row));
    if (row == 0) return {};
    const std::size_t block = 2 + candidate_rows(grid, per_row);
    // With 3 candidate rows a block has 5 rows, so row 8 is parent 1, offset 2: its first
    // candidate row.
    const std::size_t parent = (row - 1) / block;
    const std::size_t offset = (row - 1) % block;
    if (offset == 0) return {GridRowKind::heading, parent, 0};
    if (offset == 1) return {GridRowKind::header, parent, 0};
    return {GridRowKind::candidates, parent, offset - 2};
}

long grid_candidate(const ChildGrid& grid, const GridRow& row, std::size_t slot, std::size_t per_row) {
    if (row.kind != GridRowKind::candidates || slot >= std::max<std::size_t>(per_row, 1)) return -1;
    const std::size_t candidate = slot * candidate_rows(grid, per_row) + row.line;
    return candidate < grid.candidates().size() ? static_cast<long>(candidate) : -1;
}

}  // namespace ui
