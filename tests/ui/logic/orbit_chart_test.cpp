/*
 * Checks the data behind the chart that sets source ranges beside preview ranges. A row holds one
 * pair of optional bands, source and preview, for orbit and another for diameter. The rows feed
 * the tooltip and the axis end, and the geometry then turns values into x positions and y
 * positions into rows. Values that do not read leave a band out instead of failing, so the later
 * steps must cope with absent bands.
 */
#include "ui/logic/orbit_chart.h"

#include "project/inputs/orbit_tables.h"
#include "tests/project/inputs/source_types.h"

#include <gtest/gtest.h>

using test::field;
using uitest::bare;
using ui::ChartQuantity;

namespace {

// Keeps the order of the two ends, so a downward band reads 0.9..0.5 and is not mistaken for a
// sorted one.
std::string band(const std::optional<ui::ChartBand>& b) {
    return b ? ui::axis_label(b->lo) + ".." + ui::axis_label(b->hi) : "none";
}

// Source and preview band of a row, "none" where absent.
std::pair<std::string, std::string> bands(const ui::ChartRow& row, ChartQuantity q) {
    return {band(row.of(q).source), band(row.of(q).preview)};
}

TEST(orbit_chart, chart_rows_follow_the_table_and_read_both_quantities) {
    const inputs::SourceTypes loaded = uitest::types_of({
        test::body("9", "Belt", "Asteroid", "0.6", "0.7", "1", "2"),
        test::body("1", "Sun", "Star", "0", "0", "500", "600"),
        test::body("4", "Gas", "Planet", "0.9", "0.5", "1000", "2000"),  // downward: kept as read
        test::body("3", "Rock", "Planet", "0.1", "x", "", "375"),
        bare("5", "Ice", "Planet", field("OrbitalDistanceFromSunRatioMinimum", "0,2")),
    });
    // A band needs both ends: \"oops\" costs type 9 its orbit band but not its diameter, and type
    // 4 has no diameter at all. Type 5 has no preview entry, yet keeps its row.
    const inputs::PreviewValues preview = {
        {3, {{"min", "0.05"}, {"max", "0.2"}, {"dmin", "30"}, {"dmax", "40"}}},
        {9, {{"min", "0.3"}, {"max", "oops"}, {"dmin", "1"}, {"dmax", "2"}}},
        {4, {{"min", "0.45"}, {"max", "0.25"}}},
    };
    const auto rows = ui::chart_rows(loaded, inputs::PLANET_TABLE, &preview);
    ASSERT_EQ(rows.size(), 4u);

    struct Case {
        engine::Id id;
        ui::ChartKind kind;
        std::pair<std::string, std::string> orbit, diameter;
    };
    // The types were loaded as 9, 1, 4, 3, 5; the star is left out of this table and the rest are
    // in id order.
    const Case CASES[] = {
        {3, ui::ChartKind::planet, {"none", "0.05..0.2"}, {"none", "30..40"}},
        {4, ui::ChartKind::planet, {"0.9..0.5", "0.45..0.25"}, {"1000..2000", "none"}},
        {5, ui::ChartKind::planet, {"none", "none"}, {"none", "none"}},  // "0,2" is no source number
        {9, ui::ChartKind::asteroid, {"0.6..0.7", "none"}, {"1..2", "1..2"}},
    };
    for (std::size_t i = 0; i < std::size(CASES); ++i) {
        const Case& c = CASES[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(rows[i].id, c.id);
        EXPECT_EQ(rows[i].kind, c.kind);
        EXPECT_EQ(bands(rows[i], ChartQuantity::orbit), c.orbit);
        EXPECT_EQ(bands(rows[i], ChartQuantity::diameter), c.diameter);
    }
    EXPECT_EQ(rows[0].name, "Rock");

    // Before the first preview no row has a colour band.
    for (const ui::ChartRow& row : ui::chart_rows(loaded, inputs::STAR_TABLE, nullptr)) {
        EXPECT_EQ(row.kind, ui::ChartKind::star);
        EXPECT_EQ(bands(row, ChartQuantity::diameter), (std::pair<std::string, std::string>{"500..600", "none"}));
    }
}

TEST(orbit_chart, moon_rows_show_the_base_planets_source_beside_the_moons_preview) {
    const inputs::SourceTypes loaded = uitest::types_of({
        test::body("3", "Rock", "Planet", "0.1", "0.4", "100", "200"),
        test::body("6", "Belt", "Asteroid", "0.6", "0.7", "1", "2"),
    });
    // The moon_of value marks a moon and names its base by id, so type 3 makes no row. The base 9
    // of type 42 is not among the loaded types.
    const inputs::PreviewValues preview = {
        {3, {{"name", "Rock"}, {"min", "0.1"}, {"max", "0.4"}, {"dmin", "100"}, {"dmax", "200"}}},
        {42, {{"name", "Ghost (M)"}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}, {"moon_of", "9"}}},
        {40, {{"name", "Belt (M)"}, {"min", "0.2"}, {"max", "0.25"}, {"dmin", "0.5"}, {"dmax", "1"}, {"moon_of", "6"}}},
        {41, {{"name", "Rock (M)"}, {"min", "0.03"}, {"max", "0.12"}, {"dmin", "30"}, {"dmax", "60"}, {"moon_of", "3"}}},
    };
    const auto rows = ui::moon_chart_rows(preview, &loaded);
    ASSERT_EQ(rows.size(), 3u);
    // Moon 40 takes its kind from its base, asteroid 6.
    EXPECT_EQ(rows[0].kind, ui::ChartKind::asteroid);
    EXPECT_EQ(bands(rows[1], ChartQuantity::orbit), (std::pair<std::string, std::string>{"0.1..0.4", "0.03..0.12"}));
    EXPECT_EQ(ui::chart_tooltip(rows[1], ChartQuantity::diameter), "41 Rock (M): Rock 100–200 → 30–60");
    // The first question mark stands for the base's name, the second for its range.
    EXPECT_EQ(ui::chart_tooltip(rows[2], ChartQuantity::orbit), "42 Ghost (M): ? ? → 1–2");

    // Without loaded types there is no base to show.
    const auto unloaded = ui::moon_chart_rows(preview, nullptr);
    ASSERT_EQ(unloaded.size(), 3u);
    EXPECT_FALSE(unloaded[1].of(ChartQuantity::orbit).source);
    EXPECT_TRUE(unloaded[1].of(ChartQuantity::orbit).preview);
}

TEST(orbit_chart, tooltip_names_the_type_and_its_numbers) {
    ui::ChartRow row{.id = 7, .name = "Rock", .kind = ui::ChartKind::planet, .base_name = {}, .bands = {}};
    EXPECT_EQ(ui::chart_tooltip(row, ChartQuantity::orbit), "7 Rock: ?");
    // Slot 0 holds the orbit and slot 1 the diameter; tests that fill the bands directly depend on
    // this.
    row.bands[0].source = ui::ChartBand{0.1, 0.4};
    EXPECT_EQ(ui::chart_tooltip(row, ChartQuantity::orbit), "7 Rock: 0.1–0.4");
    // The label rounds away the tiny excess, so 0.15000001 shows as 0.15.
    row.bands[0].preview = ui::ChartBand{0.0375, 0.15000001};
    EXPECT_EQ(ui::chart_tooltip(row, ChartQuantity::orbit), "7 Rock: 0.1–0.4 → 0.0375–0.15");
}

TEST(orbit_chart, axis_ends_at_the_largest_value_rounded_up_to_two_digits) {
    struct Case {
        double lo, hi;
        double want;
    };
    // Rounding goes up, so the largest value stays on the axis: 1.23 gives 1.3 and 30001 gives
    // 31000. A value that already has two digits, such as 1.2, must stay as it is.
    const Case CASES[] = {
        {0.1, 1.2, 1.2}, {0.1, 1.23, 1.3}, {0.01, 0.456, 0.46}, {100, 32000, 32000},
        {30001, 3, 31000},  // a downward band ends at its larger value
        {0, 0, 1.0},        // nothing above 0: a unit axis
        {-2, -1, 1.0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.hi);
        ui::ChartRow row;
        // A preview band alone is enough to set the axis.
        row.bands[1].preview = ui::ChartBand{c.lo, c.hi};
        EXPECT_DOUBLE_EQ(ui::chart_axis_end({row}, ChartQuantity::diameter), c.want);
        EXPECT_EQ(ui::chart_axis_end({row}, ChartQuantity::orbit), 1.0);  // the other quantity has no band
    }
    EXPECT_EQ(ui::axis_label(0.25), "0.25");
    EXPECT_EQ(ui::axis_label(32000), "32000");
    // A tiny negative value must not appear as -0.
    EXPECT_EQ(ui::axis_label(-0.00001), "0");
}

TEST(orbit_chart, geometry_maps_values_and_finds_rows) {
    // The axis keeps 6 pixels free at both ends: 24 + 6 = 30 and 212 - 6 = 206. Value 1 is half of
    // 2.0, so it lands at 30 + 176 / 2 = 118.
    const ui::ChartGeometry g{.width = 212, .label_width = 24, .axis_end = 2.0};  // axis from 30 to 206
    EXPECT_EQ(g.x_of(0), 30);
    EXPECT_EQ(g.x_of(1), 118);
    EXPECT_EQ(g.x_of(2), 206);
    EXPECT_EQ(g.x_of(5), 206);   // clamped to the axis
    EXPECT_EQ(g.x_of(-1), 30);
    const ui::ChartGeometry narrow{.width = 10, .label_width = 24, .axis_end = 1};
    // With the same margin the right end would be 10 - 6 = 4, left of the start at 30, and the
    // scale would run backwards.
    EXPECT_GT(narrow.right(), 30);  // never an empty axis

    constexpr int H = ui::ChartGeometry::ROW_HEIGHT;
    struct Hit {
        int y;
        std::optional<std::size_t> row;
    };
    // Row i covers y from i × H up to, but not including, (i + 1) × H. Anything above the first or
    // below the last row hits nothing.
    const Hit HITS[] = {{-1, std::nullopt}, {0, 0}, {H - 1, 0}, {H, 1}, {3 * H - 1, 2}, {3 * H, std::nullopt}};
    for (const Hit& h : HITS) {
        SCOPED_TRACE(h.y);
        EXPECT_EQ(ui::ChartGeometry::row_at(h.y, 3), h.row);
    }
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(ui::ChartGeometry::rows_between(0, 10 * H, 255), (Range{0, 10}));
    // The result is a first row and one past the last. This span begins inside row 1 and reaches
    // one pixel into row 2, so both are included; the next case is cut at the row count.
    EXPECT_EQ(ui::ChartGeometry::rows_between(H + 1, 2 * H + 1, 255), (Range{1, 3}));
    EXPECT_EQ(ui::ChartGeometry::rows_between(250 * H, 300 * H, 255), (Range{250, 255}));
    EXPECT_EQ(ui::ChartGeometry::height_for(255), 255 * H);
}

}  // namespace
