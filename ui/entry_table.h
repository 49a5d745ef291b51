#pragma once

#include "ui/logic/wheel.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

// Item data role: true for an entry cell that held a number and now holds text that
// does not read as one; the cell is drawn with a red frame.
inline constexpr int WRONG_ENTRY_ROLE = Qt::UserRole + 1;
// Item data role: true for a text cell that wraps its lines (the views wrap nothing else).
inline constexpr int WRAPPED_ROLE = Qt::UserRole + 2;

// Draws editable cells as entry fields, edits them in a line edit that writes through
// on every keystroke, and toggles a tick box on a click anywhere in its cell.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// A table of fixed rows for the orbit tables and the child grids: a row per wheel
// notch, entry cells that open on a click, no selection.
class EntryTable : public QTableView {
public:
    EntryTable(QWidget* parent, int height);

    // The width of `chars` digits of the table's font, as entry widths are given.
    int char_width(int chars) const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    WheelLines wheel_;
};

}  // namespace ui
