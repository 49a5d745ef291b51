#pragma once

#include "ui/logic/wheel.h"

#include <QScrollArea>

class QTabWidget;

namespace ui {

// A vertically scrolling area whose content takes the area's width; the wheel moves
// it one line a notch while the pointer is over it.
class ScrollFrame : public QScrollArea {
public:
    ScrollFrame(QWidget* parent, int height);

    // The frame into which the caller puts its content.
    QWidget* inner() const { return inner_; }

    // From now on the frame is never narrower than its content needs, so it scrolls
    // only up and down; the window's layout gives it that width.
    void follow_content_width();

    static constexpr int LINE_PIXELS = 20;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take_content_width();

    QWidget* inner_;
    WheelLines wheel_;
};

// Adds `page` to `tabs` under `title` inside a scroll frame that takes the page's name:
// in a low window the page scrolls up and down as a whole, never sideways. Once the page
// is built, the frame's `follow_content_width` keeps it as wide as the page needs.
ScrollFrame* add_scrolling_page(QTabWidget* tabs, QWidget* page, const QString& title);

}  // namespace ui
