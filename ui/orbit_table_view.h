#pragma once

#include "project/inputs/orbit_tables.h"
#include "ui/entry_table.h"
#include "ui/logic/input_names.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// The column headers and the tooltip, in the window's language.
struct OrbitTableHeaders {
    std::string id;
    std::string name;
    std::array<std::string, 4> fields;  // in the order of ORBIT_FIELD_HEADERS
    std::string energy;
    std::string spawn_factor;
    std::string preview;
    std::string not_a_number;  // tooltip of a field typed wrong
    std::string inverted_range;  // tooltip of a minimum above its maximum
};

// Orbit rows as a table: id, name, the four fields bound to the row's variables, the
// energy range when shown, the spawn-factor text and the preview text.
class OrbitTableModel : public QAbstractTableModel {
public:
    enum class Column { id, name, field, energy, spawn_factor, preview };

    explicit OrbitTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    ~OrbitTableModel() override;

    // Replaces the shown rows; with `show_energy` the energy column stands before the spawn factor.
    void show_rows(std::vector<OrbitTableRow> rows, bool show_energy, OrbitTableHeaders headers);

    // What `column` shows, and for a field its index in the row's variables.
    std::pair<Column, int> column_kind(int column) const;

    const std::vector<OrbitTableRow>& rows() const { return rows_; }
    // Spawn-factor and preview cells shown on two lines (`stacked`), and the headers
    // shown on two lines; both as the view finds room for them.
    void set_lines(bool spawn_stacked, bool preview_stacked, std::vector<bool> two_line_headers);
    // The one-line text of a cell or header, as its tooltip shows it.
    QString full_text(int row, int column) const;
    QString full_header(int column) const;
    // Rows drawn on a marked background until the rows are shown again.
    void mark_rows(std::set<engine::Id> ids);
    // Shows `preview` in the preview column of every row (each row's `preview_not_run`
    // text of `lang` where it does not cover the row); true when a text changed.
    bool show_previews(const inputs::PreviewValues& preview, std::string_view lang);
    bool marked(engine::Id id) const { return marked_.contains(id); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void stop_listening();

    std::vector<OrbitTableRow> rows_;
    bool show_energy_ = false;
    OrbitTableHeaders headers_;
    std::set<engine::Id> marked_;
    bool spawn_stacked_ = false;
    bool preview_stacked_ = false;
    std::vector<bool> two_line_headers_;
    // The row variables outlive the model: their listeners must go with it.
    std::vector<std::pair<NumberVarPtr, int>> listeners_;
};

// One orbit table: a view that draws only the rows in sight, so hundreds of types load
// quickly. The name takes the width the other columns leave; a spawn factor or preview
// that does not fit its column on one line goes on two, and so does a header.
class OrbitTableView : public EntryTable {
public:
    OrbitTableView(QWidget* parent, int height);

    void show_rows(std::vector<OrbitTableRow> rows, bool show_energy, OrbitTableHeaders headers);

    const OrbitTableModel& table() const { return *model_; }
    // Marks the rows of `ids` and scrolls the first of them into view.
    void mark_rows(std::set<engine::Id> ids);
    void show_previews(const inputs::PreviewValues& preview, std::string_view lang);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void fit_columns() override;

private:
    OrbitTableModel* model_;
    // Each cell text's width on one line and (-1 until asked) on two, in the metrics they
    // were measured with: shaping a text is what costs, and a fit after a preview or a
    // new load of the same types measures only texts it has not seen.
    struct TextWidths {
        int one = 0;
        int two = -1;
    };
    QHash<QString, TextWidths> widths_;
    QFontMetrics widths_metrics_{QFont()};
};

}  // namespace ui
