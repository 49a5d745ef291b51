/*
 * Draws and edits table cells and manages their scrolling, tooltips and column widths. The
 * delegate paints an editable cell as an entry field even when no editor is open; an open editor
 * commits each keystroke to the model. A column drag is stored in user_widths_, then fit_columns
 * lays the columns out again, with set_auto_width putting stored widths before the table's own.
 * The sizing_ flag marks widths the table sets itself, so that they aren't recorded as drags.
 */
#include "ui/entry_table.h"

#include <QApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace ui {
namespace {

// Room between an entry cell's border and the entry drawn in it.
constexpr int ENTRY_INSET = 2;

// An entry keeps one line's height, centred, in a row that is two lines high.
QRect entry_rect(const QStyleOptionViewItem& option) {
    // In a cell 40 high with a font height of 16, the inside is 36 high, the entry 22, and its top
    // lies 2 + 7 = 9 below the cell's.
    const QRect inside = option.rect.adjusted(ENTRY_INSET, ENTRY_INSET, -ENTRY_INSET, -ENTRY_INSET);
    const int height = std::min(inside.height(), option.fontMetrics.height() + 6);
    return {inside.left(), inside.top() + (inside.height() - height) / 2, inside.width(), height};
}

// Call it for mouse button events alone: the cast doesn't check the type.
bool left_click_inside(const QEvent* event, const QRect& rect) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && rect.contains(mouse->position().toPoint());
}

}  // namespace

void EntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!(index.flags() & Qt::ItemIsEditable)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The mark fills the whole cell before the field is drawn, so it stays visible around the
    // inset entry.
    if (const QVariant marked = index.data(Qt::BackgroundRole); marked.canConvert<QBrush>())
        painter->fillRect(option.rect, marked.value<QBrush>());
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionFrame frame;
    frame.rect = entry_rect(option);
    frame.palette = option.palette;
    // The selected state is removed so that the style draws a plain sunken field.
    frame.state = (option.state | QStyle::State_Sunken) & ~QStyle::State_Selected;
    frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, widget);
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, painter, widget);
    if (index.data(WRONG_ENTRY_ROLE).toBool()) {
        painter->save();
        painter->setPen(QPen(QColor(Qt::red), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is two pixels wide and centred on its path; pulling the path in by one keeps the
        // frame within the entry.
        painter->drawRect(frame.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }

    const QRect text_rect = frame.rect.adjusted(frame.lineWidth + 3, 0, -frame.lineWidth - 3, 0);
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       text_rect.width());
    // The view uses one painter for many cells, so the pen is put back afterwards.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

// The base class's size hint goes through here as well, so text_is_cut measures wrapped cells as
// wrapped.
void EntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(WRAPPED_ROLE).toBool()) option->features |= QStyleOptionViewItem::WrapText;
}

QWidget* EntryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    // Every keystroke reaches the variable, as with the window's other entries.
    auto* self = const_cast<EntryDelegate*>(this);
    // textEdited fires for the user's typing but not for setText, so a refresh from setEditorData
    // doesn't commit again. The signal can't be emitted from a const method, hence the cast above.
    QObject::connect(editor, &QLineEdit::textEdited, self, [self, editor] { emit self->commitData(editor); });
    return editor;
}

void EntryDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    const QRect inside = option.rect;
    const int height = std::min(inside.height(), editor->sizeHint().height());
    editor->setGeometry(inside.left(), inside.top() + (inside.height() - height) / 2, inside.width(), height);
}

void EntryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Writing the same text back would move the cursor while the user types.
    if (line->text() != text) line->setText(text);
}

// The cast relies on createEditor making a QLineEdit for every cell.
void EntryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

bool EntryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press is taken here without changing anything; the toggle waits for the release. A
        // double click has two releases, so it toggles twice and ends where it began.
        return left_click_inside(event, option.rect);
    case QEvent::MouseButtonRelease: {
        if (!left_click_inside(event, option.rect)) return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Any state other than checked, a partial one included, becomes checked. The result is the
        // model's, so a refused change counts as unhandled.
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

EntryTable::EntryTable(QWidget* parent, int height) : QTableView(parent) {
    setItemDelegate(new EntryDelegate(this));
    setMinimumHeight(height);
    setSelectionMode(NoSelection);
    setEditTriggers(AllEditTriggers);
    // wheelEvent depends on this mode: one step of the scroll bar is then one row.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    // A bar that is always there keeps the room for columns the same however many rows there are.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Leaves room for the entry of entry_rect and its inset: a font height of 16 gives rows of 26,
    // holding an entry of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 * ENTRY_INSET + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

int EntryTable::char_width(int chars) const { return fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars; }

bool EntryTable::text_is_cut(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The rectangle must be set before the size is asked for, because wrapped text is measured
    // against its width.
    option.rect = visualRect(index);
    const QSize needed = itemDelegateForIndex(index)->sizeHint(option, index);
    return needed.width() > option.rect.width() || needed.height() > option.rect.height();
}

bool EntryTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QModelIndex index = indexAt(static_cast<QHelpEvent*>(event)->pos());
        if (index.isValid() && !(index.flags() & Qt::ItemIsEditable) && !text_is_cut(index)) {
            // Hides a tip still showing from another cell. Returning true then keeps the base
            // class from showing this cell's.
            QToolTip::hideText();
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

// Call it once per table, as each call adds another connection and would report a drag again.
void EntryTable::keep_user_widths() {
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // The name takes what is left as the table or the window changes: never the user's.
        if (sizing_ || horizontalHeader()->sectionResizeMode(column) != QHeaderView::Interactive) return;
        // Stored before fit_columns runs, so that set_auto_width finds the new width. The callback
        // comes last and sees the finished layout.
        user_widths_[column] = width;
        fit_columns();
        if (user_widths_changed_) user_widths_changed_();
    });
}

// Replaces all stored widths without calling the change callback, which is kept for drags.
void EntryTable::set_user_widths(std::map<int, int> widths) {
    user_widths_ = std::move(widths);
    fit_columns();
}

void EntryTable::set_auto_width(int column, int width) {
    // Setting the width fires sectionResized at once; the guard makes that handler ignore it. It
    // restores the earlier flag value, so guards can be nested.
    const Sizing sizing(*this);
    const auto user = user_widths_.find(column);
    // With 120 stored for a column, a call asking for 80 still sets 120.
    setColumnWidth(column, user != user_widths_.end() ? user->second : width);
}

void EntryTable::wheelEvent(QWheelEvent* event) {
    // A purely sideways turn is left to the base class.
    if (event->angleDelta().y() == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // One row a notch; rows are the scroll bar's steps here.
    const int lines = wheel_.feed(event->angleDelta().y());
    if (lines != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
    // Accepted even when no row moved, so a scrolling parent doesn't take over at the table's
    // ends.
    event->accept();
}

}  // namespace ui
