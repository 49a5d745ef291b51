/*
 * Converts between numbers, entry texts and whole slider positions. All ways to a position end in
 * position(), which rounds and clamps, and all ways back go through value().
 */
#include "ui/logic/visual_slider.h"

#include "engine/text_forms.h"
#include "project/inputs/entry_number.h"
#include "ui/logic/input_names.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ui {

namespace {

// The decimal places of one step, counted by dividing by ten: 1 gives 0, 100 gives 2, 1'000'000
// gives 6.
int decimals_of(int steps_per_unit) {
    int places = 0;
    for (int s = steps_per_unit; s > 1; s /= 10) ++places;
    return places;
}

}  // namespace

SliderScale::SliderScale(double lo, double hi, int steps_per_unit)
    : lo_(lo),
      steps_per_unit_(steps_per_unit),
      max_position_(static_cast<int>(std::llround((hi - lo) * steps_per_unit))) {
    assert(hi >= lo && steps_per_unit > 0);
    // Keeps the last position within an int; [-1, 1] in fine steps ends at 2'000'000.
    assert((hi - lo) * steps_per_unit < 2e9);
}

int SliderScale::position(double v) const {
    // NaN passes through clamp unchanged, and casting it to int is undefined.
    if (std::isnan(v)) return 0;
    const double steps = std::round((v - lo_) * steps_per_unit_);
    // Clamped while still a double, so that a huge or infinite value fits the int.
    return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(max_position_)));
}

double SliderScale::value(int position) const {
    const int p = std::clamp(position, 0, max_position_);
    return engine::round_places(lo_ + static_cast<double>(p) / steps_per_unit_, decimals_of(steps_per_unit_));
}

std::string SliderScale::text(int position) const {
    const double v = value(position);
    return steps_per_unit_ == 1 ? engine::integer_text(static_cast<long long>(v)) : engine::double_text(v);
}

std::optional<int> SliderScale::position_of(std::string_view text) const {
    auto v = read_entry_number(text);
    if (!v) return std::nullopt;
    // Whole-step inputs hold whole numbers: 127.6 stands for 127.
    if (steps_per_unit_ == 1) *v = std::trunc(*v);
    return position(*v);
}

}  // namespace ui
