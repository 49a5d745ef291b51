#pragma once

#include "ui/logic/colour_preview.h"

#include <QWidget>

#include <vector>

namespace ui {

// The colour preview's canvas: paints the drawing list it was last given over its dark
// background, and tells when its size changes so the owner can draw anew.
class ColourPreview : public QWidget {
    Q_OBJECT

public:
    explicit ColourPreview(QWidget* parent = nullptr);

    // Replaces the picture; an empty list leaves only the background.
    void show_items(std::vector<DrawItem> items);
    const std::vector<DrawItem>& items() const { return items_; }

    QSize sizeHint() const override { return {260, 700}; }
    // The picture scales down to what the window leaves it.
    QSize minimumSizeHint() const override { return {120, 120}; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<DrawItem> items_;
};

}  // namespace ui
