#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Maps a value range onto whole slider positions 0..max_position(), one position per
// 1/steps_per_unit, so a slider over [-1, 1] moves in 6-place steps by default.
// A slider and an entry share one text variable: a typed text moves the slider
// (position_of), a moved slider writes text(position), and a slider that is moved
// because of typing must not rewrite the text (position_of(text) is already its position).
class SliderScale {
public:
    static constexpr int FINE_STEPS = 1'000'000;

    SliderScale(double lo, double hi, int steps_per_unit = FINE_STEPS);

    int max_position() const { return max_position_; }

    // The position nearest to `v`, held to 0..max_position().
    int position(double v) const;

    // The value at a position (held to the range), rounded to the step.
    double value(int position) const;

    // The entry text of a position: "128" for whole steps of 1, else "0.35", "1.0".
    std::string text(int position) const;

    // The position of an entry text (truncated for whole steps), or nullopt when it does not read.
    std::optional<int> position_of(std::string_view text) const;

private:
    double lo_;
    int steps_per_unit_;
    int max_position_;
};

}  // namespace ui
