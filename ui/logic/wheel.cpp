#include "ui/logic/wheel.h"

namespace ui {

int WheelLines::feed(int delta) {
    if (delta == 0) return 0;
    // A change of direction drops what was left of the other one.
    if ((pending_ > 0) != (delta > 0)) pending_ = 0;
    pending_ += delta;
    const int lines = -pending_ / 120;  // truncated toward zero
    pending_ += lines * 120;
    return lines;
}

}  // namespace ui
