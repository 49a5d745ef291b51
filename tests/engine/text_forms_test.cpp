/*
 * Checks the conversions between numbers and text against tables of inputs with exact expected
 * results. Where a test loops over rows, a trace names the row and the non-fatal checks let the
 * later rows run too. The writing tests cover shortest form, integral values, rounding and the
 * refusal of non-finite numbers. In the reading tests, unusable input gives an empty optional.
 */
#include "engine/error.h"
#include "engine/text_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(text_forms, double_text_is_shortest_round_trip) {
    struct Case { double v; const char* want; };
    // The rows sit on both sides of each switch to exponent form: 0.0001 stays positional but
    // 0.00005 becomes 5e-05, and 9999999999999998.0 stays positional but 1e16 becomes 1e+16.
    const Case CASES[] = {
        {1.0, "1.0"},          {0.35, "0.35"},       {1234.5, "1234.5"},  {0.0001, "0.0001"},
        {0.00005, "5e-05"},    {0.000015, "1.5e-05"}, {1e16, "1e+16"},     {-0.0, "-0.0"},
        {0.0, "0.0"},          {9999999999999998.0, "9999999999999998.0"}, {1e22, "1e+22"},
        {-2.5e-300, "-2.5e-300"}, {1e100, "1e+100"}, {0.1 + 0.2, "0.30000000000000004"}, {250.0, "250.0"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(double_text(c.v), c.want);
    }
}

TEST(text_forms, number_text_writes_integral_values_without_point) {
    struct Case { Value v; const char* want; };
    // Large integral values are written digit for digit as the double holds them: 1e23 has no
    // exact double, so its nearest neighbour 99999999999999991611392 appears. Negative zero loses
    // its sign here, unlike in double_text.
    const Case CASES[] = {
        {2.0, "2"},     {std::int64_t{250}, "250"}, {0.125, "0.125"}, {-0.0, "0"},
        {1e16, "10000000000000000"}, {0.1 + 0.2, "0.30000000000000004"}, {1e20, "100000000000000000000"},
        {1e23, "99999999999999991611392"}, {std::string("abc"), "abc"}, {std::int64_t{-3}, "-3"},
        {std::int64_t{7}, "7"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(number_text(c.v), c.want);
    }
}

TEST(text_forms, rounding_forms_decide_on_the_exact_value) {
    struct Case { std::string got; const char* want; };
    // Only true ties go to the even digit, as 2.5 to 2 and 0.0625 to 0.062. The double for 0.00015
    // lies just below the tie and gives 0.0001, the one for 0.00025 just above and gives 0.0003.
    const Case CASES[] = {
        {six_place_text(0.05), "0.05"},        {six_place_text(1.0), "1.0"},
        {six_place_text(0.1234567), "0.123457"}, {six_place_text(0.1 + 0.2), "0.3"},
        {six_place_text(0.00005), "5e-05"},    {six_place_text(0.0000001), "0.0"},
        {four_place_text(0.12345678), "0.1235"}, {four_place_text(1.00004), "1"},
        {four_place_text(0.125), "0.125"},     {four_place_text(0.00015), "0.0001"},
        {four_place_text(0.00025), "0.0003"},  {nearest_integer_text(2.5), "2"},
        {nearest_integer_text(3.5), "4"},      {nearest_integer_text(-2.5), "-2"},
        {nearest_integer_text(100.4), "100"},  {nearest_integer_text(-0.4), "0"},
        {fixed_text(2.5, 4), "2.5000"},        {fixed_text(0.0625, 3), "0.062"},
        {fixed_text(0.8, 4), "0.8000"},        {fixed_text(1.25, 4), "1.2500"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(text_forms, non_finite_values_never_become_text) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(double_text(inf), Error);
    EXPECT_THROW(number_text(nan), Error);
    EXPECT_THROW(six_place_text(-inf), Error);
    EXPECT_THROW(nearest_integer_text(inf), Error);
    EXPECT_THROW(fixed_text(nan, 3), Error);
}

TEST(text_forms, integer_field_reading) {
    struct Case { const char* text; std::optional<std::int64_t> want; };
    // One past either end of the 64-bit range must be refused, not clamped or wrapped.
    const Case CASES[] = {
        {"12", 12}, {" 12 ", 12}, {"\t-3\n", -3}, {"+4", 4}, {"007", 7},
        {"12.0", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"1 2", std::nullopt},
        {"0x10", std::nullopt}, {"1_000", std::nullopt}, {"-", std::nullopt},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_integer(c.text), c.want);
    }
}

TEST(text_forms, decimal_field_reading) {
    struct Case { const char* text; std::optional<double> want; };
    // Too small and too large differ: 1e-400 underflows to 0.0, while 1e400 has no finite value
    // and is refused.
    const Case CASES[] = {
        {"0.5", 0.5}, {" 1e-3 ", 1e-3}, {"2.5E+2", 250.0}, {"-.5", -0.5}, {"5.", 5.0}, {"+7", 7.0},
        {"1e-400", 0.0}, {"0,5", std::nullopt}, {"", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"Infinity", std::nullopt}, {"1e400", std::nullopt},
        {"0x1p3", std::nullopt}, {"1.5x", std::nullopt}, {"- 1", std::nullopt},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_decimal(c.text), c.want);
    }
}
