#include "ui/stacking_splitter.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace ui {
namespace {

// A pane's least size as layouts take it: its set minimum where it has one, else its hint.
QSize least_size(const QWidget* pane) {
    const QSize hint = pane->minimumSizeHint(), set = pane->minimumSize();
    return {set.width() > 0 ? set.width() : std::max(hint.width(), 0), set.height() > 0 ? set.height() : std::max(hint.height(), 0)};
}

}  // namespace

int StackingSplitter::side_by_side_width() const {
    int width = handleWidth() * std::max(0, count() - 1);
    for (int i = 0; i < count(); ++i) width += least_size(widget(i)).width();
    return width;
}

QSize StackingSplitter::minimumSizeHint() const {
    QSize least = QSplitter::minimumSizeHint();
    int widest = 0, heights = handleWidth() * std::max(0, count() - 1);
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, least_size(widget(i)).width());
        heights += least_size(widget(i)).height();
    }
    // Side by side when the width allows it; the height it may need stacked is kept, so
    // that the page scrolls up and down instead of squeezing the panes.
    least.setWidth(widest);
    least.setHeight(std::max(least.height(), heights));
    return least;
}

void StackingSplitter::choose_orientation() {
    const Qt::Orientation wanted = width() >= side_by_side_width() ? Qt::Horizontal : Qt::Vertical;
    if (wanted != orientation()) setOrientation(wanted);
}

void StackingSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    choose_orientation();
}

bool StackingSplitter::event(QEvent* event) {
    // A pane that needs another width (a moon's resources have one column more) may
    // no longer fit beside the other.
    if (event->type() == QEvent::LayoutRequest) choose_orientation();
    return QSplitter::event(event);
}

}  // namespace ui
