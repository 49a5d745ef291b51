/*
 * Places items from left to right and starts a new line when the next one doesn't fit. Measuring
 * and placing share arrange: heightForWidth runs it without moving anything, and setGeometry runs
 * it to place the items, so both break lines alike. The layout owns its items until takeAt hands
 * them out.
 */
#include "ui/flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return static_cast<int>(items_.size()); }

// Null past the end is part of Qt's layout contract: code that walks a layout stops there.
QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < count() ? items_.at(index) : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index) { return index >= 0 && index < count() ? items_.takeAt(index) : nullptr; }

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// Wide enough for the widest single item, since lines can break between any two.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The preferred size is everything on one line: widths 50 and 30 with spacing 6 ask for 86 plus
// margins.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height needed, margins included; `apply` decides whether items are moved.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int used = 0;
    std::vector<std::pair<QLayoutItem*, QSize>> line;
    int line_width = 0;
    int line_height = 0;
    // Items of one line share its middle, so labels stand level with their entries.
    const auto finish_line = [&] {
        int x = area.x();
        for (const auto& [item, hint] : line) {
            if (apply) item->setGeometry(QRect(QPoint(x, y + (line_height - hint.height()) / 2), hint));
            x += hint.width() + spacing_;
        }
        // Measured before the spacing is added, so the last line leaves no gap below it.
        used = y + line_height - area.y();
        y += line_height + spacing_;
        line.clear();
        line_width = 0;
        line_height = 0;
    };
    for (QLayoutItem* item : items_) {
        // Hidden widgets count as empty and take neither room nor spacing.
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // In a width of 100 with spacing 6, items of 50 and 40 share a line (96), and one of 30
        // would reach 132 and wraps. The first item of a line is placed whatever its width, so one
        // that is too wide gets its own line.
        if (!line.empty() && line_width + spacing_ + hint.width() > area.width()) finish_line();
        line_width += (line.empty() ? 0 : spacing_) + hint.width();
        line_height = std::max(line_height, hint.height());
        line.emplace_back(item, hint);
    }
    // The loop closes a line when the next item overflows it, so the last one is still open here.
    if (!line.empty()) finish_line();
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

}  // namespace ui
