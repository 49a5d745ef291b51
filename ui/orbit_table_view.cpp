#include "ui/orbit_table_view.h"

#include "ui/logic/cell_lines.h"
#include "project/inverted_ranges.h"
#include "ui/logic/input_names.h"
#include "ui/qt_text.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QResizeEvent>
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

// Typing room of an entry, in digits; the least width of the name.
constexpr int FIELD_CHARS = 7;
constexpr int NAME_CHARS = 8;
// Texts whose widths a table keeps across fits; past this it measures afresh.
constexpr qsizetype MAX_MEASURED = 50000;

bool may_stack(Column kind) { return kind == Column::spawn_factor || kind == Column::preview; }

QString stacked(const std::string& text) { return qs(two_lines(text)); }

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
            // The other end of the range may be marked or unmarked with it.
            const int id = var->on_change([this, r](const std::string&) {
                emit dataChanged(index(r, 2), index(r, 1 + FIELD_COUNT));
            });
            listeners_.emplace_back(var, id);
        }
    endResetModel();
}

void OrbitTableModel::mark_rows(std::set<engine::Id> ids) {
    marked_ = std::move(ids);
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

bool OrbitTableModel::show_previews(const inputs::PreviewValues& preview, std::string_view lang) {
    bool changed = false;
    for (OrbitTableRow& row : rows_) {
        std::string text = inputs::preview_text(preview, row.id, lang);
        if (text == row.preview) continue;
        row.preview = std::move(text);
        changed = true;
    }
    if (changed) emit dataChanged(index(0, columnCount() - 1), index(rowCount() - 1, columnCount() - 1));
    return changed;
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
        if (kind == Column::spawn_factor && spawn_stacked_) return stacked(row.spawn_factor);
        if (kind == Column::preview && preview_stacked_) return stacked(row.preview);
        return full_text(index.row(), index.column());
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
        // The view shows it only where the cell cuts its text.
        if (kind != Column::field) return full_text(index.row(), index.column());
        if (row.vars[static_cast<std::size_t>(field)]->typed_wrong()) return qs(headers_.not_a_number);
        if (field_in_inverted_range(row.vars, static_cast<std::size_t>(field))) return qs(headers_.inverted_range);
        return {};
    case WRONG_ENTRY_ROLE:
        return kind == Column::field && (row.vars[static_cast<std::size_t>(field)]->typed_wrong() ||
                                         field_in_inverted_range(row.vars, static_cast<std::size_t>(field)));
    default:
        return {};
    }
}

void OrbitTableModel::set_lines(bool spawn_stacked, bool preview_stacked, std::vector<bool> two_line_headers) {
    const bool cells = spawn_stacked != spawn_stacked_ || preview_stacked != preview_stacked_;
    const bool headers = two_line_headers != two_line_headers_;
    spawn_stacked_ = spawn_stacked;
    preview_stacked_ = preview_stacked;
    two_line_headers_ = std::move(two_line_headers);
    if (cells && !rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    if (headers) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString OrbitTableModel::full_text(int row, int column) const {
    const OrbitTableRow& r = rows_[static_cast<std::size_t>(row)];
    const auto [kind, field] = column_kind(column);
    switch (kind) {
    case Column::id: return QString::number(r.id);
    case Column::name: return qs(r.name);
    case Column::field: return qs(r.vars[static_cast<std::size_t>(field)]->get());
    case Column::energy: return qs(r.energy);
    case Column::spawn_factor: return qs(r.spawn_factor);
    case Column::preview: return qs(r.preview);
    }
    return {};
}

QString OrbitTableModel::full_header(int column) const {
    const auto [kind, field] = column_kind(column);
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

QVariant OrbitTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // A header cut or broken in its column shows itself whole on hover.
    if (role == Qt::ToolTipRole) return full_header(section);
    // A header wider than its column keeps its start in sight; centred, it lost both ends.
    if (role == Qt::TextAlignmentRole && may_stack(column_kind(section).first))
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const bool two = static_cast<std::size_t>(section) < two_line_headers_.size() &&
                     two_line_headers_[static_cast<std::size_t>(section)];
    return two ? qs(two_lines(to_std(full_header(section)))) : full_header(section);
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
    // Only columns the user widened past the window's width scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setMinimumSectionSize(char_width(3));
    keep_user_widths();
}

void OrbitTableView::show_rows(std::vector<OrbitTableRow> rows, bool show_energy, OrbitTableHeaders headers) {
    model_->show_rows(std::move(rows), show_energy, std::move(headers));
    fit_columns();
}

void OrbitTableView::resizeEvent(QResizeEvent* event) {
    EntryTable::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) fit_columns();
}

// Each column but the name gets the width of its widest text on one line where all of
// them fit beside a name of a few letters; where they do not, the spawn factor and the
// preview go on two lines. A header wider than its column goes on two lines too.
void OrbitTableView::fit_columns() {
    const Sizing sizing(*this);
    const int columns = model_->columnCount();
    const QFontMetrics cells = fontMetrics(), header_font = horizontalHeader()->fontMetrics();
    const int padding = 2 * cells.horizontalAdvance(QLatin1Char(' ')) + 8;
    auto widest = [](const QFontMetrics& metrics, const QString& text) {
        int width = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    // Many cells repeat one text (a factor, a dash), and most texts come back in the
    // next fit; the widths go with the font, its size and the screen's resolution.
    if (!(widths_metrics_ == cells) || widths_.size() > MAX_MEASURED) {
        widths_.clear();
        widths_metrics_ = cells;
    }
    auto measured = [&](const QString& text) -> TextWidths& {
        auto it = widths_.find(text);
        if (it == widths_.end()) it = widths_.insert(text, {widest(cells, text), -1});
        return *it;
    };
    const auto n = static_cast<std::size_t>(columns);
    // The widest text of each column on one line, and the column's width with its texts
    // on one line and with the spawn factor and preview on two.
    std::vector<int> text(n), one_line(n), two_line(n);
    for (int c = 0; c < columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const Column kind = model_->column_kind(c).first;
        if (kind == Column::name) continue;  // it takes what the others leave
        int two = 0;
        // An entry's width does not follow its text (see below): nothing to measure.
        for (int r = 0; kind != Column::field && r < model_->rowCount(); ++r) {
            const QString cell = model_->full_text(r, c);
            TextWidths& width = measured(cell);
            text[i] = std::max(text[i], width.one);
            if (!may_stack(kind)) continue;
            if (width.two < 0) width.two = widest(cells, qs(two_lines(to_std(cell))));
            two = std::max(two, width.two);
        }
        // An entry keeps room for typing whatever it holds; a header may take two lines,
        // but no column is narrower than a header word.
        const int content = kind == Column::field ? char_width(FIELD_CHARS) : text[i];
        const int header = widest(header_font, qs(two_lines(to_std(model_->full_header(c)))));
        one_line[i] = std::max(content, header) + padding;
        two_line[i] = may_stack(kind) ? std::max(two, header) + padding : one_line[i];
    }

    const int name_least = char_width(NAME_CHARS) + padding;
    int all_on_one_line = name_least, least = name_least;
    for (int c = 0; c < columns; ++c)
        if (model_->column_kind(c).first != Column::name) {
            all_on_one_line += one_line[static_cast<std::size_t>(c)];
            least += two_line[static_cast<std::size_t>(c)];
        }
    const bool roomy = all_on_one_line <= viewport()->width();

    std::vector<bool> two_line_headers(n);
    bool spawn_stacked = false, preview_stacked = false;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < columns; ++c) {
        const Column kind = model_->column_kind(c).first;
        if (kind == Column::name) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        const auto i = static_cast<std::size_t>(c);
        set_auto_width(c, roomy ? one_line[i] : two_line[i]);
        const int width = columnWidth(c);
        if (kind == Column::spawn_factor) spawn_stacked = text[i] + padding > width;
        if (kind == Column::preview) preview_stacked = text[i] + padding > width;
        two_line_headers[i] = header_font.horizontalAdvance(model_->full_header(c)) + padding > width;
    }
    model_->set_lines(spawn_stacked, preview_stacked, std::move(two_line_headers));
    const int line = cells.height();
    verticalHeader()->setDefaultSectionSize((spawn_stacked || preview_stacked ? 2 * line : line) + 10);
    setMinimumWidth(least + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
}

void OrbitTableView::show_previews(const inputs::PreviewValues& preview, std::string_view lang) {
    // A longer preview text may need two lines; rows just made show the previews already.
    if (model_->show_previews(preview, lang)) fit_columns();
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
