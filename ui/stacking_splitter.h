#pragma once

#include <QSplitter>

namespace ui {

// A splitter that sets its panes side by side where its width holds their least widths
// and one above the other where it does not, so that a narrow window never cuts the
// right-hand pane. It asks only for the width of its widest pane.
class StackingSplitter : public QSplitter {
public:
    explicit StackingSplitter(QWidget* parent = nullptr) : QSplitter(Qt::Horizontal, parent) {}

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The least width of the panes side by side.
    int side_by_side_width() const;
    void choose_orientation();
};

}  // namespace ui
