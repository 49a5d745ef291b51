#pragma once

#include "ui/entry_table.h"
#include "ui/logic/child_grid_layout.h"

#include <QAbstractTableModel>

#include <string>

namespace ui {

// The translated texts of a grid.
struct ChildGridTexts {
    std::string legend;
    std::string check_header;
    std::string factor_header;
    std::string not_a_number;  // tooltip of a factor typed wrong
};

// A child grid as a flat table of `per_row` column pairs (see grid_row): tick cells
// and factor cells that read and set the grid's cells.
class ChildGridModel : public QAbstractTableModel {
public:
    explicit ChildGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Null: an empty grid.
    void show_grid(ChildGridPtr grid, ChildGridTexts texts);
    const ChildGrid& grid() const;
    // Candidates side by side in a row; true when that changed and the rows were laid out again.
    bool set_per_row(std::size_t per_row);
    std::size_t per_row() const { return per_row_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    // The candidate shown in a candidate row's cell, or -1 for an empty cell.
    long candidate_at(const GridRow& row, int column) const;

    ChildGridPtr grid_;
    ChildGridTexts texts_;
    std::size_t per_row_ = 2;
};

// One child grid. Only the rows in sight are drawn, so a grid of a few hundred
// parents times a few hundred candidates stays quick. It never scrolls sideways: as
// many candidates stand in a row as the width holds, at least one, and the legend wraps.
class ChildGridView : public EntryTable {
public:
    ChildGridView(QWidget* parent, int height);

    void show_grid(ChildGridPtr grid, ChildGridTexts texts);

    const ChildGridModel& table() const { return *model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Candidates per row, column widths, spans and the legend's height for the width.
    void fit_to_width();

    ChildGridModel* model_;
    int factor_width_ = 0;
    bool rows_fresh_ = false;  // shown since the last fit
};

}  // namespace ui
