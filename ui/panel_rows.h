#pragma once

#include <QColor>

#include <string_view>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

class ScrollFrame;

// How a cell's text looks: a point size of 0 keeps the font's own.
struct CellStyle {
    bool bold = false;
    int point_size = 0;
    QColor colour;  // invalid: the palette's text colour
};

inline const QColor GREY_TEXT(0x80, 0x80, 0x80);
inline const QColor PREVIEW_BLUE(0x3a, 0x9b, 0xdc);

// A left-aligned label at least `chars` average characters wide, and never narrower than its text.
QLabel* cell(std::string_view text, int chars = 0, const CellStyle& style = {});

// A line edit `chars` digits wide.
QLineEdit* narrow_line_edit(QWidget* measure, int chars);

// A scroll frame of `height` pixels that also scrolls sideways when its rows are wider
// than the window; the caller places it.
ScrollFrame* wide_scroll_frame(QWidget* parent, int height);

// Empties `frame` (whose layout holds one content widget) and returns a fresh, empty
// content widget in its place. The old content goes once control returns to the event
// loop, since the button that asked for the change may be inside it.
QWidget* replace_content(QWidget* frame);

}  // namespace ui
