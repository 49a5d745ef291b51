/*
 * Turns numbers into the text forms written to files and reads numbers back from text. Writers go
 * through std::to_chars and readers through std::from_chars, so the decimal point does not depend
 * on the locale. Writers of doubles throw Error for NaN and infinity, while readers return nullopt
 * for text they do not accept. number_text picks between the integer and the decimal form, and the
 * rounding writers build on round_places or nearbyint before using the same forms.
 */
#include "text_forms.h"

#include "error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

void require_finite(double v) {
    if (!std::isfinite(v)) throw Error(std::isnan(v) ? "Ergebnis ist keine Zahl (NaN)" : "Ergebnis ist unendlich groß");
}

// Written out because std::isspace depends on the locale and is undefined for negative char
// values, such as bytes of UTF-8 text.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Room for the fixed form of the largest double with the most decimals we ask for.
using Buffer = std::array<char, 400>;

}  // namespace

std::string integer_text(std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters.
    std::array<char, 24> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

// Takes the shortest digits that read back as the same double and sets the point itself. The
// result has a decimal point or an exponent, so 3 becomes "3.0".
std::string double_text(double v) {
    require_finite(v);
    // Zero is handled apart to keep its sign.
    if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
    std::array<char, 40> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));

    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    // Splits the scientific form into bare digits and exponent: 1500 arrives as "1.5e+03" and
    // gives digits "15" and exponent 3.
    const auto e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // from_chars does not accept a leading plus sign.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // Within this range the number is written out, outside it with an exponent: 0.0001 stays
    // "0.0001", 0.00001 becomes "1e-05", and 1e16 becomes "1e+16".
    if (exponent >= -4 && exponent < 16) {
        if (exponent >= 0) {
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                // Fewer digits than integer places: "15" with exponent 3 needs four places, so two
                // zeros follow and 1500 gives "1500.0".
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                // The point falls inside the digits: 12.5 has digits "125" and exponent 1, so it
                // is cut after two.
                out += digits.substr(0, int_len);
                out += '.';
                out += digits.substr(int_len);
            }
        } else {
            out += "0.";
            // The exponent counts the first digit's place, so one zero fewer is needed: 0.0025 has
            // exponent -3 and gets two zeros before "25".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int mag = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in "1.5e-07".
    if (mag < 10) out += '0';
    out += std::to_string(mag);
    return out;
}

std::string integral_text(double v) {
    require_finite(v);
    // Covers negative zero too, which would otherwise come out as "-0".
    if (v == 0) return "0";
    Buffer buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 0);
    return std::string(buf.data(), r.ptr);
}

// A whole value is written without point or exponent however large it is: 3.0 gives "3" and 1e20
// gives all 21 digits, while 2.5 stays "2.5".
std::string number_text(double v) {
    require_finite(v);
    return std::trunc(v) == v ? integral_text(v) : double_text(v);
}

std::string number_text(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return integer_text(*i);
    if (const auto* d = std::get_if<double>(&v)) return number_text(*d);
    return std::get<std::string>(v);
}

// Rounds by way of text: the value is written with `places` decimals and read back, so the result
// is the double nearest to that decimal.
double round_places(double v, int places) {
    require_finite(v);
    // The fixed form is correctly rounded from the exact binary value, which is
    // what makes 0.00015 go down and 0.00025 go up at four places.
    Buffer buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, places);
    double out = 0;
    std::from_chars(buf.data(), r.ptr, out);
    return out;
}

// Keeps the decimal form for whole results: 3 gives "3.0", and 1.23456789 gives "1.234568".
std::string six_place_text(double v) { return double_text(round_places(v, 6)); }

// Drops the decimals of whole results: 3.00001 gives "3", and 1.23456 gives "1.2346".
std::string four_place_text(double v) { return number_text(round_places(v, 4)); }

std::string nearest_integer_text(double v) {
    require_finite(v);
    // In the default rounding mode ties go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
    // A value such as -0.4 becomes negative zero and is written "0".
    return integral_text(std::nearbyint(v));
}

// Unlike the other forms it keeps trailing zeros: 1.5 with two places gives "1.50".
std::string fixed_text(double v, int places) {
    require_finite(v);
    Buffer buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, places);
    return std::string(buf.data(), r.ptr);
}

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Takes blanks around the number and one sign, but the rest must be digits: "+7" reads as 7, while
// "", "-" and "7.0" give nullopt.
std::optional<std::int64_t> read_integer(std::string_view text) {
    std::string_view s = trim_blanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!is_digit(c)) return std::nullopt;
    // Read the magnitude as unsigned so that the most negative value fits too.
    std::uint64_t mag = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), mag);
    // Digits alone can fail only by exceeding 64 bits.
    if (r.ec != std::errc{}) return std::nullopt;
    constexpr std::uint64_t LIMIT = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (mag > LIMIT + 1) return std::nullopt;
        // The magnitude 9223372036854775808 does not fit the signed type, so it cannot be
        // converted and negated and its result is named directly.
        return mag == LIMIT + 1 ? INT64_MIN : -static_cast<std::int64_t>(mag);
    }
    if (mag > LIMIT) return std::nullopt;
    return static_cast<std::int64_t>(mag);
}

std::optional<double> read_decimal(std::string_view text) {
    std::string_view s = trim_blanks(text);
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a plus; it is put back on the
    // way out.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Check the grammar ourselves: from_chars would also take "inf", "nan" and hex.
    std::size_t i = 0, int_digits = 0, frac_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
    if (int_digits + frac_digits == 0) return std::nullopt;
    // Marks where the exponent begins, so its digits are not mistaken for the number's own in the
    // zero test below.
    const std::size_t mantissa_end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large has no finite value.
        bool mantissa_zero = true;
        for (std::size_t k = 0; k < mantissa_end; ++k)
            if (is_digit(s[k]) && s[k] != '0') mantissa_zero = false;
        const auto e = s.find_first_of("eE");
        // s[e + 1] exists, since the grammar check demanded a digit after the e. "1e-400" thus
        // reads as zero and "1e400" gives nullopt.
        const bool tiny = mantissa_zero || (e != std::string_view::npos && s[e + 1] == '-');
        if (!tiny) return std::nullopt;
        v = 0;
    } else if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// Accepts a comma as the decimal mark: "1,5" reads as 1.5. Grouping is not understood: "1.234,5"
// turns into two points and gives nullopt, and "1,234" reads as 1.234.
std::optional<double> read_typed_decimal(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return read_decimal(s);
}

}  // namespace engine
