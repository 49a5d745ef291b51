/*
 * Paints a list of draw items in list order, so a later item covers an earlier one. show_items
 * stores the list and asks for a repaint; paintEvent fills the background, then walks the list. A
 * run of three or more shrinking discs about one centre goes to paint_rings as a single fill, and
 * everything else goes to paint_item. Smoothing is switched on once per repaint, so code that
 * turns it off for an item has to turn it on again.
 */
#include "ui/colour_preview.h"

#include "ui/qt_text.h"

#include <QPainter>
#include <QRadialGradient>

#include <cstddef>

namespace ui {
namespace {

const QColor BACKGROUND(0x0a, 0x0d, 0x1a);

QColor colour(Rgb c) { return {c.r, c.g, c.b}; }

QRectF box_of(const DrawItem& item) { return {QPointF(item.x0, item.y0), QPointF(item.x1, item.y1)}; }

QBrush fill_of(const DrawItem& item) {
    if (!item.fill) return Qt::NoBrush;
    // Half the pixels, the rest showing what lies below.
    return {colour(*item.fill), item.stipple ? Qt::Dense4Pattern : Qt::SolidPattern};
}

QPen outline_of(const DrawItem& item) {
    if (!item.outline) return Qt::NoPen;
    QPen pen(colour(*item.outline));
    pen.setWidthF(item.width);
    return pen;
}

// The size must be above zero because paint_rings divides by the outer disc's radius. An outline
// or stipple rules a disc out, since a gradient of plain colours can show neither.
bool is_solid_disc(const DrawItem& item) {
    return item.kind == DrawItem::Kind::oval && item.fill && !item.outline && !item.stipple &&
           item.x1 - item.x0 == item.y1 - item.y0 && item.x1 > item.x0;
}

// How many items from `first` on are solid discs about one centre, each inside the one before.
std::size_t concentric_run(const std::vector<DrawItem>& items, std::size_t first) {
    const DrawItem& outer = items[first];
    if (!is_solid_disc(outer)) return 0;
    std::size_t end = first + 1;
    // Sums of opposite edges stand for twice the centre: discs from 0 to 10 and from 2 to 8 both
    // give 10. Each disc must be strictly smaller than the one before, so an equal or larger disc
    // ends the run and the gradient's stops stay in order.
    while (end < items.size() && is_solid_disc(items[end]) && items[end].x0 + items[end].x1 == outer.x0 + outer.x1 &&
           items[end].y0 + items[end].y1 == outer.y0 + outer.y1 && items[end].x1 - items[end].x0 <
                                                                       items[end - 1].x1 - items[end - 1].x0)
        ++end;
    return end - first;
}

// Discs drawn from the outside in leave rings; one gradient of hard steps paints the
// same picture in a single fill instead of painting the centre over and over.
void paint_rings(QPainter& painter, const DrawItem* discs, std::size_t count) {
    const QRectF outer = box_of(discs[0]);
    const double radius = outer.width() / 2;
    QRadialGradient gradient(outer.center(), radius);
    // A point takes the colour of the smallest disc around it.
    for (std::size_t k = count; k-- > 0;) {
        // Radii 10, 6 and 2 give the innermost colour from 0 to 0.2, the middle one from just past
        // 0.2 to 0.6, and the outermost from just past 0.6 to 1.
        const double inner = k + 1 < count ? (discs[k + 1].x1 - discs[k + 1].x0) / 2 / radius : 0.0;
        const double edge = (discs[k].x1 - discs[k].x0) / 2 / radius;
        // The tiny offset keeps two stops at each border. A second stop at the same position would
        // replace the first, and the colours would blend instead of stepping.
        gradient.setColorAt(k + 1 < count ? inner + 1e-9 : 0.0, colour(*discs[k].fill));
        gradient.setColorAt(edge, colour(*discs[k].fill));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(outer);
}

void paint_item(QPainter& painter, const DrawItem& item) {
    const QRectF box = box_of(item);
    switch (item.kind) {
    case DrawItem::Kind::oval:
        // A one-pixel star would vanish under smoothing: it is drawn as a dot.
        if (box.width() <= 1.0 && box.height() <= 1.0 && item.fill && !item.outline) {
            painter.fillRect(QRect(static_cast<int>(item.x0), static_cast<int>(item.y0), 1, 1), colour(*item.fill));
            return;
        }
        painter.setPen(outline_of(item));
        painter.setBrush(fill_of(item));
        painter.drawEllipse(box);
        return;
    case DrawItem::Kind::rectangle:
        // Smoothing would blur straight edges that fall between pixels. It goes back on below for
        // the items that follow.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(outline_of(item));
        painter.setBrush(fill_of(item));
        painter.drawRect(box);
        painter.setRenderHint(QPainter::Antialiasing, true);
        return;
    case DrawItem::Kind::text: {
        QFont font = painter.font();
        if (item.font_size > 0) font.setPointSize(item.font_size);
        painter.setFont(font);
        painter.setPen(item.fill ? colour(*item.fill) : QColor(Qt::white));
        // drawText takes the baseline, so the ascent is added to make y0 the top of the text: y0
        // 20 with an ascent of 11 draws at 31.
        painter.drawText(QPointF(item.x0, item.y0 + QFontMetricsF(font).ascent()), qs(item.text));
        return;
    }
    }
}

}  // namespace

ColourPreview::ColourPreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ColourPreview::show_items(std::vector<DrawItem> items) {
    items_ = std::move(items);
    update();
}

void ColourPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BACKGROUND);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < items_.size();) {
        // One or two discs gain little from a gradient and are painted singly. A result of 0, for
        // an item that is no solid disc, also lands there, so the index moves on in either branch.
        if (const std::size_t run = concentric_run(items_, i); run > 2) {
            paint_rings(painter, &items_[i], run);
            i += run;
        } else {
            paint_item(painter, items_[i++]);
        }
    }
}

void ColourPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

}  // namespace ui
