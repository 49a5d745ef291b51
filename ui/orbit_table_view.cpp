#include "ui/orbit_table_view.h"

#include "ui/qt_text.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace ui {
namespace {

using Column = OrbitTableModel::Column;

constexpr int FIELD_COUNT = static_cast<int>(ORBIT_FIELD_HEADERS.size());
const QColor HINT_COLOUR(Qt::gray);
const QColor PREVIEW_COLOUR(QStringLiteral("#3a9bdc"));
const QColor MARKED_COLOUR(QStringLiteral("#fff2b3"));

// Widths in characters of the cells; fields and id also fit their header. Name and
// preview share what is left and cut their texts, showing them whole in a tooltip.
int column_chars(Column kind) {
    switch (kind) {
    case Column::id: return 3;
    case Column::name: return 8;
    case Column::field: return 7;
    case Column::energy: return 10;
    case Column::spawn_factor: return 7;
    case Column::preview: return 8;
    }
    return 7;
}

bool shares_the_rest(Column kind) { return kind == Column::name || kind == Column::preview; }

}  // namespace

OrbitTableModel::~OrbitTableModel() { stop_listening(); }

void OrbitTableModel::stop_listening() {
    for (const auto& [var, id] : listeners_) var->remove_listener(id);
    listeners_.clear();
}

void OrbitTableModel::show_rows(std::vector<OrbitTableRow> rows, bool show_energy, OrbitTableHeaders headers) {
    beginResetModel();
    stop_listening();
    rows_ = std::move(rows);
    marked_.clear();
    show_energy_ = show_energy;
    headers_ = std::move(headers);
    // A field set elsewhere (the star distribution) shows at once.
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        for (int f = 0; f < FIELD_COUNT; ++f) {
            const NumberVarPtr& var = rows_[static_cast<std::size_t>(r)].vars[static_cast<std::size_t>(f)];
            const int id = var->on_change([this, r, f](const std::string&) {
                const QModelIndex cell = index(r, 2 + f);
                emit dataChanged(cell, cell);
            });
            listeners_.emplace_back(var, id);
        }
    endResetModel();
}

void OrbitTableModel::mark_rows(std::set<engine::Id> ids) {
    marked_ = std::move(ids);
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

std::pair<Column, int> OrbitTableModel::column_kind(int column) const {
    if (column == 0) return {Column::id, 0};
    if (column == 1) return {Column::name, 0};
    if (column < 2 + FIELD_COUNT) return {Column::field, column - 2};
    const int after = column - 2 - FIELD_COUNT - (show_energy_ ? 1 : 0);
    if (after < 0) return {Column::energy, 0};
    return {after == 0 ? Column::spawn_factor : Column::preview, 0};
}

int OrbitTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OrbitTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2 + FIELD_COUNT + (show_energy_ ? 1 : 0) + 2;
}

QVariant OrbitTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const OrbitTableRow& row = rows_[static_cast<std::size_t>(index.row())];
    const auto [kind, field] = column_kind(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (kind) {
        case Column::id: return QString::number(row.id);
        case Column::name: return qs(row.name);
        case Column::field: return qs(row.vars[static_cast<std::size_t>(field)]->get());
        case Column::energy: return qs(row.energy);
        case Column::spawn_factor: return qs(row.spawn_factor);
        case Column::preview: return qs(row.preview);
        }
        return {};
    case Qt::BackgroundRole:
        if (marked_.contains(row.id)) return QBrush(MARKED_COLOUR);
        return {};
    case Qt::ForegroundRole:
        if (kind == Column::energy || kind == Column::spawn_factor) return QBrush(HINT_COLOUR);
        if (kind == Column::preview) return QBrush(PREVIEW_COLOUR);
        return {};
    case Qt::TextAlignmentRole:
        if (kind == Column::id || kind == Column::energy || kind == Column::spawn_factor)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Long names and previews are cut to their column.
        if (kind == Column::name) return qs(row.name);
        if (kind == Column::preview) return qs(row.preview);
        if (kind == Column::field && row.vars[static_cast<std::size_t>(field)]->typed_wrong())
            return qs(headers_.not_a_number);
        return {};
    case WRONG_ENTRY_ROLE:
        return kind == Column::field && row.vars[static_cast<std::size_t>(field)]->typed_wrong();
    default:
        return {};
    }
}

QVariant OrbitTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A header cut to its column shows itself whole on hover.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) role = Qt::DisplayRole;
    const auto [kind, field] = column_kind(section);
    // A header wider than its column keeps its start in sight; centred, it lost both ends.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole &&
        (kind == Column::spawn_factor || kind == Column::preview))
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (kind) {
    case Column::id: return qs(headers_.id);
    case Column::name: return qs(headers_.name);
    case Column::field: return qs(headers_.fields[static_cast<std::size_t>(field)]);
    case Column::energy: return qs(headers_.energy);
    case Column::spawn_factor: return qs(headers_.spawn_factor);
    case Column::preview: return qs(headers_.preview);
    }
    return {};
}

Qt::ItemFlags OrbitTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (column_kind(index.column()).first == Column::field) return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

bool OrbitTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const auto [kind, field] = column_kind(index.column());
    if (kind != Column::field) return false;
    const NumberVarPtr& var = rows_[static_cast<std::size_t>(index.row())].vars[static_cast<std::size_t>(field)];
    const std::string text = to_std(value.toString());
    if (text != var->get()) var->set(text);  // the listener reports the change
    return true;
}

OrbitTableView::OrbitTableView(QWidget* parent, int height)
    : EntryTable(parent, height), model_(new OrbitTableModel(this)) {
    setModel(model_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
}

void OrbitTableView::show_rows(std::vector<OrbitTableRow> rows, bool show_energy, OrbitTableHeaders headers) {
    model_->show_rows(std::move(rows), show_energy, std::move(headers));
    const int padding = 2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 8;
    QHeaderView* header = horizontalHeader();
    int least = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const Column kind = model_->column_kind(c).first;
        int width = char_width(column_chars(kind)) + padding;
        if (kind == Column::id || kind == Column::field)
            width = std::max(width, header->fontMetrics().horizontalAdvance(
                                        model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + padding);
        header->setSectionResizeMode(c, shares_the_rest(kind) ? QHeaderView::Stretch : QHeaderView::Fixed);
        setColumnWidth(c, width);
        least += shares_the_rest(kind) ? char_width(4) + padding : width;
    }
    header->setMinimumSectionSize(char_width(3));
    setMinimumWidth(least);
}

void OrbitTableView::mark_rows(std::set<engine::Id> ids) {
    const auto& rows = model_->rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (ids.contains(rows[r].id)) {
            scrollTo(model_->index(static_cast<int>(r), 0));
            break;
        }
    model_->mark_rows(std::move(ids));
}

}  // namespace ui
