/*
 * Turns typed and source texts into numbers and numbers back into text. The readers of typed input
 * return a fallback or nullopt when a text does not read, while source_decimal and source_channel
 * also return the text to show beside the input.
 */
#include "project/visual_values.h"

#include "engine/text_forms.h"
#include "project/inputs/entry_number.h"
#include "project/input_names.h"

#include <array>
#include <charconv>
#include <cmath>

namespace project {

namespace {

// Doubles at or beyond 2^63 do not fit a channel.
constexpr double INT64_BOUND = 9223372036854775808.0;

// The test is written as a negation so that NaN, for which both comparisons are false, is refused
// too.
std::optional<std::int64_t> truncated(double v) {
    const double t = std::trunc(v);
    if (!(t > -INT64_BOUND - 1.0 && t < INT64_BOUND)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace

// Integers are read directly first, because a double cannot hold every integer above 2^53. Other
// numbers lose their fraction, so 12.7 becomes 12.
std::optional<std::int64_t> read_input_channel(std::string_view text) {
    if (const auto i = engine::read_integer(text)) return i;
    const auto v = read_entry_number(text);
    if (!v) return std::nullopt;
    return truncated(*v);
}

double as_value(const TextVar* v, double fallback) {
    if (v == nullptr) return fallback;
    return read_entry_number(v->get()).value_or(fallback);
}

std::int64_t as_channel_value(const TextVar* v, std::int64_t fallback) {
    if (v == nullptr) return fallback;
    return read_input_channel(v->get()).value_or(fallback);
}

std::string significant_text(double v, int digits) {
    // printf would write the desktop's decimal comma once Qt has set the locale.
    std::array<char, 64> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, digits);
    // to_chars writes no terminating zero, so the length comes from `r.ptr`.
    return std::string(buf.data(), r.ptr);
}

SourceNumber source_decimal(std::optional<std::string_view> text, int digits) {
    if (!text || text->empty()) return {0.0, significant_text(0.0, digits)};
    if (const auto v = engine::read_decimal(*text)) return {*v, significant_text(*v, digits)};
    // Text that is no number counts as 0 but is shown as it stands.
    return {0.0, std::string(*text), false};
}

// `absent` applies only to missing or empty text; text that does not read, or lies out of range,
// counts as 0 even for alpha.
SourceChannel source_channel(std::optional<std::string_view> text, std::int64_t absent) {
    if (!text || text->empty()) return {absent, engine::integer_text(absent)};
    std::optional<std::int64_t> v = engine::read_integer(*text);
    if (!v)
        if (const auto d = engine::read_decimal(*text)) v = truncated(*d);
    if (v) return {*v, engine::integer_text(*v)};
    return {0, std::string(*text)};
}

std::string number_input_text(double v) { return engine::double_text(v); }

}  // namespace project
