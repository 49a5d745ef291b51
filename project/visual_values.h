#pragma once

#include "project/inputs/var.h"
#include "project/input_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace project {

// A channel input as read_entry_number reads it, truncated toward zero ("12.9" gives 12); nullopt also beyond 64 bits.
std::optional<std::int64_t> read_input_channel(std::string_view text);

// The value of `v`, or `fallback` when `v` is null or its text does not read.
double as_value(const TextVar* v, double fallback);

// The value of `v` as a whole number, or `fallback` when `v` is null or does not read.
std::int64_t as_channel_value(const TextVar* v, std::int64_t fallback);

// At most `digits` significant digits, no trailing zeros, exponent form for very
// small or large values: (1.0, 4) gives "1", (1234.5, 3) gives "1.23e+03".
std::string significant_text(double v, int digits);

// A source field read for comparison, and how its grey cell shows it.
struct SourceNumber {
    double value = 0.0;
    std::string shown;
    bool read = true;  // false when the text is no number
};

// A decimal field: absent or empty counts as 0; a text that does not read counts as
// 0 and is shown as it stands, so the fault stays visible.
SourceNumber source_decimal(std::optional<std::string_view> text, int digits);

// A colour channel: `absent` when missing or empty, a decimal truncated toward zero;
// a text that does not read counts as 0 and is shown as it stands.
struct SourceChannel {
    std::int64_t value = 0;
    std::string shown;
};
SourceChannel source_channel(std::optional<std::string_view> text, std::int64_t absent);

// Text for a variable holding `v`: "1.0", "0.35".
std::string number_input_text(double v);

}  // namespace project
