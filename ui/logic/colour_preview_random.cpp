#include "ui/logic/colour_preview_random.h"

#include <cassert>

namespace ui {

std::int64_t PreviewRandom::integer(std::int64_t lo, std::int64_t hi) {
    assert(lo <= hi && static_cast<std::uint64_t>(hi - lo) < 0xffffffffULL);
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    // Draws past the last whole multiple of `span` are thrown away, so every value is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return lo + static_cast<std::int64_t>(draw % span);
}

double PreviewRandom::uniform(double lo, double hi) {
    const std::uint64_t a = engine_() >> 5;
    const std::uint64_t b = engine_() >> 6;
    const double unit = (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) / 9007199254740992.0;
    return lo + (hi - lo) * unit;
}

}  // namespace ui
