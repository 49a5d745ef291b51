#include "ui/scroll_frame.h"

#include <QLayout>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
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
    // A content built before, on a page not shown yet, sends no event until it is.
    take_content_width();
}

void ScrollFrame::take_content_width() {
    // A bar shown only when needed takes room only then: a page that fits the height stays as narrow as before.
    const bool bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || verticalScrollBar()->isVisible();
    const int needed = inner_->minimumSizeHint().width() + (bar ? verticalScrollBar()->sizeHint().width() : 0) +
                       2 * frameWidth();
    if (needed != minimumWidth()) setMinimumWidth(needed);
}

bool ScrollFrame::eventFilter(QObject* watched, QEvent* event) {
    // A content laid out anew may need another width; it learns it as it is resized.
    if (watched == inner_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        take_content_width();
    return QScrollArea::eventFilter(watched, event);
}

void ScrollFrame::wheelEvent(QWheelEvent* event) {
    const int lines = wheel_.feed(event->angleDelta().y());
    if (lines != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + lines * LINE_PIXELS);
    event->accept();
}

ScrollFrame* add_scrolling_page(QTabWidget* tabs, QWidget* page, const QString& title) {
    // Framed before it joins the notebook: a page taken out of a shown notebook again
    // would put another page in front, which lays that one out for nothing.
    auto* frame = new ScrollFrame(nullptr, 0);
    frame->setObjectName(page->objectName());
    frame->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    frame->viewport()->setAutoFillBackground(false);
    frame->inner()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(frame->inner());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    tabs->addTab(frame, title);
    return frame;
}

}  // namespace ui
