/*
 * Pins down how numbers pass between typed text, values and slider positions. Typed text may use a
 * decimal comma, and text that is no number leads to a fallback or to nullopt. SliderScale maps a
 * range to whole positions counted from its lower end, so a value has to survive the way to a
 * position and back.
 */
#include "project/visual_values.h"

#include "project/visual_moon_factor.h"
#include "ui/logic/visual_slider.h"

#include <gtest/gtest.h>

namespace {

TEST(visual_values, significant_text_drops_trailing_zeros_and_switches_to_exponents) {
    struct Case {
        double v;
        int digits;
        const char* want;
    };
    // The digits count significant places, not decimals: 1234.5 with three becomes 1.23e+03. Small
    // values are written out down to 0.0001; 0.00001 switches to an exponent.
    const Case cases[] = {{1.0, 4, "1"},       {0.35, 4, "0.35"},       {2.5, 4, "2.5"},     {1.0 / 3, 3, "0.333"},
                          {1234.5, 3, "1.23e+03"}, {0.00001, 4, "1e-05"}, {0.0001, 4, "0.0001"}, {2.0, 4, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(project::significant_text(c.v, c.digits), c.want);
    }
}

TEST(visual_values, channel_inputs_read_as_whole_numbers_truncated_toward_zero) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    // The text is read as a decimal and then cut, so "-3.9" gives -3, not -4. 300 passes, as the
    // range of a channel is not applied here; 1e30 does not fit the integer type and counts as
    // unreadable.
    const Case cases[] = {{"128", 128}, {" 7 ", 7},  {"12.9", 12},       {"-3.9", -3},           {"1e2", 100},
                          {"0,5", 0},   {"300", 300}, {"", std::nullopt}, {"x1", std::nullopt}, {"1e30", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(project::read_input_channel(c.text), c.want);
    }
}

TEST(visual_values, as_value_falls_back_when_absent_or_unreadable) {
    const auto typed = inputs::make_text_var("0,25");
    const auto letters = inputs::make_text_var("abc");
    EXPECT_EQ(project::as_value(typed.get(), 9.0), 0.25);
    EXPECT_EQ(project::as_value(letters.get(), 9.0), 9.0);
    EXPECT_EQ(project::as_value(nullptr, 9.0), 9.0);
    // The temporary variable lives to the end of the full expression, so the raw pointer is valid
    // during the call.
    EXPECT_EQ(project::as_channel_value(inputs::make_text_var("127.9").get(), 0), 127);
    EXPECT_EQ(project::as_channel_value(letters.get(), 42), 42);
}

TEST(visual_values, source_values_count_missing_as_zero_and_show_unreadable_text_as_it_stands) {
    EXPECT_EQ(project::source_decimal(std::nullopt, 4).value, 0.0);
    EXPECT_EQ(project::source_decimal("", 4).shown, "0");
    EXPECT_EQ(project::source_decimal("0.123456", 4).shown, "0.1235");
    // Unreadable text counts as 0 in calculations but is shown as it stands; read is false, which
    // tells it from a real 0.
    const auto bad = project::source_decimal("viel", 4);
    EXPECT_EQ(bad.value, 0.0);
    EXPECT_EQ(bad.shown, "viel");
    EXPECT_FALSE(bad.read);

    // The second argument is the value of an absent channel.
    EXPECT_EQ(project::source_channel(std::nullopt, 255).value, 255);
    EXPECT_EQ(project::source_channel("", 0).shown, "0");
    EXPECT_EQ(project::source_channel("127.5", 0).value, 127);
    EXPECT_EQ(project::source_channel("rot", 0).shown, "rot");
}

TEST(visual_values, effective_moon_resource_factor_follows_the_factor_fields) {
    struct Case {
        const char* resource;
        const char* diameter;
        double want;
    };
    // "auto" and an empty field give 1 / diameter, e.g. 1 / 0.4 = 2.5, or 1 if the diameter is not
    // a positive number. A number is taken as it is, even -2; other text and "inf" give 1.
    const Case cases[] = {
        {"auto", "0,4", 2.5}, {" AuTo ", "0.4", 2.5}, {"", "0.5", 2.0},   {"auto", "0", 1.0},
        {"auto", "-2", 1.0},  {"auto", "x", 1.0},     {"1,5", "0.4", 1.5}, {"-2", "0.4", -2.0},
        {"abc", "0.4", 1.0},  {"inf", "0.4", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " | " + c.diameter);
        EXPECT_DOUBLE_EQ(project::effective_moon_resource_factor(c.resource, c.diameter), c.want);
    }
    EXPECT_EQ(project::effective_header(2.5, "de"), "Effektiv (x2.5)");
    EXPECT_EQ(project::effective_header(1.0 / 0.3, "de"), "Effektiv (x3.33)");
}

TEST(visual_slider, fine_scale_maps_six_place_values_both_ways) {
    const ui::SliderScale scale(-1.0, 1.0);
    EXPECT_EQ(scale.max_position(), 2'000'000);
    // The position is the distance from the lower end in millionths: (0.35 + 1) x 1,000,000 =
    // 1,350,000.
    EXPECT_EQ(scale.position(0.35), 1'350'000);
    EXPECT_EQ(scale.value(1'350'000), 0.35);
    EXPECT_EQ(scale.text(1'350'000), "0.35");
    EXPECT_EQ(scale.text(0), "-1.0");
    EXPECT_EQ(scale.text(1'000'000), "0.0");
    EXPECT_EQ(scale.position(-7.0), 0);  // typed values beyond the range park the slider at its end
    EXPECT_EQ(scale.position(7.0), 2'000'000);
    EXPECT_EQ(scale.value(5'000'000), 1.0);
    EXPECT_EQ(scale.position_of(" 0,300002 "), 1'300'002);
    EXPECT_EQ(scale.position_of("abc"), std::nullopt);

    // Every 6-place value of a range comes back unchanged through its position.
    const ui::SliderScale wide(0.0, 5.0);
    // The step samples about 500 of the five million positions, with changing last digits.
    for (int p = 0; p <= wide.max_position(); p += 9973) {
        SCOPED_TRACE(p);
        EXPECT_EQ(wide.position(wide.value(p)), p);
        EXPECT_EQ(wide.position_of(wide.text(p)), p);
    }
}

TEST(visual_slider, channel_scale_moves_in_whole_steps) {
    const ui::SliderScale channel(0.0, 255.0, 1);
    EXPECT_EQ(channel.max_position(), 255);
    EXPECT_EQ(channel.text(128), "128");
    // A typed fraction is cut, not rounded, and 300 stops at the upper end.
    EXPECT_EQ(channel.position_of("127.6"), 127);
    EXPECT_EQ(channel.position_of("300"), 255);
}

}  // namespace
