#pragma once

#include "project/inputs/preview_values.h"
#include "project/inputs/type_fields.h"
#include "ui/logic/input_names.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// What a chart shows of each type: its orbit range or its diameter range.
enum class ChartQuantity { orbit, diameter };

// Decides a row's colour after a preview.
enum class ChartKind { star, planet, asteroid };

// A range as read, `lo` above `hi` where the values run downward.
struct ChartBand {
    double lo = 0;
    double hi = 0;
};

// A row's two bands for one quantity; each is absent where a bound is missing or does not read.
struct ChartBands {
    std::optional<ChartBand> source;   // drawn grey
    std::optional<ChartBand> preview;  // drawn in colour
};

// One row of a chart: a type with its bands for both quantities, so that switching
// the quantity needs no new rows.
struct ChartRow {
    engine::Id id = 0;
    std::string name;
    ChartKind kind = ChartKind::planet;
    // For a moon duplicate: the base planet whose source values the grey band shows.
    std::string base_name;
    std::array<ChartBands, 2> bands;

    const ChartBands& of(ChartQuantity q) const { return bands[static_cast<std::size_t>(q)]; }
};

// The rows of the types in `categories`, ascending by id as their table lists them;
// without `preview_values` (null before the first preview) no row has a preview band.
std::vector<ChartRow> chart_rows(const SourceTypes& current, Categories categories, const PreviewValues* preview_values);

// The rows of the moon list: each moon duplicate of the preview, ascending by id, with
// its base planet's source band (a duplicate has no source values of its own, so the
// grey band shows what the moon factors started from) and its own preview band.
// `loaded_current` may be null; then no row has a source band.
std::vector<ChartRow> moon_chart_rows(const PreviewValues& preview_values, const SourceTypes* loaded_current);

// The end of the shared axis: the largest band end of all rows rounded up to two
// significant digits, so that the quarter labels stay short; 1 when no band ends above 0.
double chart_axis_end(const std::vector<ChartRow>& rows, ChartQuantity quantity);

// Pixel geometry of a chart `width` wide: an id label column of `label_width`, then
// the axis from 0 to `axis_end`; rows of ROW_HEIGHT from y = 0.
struct ChartGeometry {
    static constexpr int ROW_HEIGHT = 16;
    static constexpr int MARGIN = 6;

    int width = 0;
    int label_width = 0;
    double axis_end = 1;

    int left() const { return label_width + MARGIN; }
    int right() const;
    // The x of `value`, clamped to the axis.
    int x_of(double value) const;
    static int y_of(std::size_t row) { return static_cast<int>(row) * ROW_HEIGHT; }
    static int height_for(std::size_t rows) { return y_of(rows); }
    // The row under `y`, or nullopt above the first and below the last.
    static std::optional<std::size_t> row_at(int y, std::size_t rows);
    // The rows [first, last) that touch the pixel rows [top, bottom).
    static std::pair<std::size_t, std::size_t> rows_between(int top, int bottom, std::size_t rows);
};

// "7 Rock: 0.1–0.4 → 0.0375–0.15", "?" for a missing band, the arrow and the second
// band only when the row has a preview band; a moon names its base planet before its
// source band: "41 Rock (P): Rock 0.1–0.4 → …".
std::string chart_tooltip(const ChartRow& row, ChartQuantity quantity);

// A number on the axis or in a tooltip: four places at most, no trailing zeros.
std::string axis_label(double value);

}  // namespace ui
