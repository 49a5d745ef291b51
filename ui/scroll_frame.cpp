#include "ui/scroll_frame.h"

#include <QLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace ui {

ScrollFrame::ScrollFrame(QWidget* parent, int height) : QScrollArea(parent), inner_(new QWidget) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumHeight(height);
    setFrameShape(QFrame::NoFrame);
    setWidget(inner_);
    verticalScrollBar()->setSingleStep(LINE_PIXELS);
}

void ScrollFrame::follow_content_width() {
    inner_->installEventFilter(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool ScrollFrame::eventFilter(QObject* watched, QEvent* event) {
    // A content laid out anew may need another width; it learns it as it is resized.
    if (watched == inner_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        const int needed =
            inner_->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        if (needed != minimumWidth()) setMinimumWidth(needed);
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollFrame::wheelEvent(QWheelEvent* event) {
    const int lines = wheel_.feed(event->angleDelta().y());
    if (lines != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + lines * LINE_PIXELS);
    event->accept();
}

QWidget* make_scroll_frame(QWidget* parent, int height) {
    auto* frame = new ScrollFrame(parent, height);
    if (parent->layout()) parent->layout()->addWidget(frame);
    return frame->inner();
}

}  // namespace ui
