#pragma once

#include "engine/core_types.h"
#include "project/inputs/grid_layout.h"
#include "project/inputs/preview_values.h"
#include "settings/json.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace project {

// The plain values of everything an undo step brings back: the in-memory
// configuration, the fields, every table row, grid box and visual input. The language
// is left out: it is how the window speaks, and switching it is no edit.
struct DocumentSnapshot {
    struct Cell {
        std::size_t at = 0;  // its place among the cells of all grids, one grid's after the other's
        engine::Id parent = 0, child = 0;
        bool ticked = false;
        std::string factor;
        bool operator==(const Cell&) const = default;
    };
    settings::Json cfg;
    // folder, output, the seven factors, star criterion, min, max, moon suffix; nullopt
    // for a field whose tab has not been built yet
    std::vector<std::optional<std::string>> fields;
    std::vector<std::pair<engine::Id, std::array<std::string, 4>>> rows;
    // The grids filled, in order, and their cells that differ from what their candidate
    // shows by itself, by ascending place: every other cell is as its candidate shows it,
    // so a state costs what the user changed, not parents times candidates.
    std::vector<inputs::GridLayoutPtr> grids;
    std::vector<Cell> cells;
    std::vector<std::pair<std::string, std::string>> visual;  // "id/tag/channel" -> text
    // The ids whose resource rows the editor held, so that a row added since is taken
    // away again and one taken away comes back; an id shown later is left alone.
    std::vector<engine::Id> resource_ids;
    // What the window shows beside the values, brought back with them but no step of
    // its own: the star rows a distribution marked, its status line, the last preview.
    struct View {
        std::vector<engine::Id> marked_stars;
        std::string star_status;
        std::shared_ptr<const inputs::PreviewValues> preview;
        bool operator==(const View&) const = default;
    };
    View view;
    // The values alone: a state differs from another only by what the user can edit.
    bool operator==(const DocumentSnapshot& o) const {
        return cfg == o.cfg && fields == o.fields && rows == o.rows &&
               inputs::same_layouts(grids, o.grids) && cells == o.cells && visual == o.visual;
    }
};

}  // namespace project
