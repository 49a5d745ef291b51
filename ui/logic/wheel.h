#pragma once

namespace ui {

// Turns wheel deltas (120 a notch) into lines to scroll, one line a notch. Deltas
// are summed, so devices that report fractions of a notch still scroll a line per
// notch; a lone partial delta scrolls nothing.
class WheelLines {
public:
    // Lines to scroll, positive downwards: +120 gives -1, -240 gives 2, +60 gives 0.
    int feed(int delta);

private:
    int pending_ = 0;
};

}  // namespace ui
