#pragma once

#include "project/inputs/child_selection.h"
#include "ui/logic/input_names.h"

#include <cstddef>

namespace ui {

// The grid as the rows of a flat table, so a view draws only what is visible: the
// legend, then per parent a heading, a header row and its candidates, `per_row` to a
// row. Candidates run down the columns (the first column holds the first rows' worth),
// so a sorted order reads down a column. Column 2k holds a candidate's tick and label,
// column 2k + 1 its factor entry.
enum class GridRowKind { legend, heading, header, candidates };

struct GridRow {
    GridRowKind kind = GridRowKind::legend;
    std::size_t parent = 0;  // heading, header and candidate rows
    std::size_t line = 0;    // candidate rows: the row's place among its parent's candidate rows
};

// The candidate rows of each parent block.
std::size_t candidate_rows(const ChildGrid& grid, std::size_t per_row);

// The number of rows: 1 for the legend alone (no parents).
std::size_t grid_row_count(const ChildGrid& grid, std::size_t per_row = 2);

// Row `row` (below grid_row_count) in constant time.
GridRow grid_row(const ChildGrid& grid, std::size_t row, std::size_t per_row = 2);

// The candidate in slot `slot` (0 .. per_row - 1) of a candidate row, or -1 where the
// last column runs out.
long grid_candidate(const ChildGrid& grid, const GridRow& row, std::size_t slot, std::size_t per_row = 2);

}  // namespace ui
