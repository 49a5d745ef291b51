#pragma once

#include "core_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// "7", "-3".
std::string integer_text(std::int64_t v);

// Shortest text that reads back to the same double: "1.0", "0.35", "5e-05", "1e+16",
// "-0.0". Throws Error for infinity and not-a-number.
std::string double_text(double v);

// The exact decimal digits of an integral double, "-0" written as "0":
// 1e20 gives "100000000000000000000". Throws Error when not finite.
std::string integral_text(double v);

// The rule of `set_text`: integers and integral doubles as integer text, other
// doubles as double text, texts unchanged.
std::string number_text(double v);
std::string number_text(const Value& v);

// The double nearest to the multiple of 10^-places nearest to the exact value of
// `v`, exact halves to even.
double round_places(double v, int places);

// round_places(v, 6) as double text: 0.1234567 gives "0.123457", 1.0 gives "1.0".
std::string six_place_text(double v);

// round_places(v, 4) as number text: 1.00004 gives "1".
std::string four_place_text(double v);

// Nearest integer, exact halves to even, as integer text: 2.5 gives "2".
std::string nearest_integer_text(double v);

// Fixed notation with exactly `places` decimals, correctly rounded.
std::string fixed_text(double v, int places);

// `text` without the blanks (space, tab, CR, LF, FF, VT) at both ends.
std::string_view trim_blanks(std::string_view text);

// Integer field: optional surrounding whitespace, optional sign, decimal digits.
// Nullopt for anything else, including values beyond 64 bits.
std::optional<std::int64_t> read_integer(std::string_view text);

// Decimal field: optional surrounding whitespace, optional sign, digits with an
// optional point, optional exponent. No comma, no words for infinity or
// not-a-number; nullopt also for values too large for a double.
std::optional<double> read_decimal(std::string_view text);

// A number as a user types it into a field: a comma is a decimal point, as many
// keyboards write it; otherwise as read_decimal.
std::optional<double> read_typed_decimal(std::string_view text);

}  // namespace engine
