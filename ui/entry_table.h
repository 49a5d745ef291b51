#pragma once

#include "ui/logic/wheel.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <map>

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
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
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
    // True when a cell's text needs more room than its cell has: only then does its
    // tooltip show, for a text cell (an entry's tooltip always shows).
    bool text_is_cut(const QModelIndex& index) const;

    // Widths the user gave columns by dragging, by column. Tables that keep them
    // (keep_user_widths) lay out the other columns around them.
    const std::map<int, int>& user_widths() const { return user_widths_; }
    void set_user_widths(std::map<int, int> widths);
    void on_user_widths_changed(std::function<void()> changed) { user_widths_changed_ = std::move(changed); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Records the user's drags of interactive columns from now on.
    void keep_user_widths();
    // Lays out the columns for the rows and the width; called again after a drag.
    virtual void fit_columns() {}
    // Sets a width as the table chooses it; a width the user dragged wins.
    void set_auto_width(int column, int width);
    // Column widths set by the table, not by the user.
    class Sizing {
    public:
        explicit Sizing(EntryTable& table) : table_(table), was_(table.sizing_) { table_.sizing_ = true; }
        ~Sizing() { table_.sizing_ = was_; }
        Sizing(const Sizing&) = delete;
        Sizing& operator=(const Sizing&) = delete;

    private:
        EntryTable& table_;
        bool was_;
    };

private:
    WheelLines wheel_;
    std::map<int, int> user_widths_;
    std::function<void()> user_widths_changed_;
    bool sizing_ = false;
};

}  // namespace ui
