/*
 * Places the window on the screen: start_box centres the start size, and fit_into then shrinks and
 * moves it into the available area. Boxes measure the content alone, so the frame's margins are
 * added or taken off at each edge.
 */
#include "ui/logic/window_fit.h"

#include <algorithm>

namespace ui {

ScreenBox fit_into(const ScreenBox& content, const FrameMargins& frame, const ScreenBox& available) {
    ScreenBox out = content;
    // The size comes first, since the position limits below depend on it.
    out.width = std::min(content.width, available.width - frame.left - frame.right);
    out.height = std::min(content.height, available.height - frame.top - frame.bottom);
    // The right and bottom edges first, so that a window larger than the area keeps its title bar in view.
    out.x = std::min(out.x, available.x + available.width - frame.right - out.width);
    out.y = std::min(out.y, available.y + available.height - frame.bottom - out.height);
    out.x = std::max(out.x, available.x + frame.left);
    out.y = std::max(out.y, available.y + frame.top);
    return out;
}

ScreenBox start_box(const FrameMargins& frame, const ScreenBox& available) {
    const int outer_width = START_WIDTH + frame.left + frame.right;
    const int outer_height = START_HEIGHT + frame.top + frame.bottom;
    // In 1280 × 720 at the origin with ASSUMED_FRAME this is x 260, y -15; fit_into makes it y 38,
    // height 674.
    const ScreenBox centred{available.x + (available.width - outer_width) / 2 + frame.left,
                            available.y + (available.height - outer_height) / 2 + frame.top, START_WIDTH,
                            START_HEIGHT};
    return fit_into(centred, frame, available);
}

}  // namespace ui
