#pragma once

#include "inputs/child_selection.h"
#include "ui/logic/input_names.h"

#include <cstddef>

namespace ui {

// The grid as the rows of a flat table, so a view draws only what is visible: the
// legend, then per parent a heading, a header row and its candidates two to a row.
// Columns 0 and 2 hold a candidate's tick and label, 1 and 3 its factor entry.
enum class GridRowKind { legend, heading, header, candidates };

struct GridRow {
    GridRowKind kind = GridRowKind::legend;
    std::size_t parent = 0;           // heading, header and candidate rows
    std::size_t first_candidate = 0;  // candidate rows: the pair's first
    std::size_t candidate_count = 0;  // candidate rows: 2, or 1 for a last odd one
};

// The number of rows: 1 for the legend alone (no parents).
std::size_t grid_row_count(const ChildGrid& grid);

// Row `row` (below grid_row_count) in constant time.
GridRow grid_row(const ChildGrid& grid, std::size_t row);

}  // namespace ui
