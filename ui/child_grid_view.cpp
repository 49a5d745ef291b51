/*
 * Shows a ChildGrid as a table that fits as many candidates side by side as its width allows. The
 * model keeps no cells of its own: for each index it asks grid_row() what kind of row this is,
 * then reads or writes the shared grid. Row 0 is the legend, followed by one block of rows per
 * parent. The view works out the candidates per row from its width and passes the number to the
 * model; if that resets the rows, spans and heading heights are set again.
 */
#include "ui/child_grid_view.h"

#include "ui/qt_text.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>

#include <algorithm>
#include <cassert>

namespace ui {
namespace {

// The narrowest tick column that still shows a useful part of a name.
constexpr int TICK_MIN_CHARS = 22;
constexpr int FACTOR_CHARS = 9;

// Columns go in pairs: 0, 2 and 4 hold ticks, 1, 3 and 5 the factors beside them.
bool is_tick_column(int column) { return column % 2 == 0; }

QFont sized_font(int points, bool bold) {
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// Gives one shared empty grid in place of null, so that counting rows works before any grid is
// shown.
const ChildGrid& ChildGridModel::grid() const {
    static const ChildGrid no_grid;
    return grid_ ? *grid_ : no_grid;
}

void ChildGridModel::show_grid(ChildGridPtr grid, ChildGridTexts texts) {
    beginResetModel();
    grid_ = std::move(grid);
    texts_ = std::move(texts);
    endResetModel();
}

// Zero is raised to 1, so there is at least one column pair. Going from 2 to 3 turns 4 columns
// into 6 and moves candidates to other rows, hence a full reset, which also makes the view drop
// its old indexes.
bool ChildGridModel::set_per_row(std::size_t per_row) {
    per_row = std::max<std::size_t>(per_row, 1);
    if (per_row == per_row_) return false;
    beginResetModel();
    per_row_ = per_row;
    endResetModel();
    return true;
}

// Both halves of a pair lead to the same candidate: columns 4 and 5 each give pair 2.
long ChildGridModel::candidate_at(const GridRow& row, int column) const {
    return grid_candidate(grid(), row, static_cast<std::size_t>(column / 2), per_row_);
}

int ChildGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_row_count(grid(), per_row_));
}

int ChildGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(2 * per_row_);
}

QVariant ChildGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const GridRow row = grid_row(grid(), static_cast<std::size_t>(index.row()), per_row_);
    const int column = index.column();
    switch (row.kind) {
    case GridRowKind::legend:
        // The view spans this row over all columns, so its text belongs to the first one alone.
        if (column != 0) return {};
        if (role == Qt::DisplayRole) return qs(texts_.legend);
        if (role == Qt::ForegroundRole) return QBrush(Qt::gray);
        if (role == Qt::FontRole) return sized_font(8, false);
        if (role == WRAPPED_ROLE) return true;
        return {};
    case GridRowKind::heading:
        if (column != 0) return {};
        if (role == Qt::DisplayRole) return qs(grid_->parents()[row.parent].heading);
        if (role == Qt::FontRole) return sized_font(9, true);
        // The row is taller than the others: the space stands above the text.
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignBottom);
        return {};
    case GridRowKind::header:
        if (role == Qt::DisplayRole) return qs(is_tick_column(column) ? texts_.check_header : texts_.factor_header);
        return {};
    case GridRowKind::candidates:
        break;
    }
    const long c = candidate_at(row, column);
    // With 5 candidates and 2 per row, the last row has one pair left over, and its cells show
    // nothing.
    if (c < 0) return {};
    const auto candidate = static_cast<std::size_t>(c);
    const GridCell& cell = grid_->cell(row.parent, candidate);
    if (is_tick_column(column)) {
        if (role == Qt::DisplayRole) return qs(candidate_label(*grid_, row.parent, candidate));
        if (role == Qt::CheckStateRole) return cell.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The factor is handed out as the text that was typed, so a wrong entry stays in sight to be
    // corrected, with its mark and tooltip.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return qs(cell.factor);
    if (role == WRONG_ENTRY_ROLE) return cell.typed_wrong();
    if (role == Qt::ToolTipRole && cell.typed_wrong()) return qs(texts_.not_a_number);
    return {};
}

Qt::ItemFlags ChildGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const GridRow row = grid_row(grid(), static_cast<std::size_t>(index.row()), per_row_);
    if (candidate_at(row, index.column()) < 0) return Qt::ItemIsEnabled;
    // The split is the same as in setData(): tick cells take only the check role, factor cells
    // only the edit role.
    return Qt::ItemIsEnabled | (is_tick_column(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool ChildGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const GridRow row = grid_row(grid(), static_cast<std::size_t>(index.row()), per_row_);
    const long c = candidate_at(row, index.column());
    if (c < 0) return false;
    const std::size_t cell = grid_->cell_index(row.parent, static_cast<std::size_t>(c));
    if (is_tick_column(index.column()) && role == Qt::CheckStateRole) {
        grid_->set_tick(cell, value.toInt() == Qt::Checked);
    } else if (!is_tick_column(index.column()) && role == Qt::EditRole) {
        std::string text = to_std(value.toString());
        // An editor closed without a change counts as accepted, but neither touches the grid nor
        // reports changed data.
        if (text == grid_->cell(cell).factor) return true;
        grid_->set_factor(cell, std::move(text));
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

ChildGridView::ChildGridView(QWidget* parent, int height)
    : EntryTable(parent, height), model_(new ChildGridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    // The hidden header still holds the column widths, and in Fixed mode they change only by code,
    // here in fit_to_width().
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(char_width(TICK_MIN_CHARS + FACTOR_CHARS) + 40);
}

// The factor header is measured before texts is moved into the model. A width other than zero also
// tells fit_to_width() that there is a grid to fit, and rows_fresh_ makes it lay out the spans
// even if the candidates per row stay the same.
void ChildGridView::show_grid(ChildGridPtr grid, ChildGridTexts texts) {
    const int padding = 2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 8;
    factor_width_ =
        std::max(char_width(FACTOR_CHARS), fontMetrics().horizontalAdvance(qs(texts.factor_header))) + padding;
    model_->show_grid(std::move(grid), std::move(texts));
    rows_fresh_ = true;
    fit_to_width();
}

void ChildGridView::resizeEvent(QResizeEvent* event) {
    EntryTable::resizeEvent(event);
    fit_to_width();
}

void ChildGridView::fit_to_width() {
    // Resize events can come before the first show_grid(), when there is nothing to fit.
    if (factor_width_ == 0) return;
    const int width = viewport()->width();
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    const int tick_min = char_width(TICK_MIN_CHARS) + indicator;
    const int per_row = std::max(1, width / (tick_min + factor_width_));
    // Spans and heading heights go with the rows: only new rows need them again.
    const bool new_rows = model_->set_per_row(static_cast<std::size_t>(per_row)) || rows_fresh_;
    // Cleared after use. In the line above, set_per_row() stands left of the || so that it runs
    // even when the rows are fresh.
    rows_fresh_ = false;
    // Spreads the spare width over the tick columns. With a width of 700, tick_min 180 and factor
    // width 80, 700 / 260 gives 2 per row and ticks of 350 - 80 = 270, so two pairs fill 700. At a
    // width of 200 one pair is left and its tick column shrinks to 120; half of tick_min, here 90,
    // is the floor.
    const int tick_width = std::max(tick_min / 2, width / per_row - factor_width_);
    const int columns = model_->columnCount();
    for (int c = 0; c < columns; ++c) setColumnWidth(c, is_tick_column(c) ? tick_width : factor_width_);

    QHeaderView* rows = verticalHeader();
    const QFont legend_font = model_->index(0, 0).data(Qt::FontRole).value<QFont>();
    const QString legend = model_->index(0, 0).data(Qt::DisplayRole).toString();
    const int legend_height =
        QFontMetrics(legend_font).boundingRect(QRect(0, 0, std::max(width - 8, 40), 10000), Qt::TextWordWrap, legend).height();
    rows->resizeSection(0, std::max(rows->defaultSectionSize(), legend_height + 8));
    // What stands above depends on the width itself, as the legend wraps anew with it, and so is
    // done at each resize.
    if (!new_rows) return;
    clearSpans();
    setSpan(0, 0, 1, columns);
    const int heading_height = rows->defaultSectionSize() * 8 / 5;
    const ChildGrid& shown = model_->grid();
    // The 2 stands for the heading and the header row. With 3 candidate rows a block is 5 rows, so
    // headings stand at 1, 6 and 11. This needs every parent to have equally many rows, which the
    // assert below checks in debug builds.
    const int block = 2 + static_cast<int>(candidate_rows(shown, model_->per_row()));
    // A header that draws looks up where each resized row stands, which costs the rows
    // above it: quiet, a grid of a thousand parents takes its heights at once.
    rows->setUpdatesEnabled(false);
    for (int r = 1; r < model_->rowCount(); r += block) {
        assert(grid_row(shown, static_cast<std::size_t>(r), model_->per_row()).kind == GridRowKind::heading);
        setSpan(r, 0, 1, columns);
        rows->resizeSection(r, heading_height);
    }
    rows->setUpdatesEnabled(true);
    viewport()->update();
}

}  // namespace ui
