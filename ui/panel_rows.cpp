/*
 * Makes the labels, entries and scroll frames that panels are built from, and swaps a panel's
 * content for an empty widget. The labels and entries come back without a parent, so the caller
 * must place them in a layout or own them.
 */
#include "ui/panel_rows.h"

#include "ui/qt_text.h"
#include "ui/scroll_frame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ui {

QLabel* cell(std::string_view text, int chars, const CellStyle& style) {
    auto* label = new QLabel(qs(text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The font is set before the minimum width is worked out, since that width is measured in it.
    if (style.bold || style.point_size > 0) {
        QFont font = label->font();
        font.setBold(style.bold);
        if (style.point_size > 0) font.setPointSize(style.point_size);
        label->setFont(font);
    }
    if (style.colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style.colour);
        label->setPalette(palette);
    }
    // A width in characters widens a short text; a longer text keeps its own width.
    if (chars > 0)
        label->setMinimumWidth(std::max(label->minimumSizeHint().width(), label->fontMetrics().averageCharWidth() * chars));
    return label;
}

QLineEdit* narrow_line_edit(QWidget* measure, int chars) {
    auto* entry = new QLineEdit;
    // With digits 8 pixels wide in the font of `measure`, 7 characters give 8 * 7 + 12 = 68
    // pixels.
    entry->setFixedWidth(measure->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return entry;
}

ScrollFrame* wide_scroll_frame(QWidget* parent, int height) {
    auto* frame = new ScrollFrame(parent, height);
    frame->follow_content_width();
    return frame;
}

QWidget* replace_content(QWidget* frame) {
    auto* layout = qobject_cast<QBoxLayout*>(frame->layout());
    if (layout == nullptr) {
        layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Out of the frame at once, so nothing finds it there any more.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        // A taken item belongs to the caller; deleting it leaves its widget alive for
        // `deleteLater`.
        delete item;
    }
    auto* content = new QWidget(frame);
    layout->addWidget(content);
    // The stretch keeps the content at its start; the loop above removes it next time, so
    // stretches never pile up.
    layout->addStretch(1);
    return content;
}

}  // namespace ui
