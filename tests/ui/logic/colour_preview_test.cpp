/*
 * Checks the flat list of shapes that the colour preview draws, and how its inputs are read from
 * an entry's text fields. The tests rely on the order of that list: stars, the disc's circles from
 * the rim inwards, the ring, the clouds and last the swatches. The number of clouds depends on the
 * inputs, so stars, disc and ring are reached by index from the front, and the swatches from the
 * back.
 */
#include "ui/logic/colour_preview.h"

#include "tests/project/visual_fixture.h"

#include <gtest/gtest.h>

using Kind = ui::DrawItem::Kind;

namespace {

constexpr std::size_t STARS = 120;
// The disc is a stack of filled circles whose radius falls from 110 to 2 in steps of 2, which
// makes 55. Another canvas size can change this number and so move the ring.
constexpr std::size_t CIRCLES = 55;  // on 260 × 700
constexpr std::size_t RING = STARS + CIRCLES;
// Three swatches of four items each, in this order: colour box, alpha bar, the bar's frame, label.
constexpr std::size_t SWATCH_ITEMS = 12;

std::vector<ui::DrawItem> picture(const ui::PreviewInputs& in, int w = 260, int h = 700) {
    std::vector<ui::DrawItem> out;
    ui::colour_preview_items(in, w, h, out);
    return out;
}

std::string fill_of(const ui::DrawItem& item) { return item.fill ? ui::colour_text(*item.fill) : "none"; }

void expect_box(const ui::DrawItem& item, double x0, double y0, double x1, double y1) {
    EXPECT_EQ(item.x0, x0);
    EXPECT_EQ(item.y0, y0);
    EXPECT_EQ(item.x1, x1);
    EXPECT_EQ(item.y1, y1);
}

// Items between the ring and the swatches.
std::vector<ui::DrawItem> clouds_of(const std::vector<ui::DrawItem>& items, std::size_t circles = CIRCLES) {
    // The + 1 steps over the ring. The circle count must fit the canvas the items were made for,
    // or the range starts at the wrong item.
    return {items.begin() + static_cast<long>(STARS + circles + 1), items.end() - SWATCH_ITEMS};
}

TEST(colour_preview, default_inputs_on_the_default_canvas) {
    const auto items = picture({});
    ASSERT_GE(items.size(), STARS + CIRCLES + 1 + SWATCH_ITEMS);

    for (std::size_t k = 0; k < STARS; ++k) {
        const auto& star = items[k];
        EXPECT_EQ(star.kind, Kind::oval);
        EXPECT_EQ(star.x1 - star.x0, 1);
        EXPECT_FALSE(star.outline);
        ASSERT_TRUE(star.fill);
        EXPECT_TRUE(star.fill->r == star.fill->g && star.fill->g == star.fill->b);
        EXPECT_TRUE(star.fill->r >= 140 && star.fill->r <= 255);
        EXPECT_TRUE(star.x0 >= 0 && star.x0 <= 260 && star.y0 >= 0 && star.y0 <= 700);
    }

    // Centre (130, 330), r 110: circles i = 110, 108, ..., 2; the nine down to 94 are the rim.
    expect_box(items[STARS], 20, 220, 240, 440);
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(fill_of(items[STARS + k]), "#6ca0e0") << k;
    EXPECT_EQ(fill_of(items[STARS + 9]), "#22466d");  // i = 92
    expect_box(items[STARS + CIRCLES - 1], 128, 328, 132, 332);
    EXPECT_EQ(fill_of(items[STARS + CIRCLES - 1]), "#224770");
    EXPECT_FALSE(items[STARS + 1].outline);

    const auto& ring = items[RING];
    EXPECT_EQ(ring.kind, Kind::oval);
    EXPECT_FALSE(ring.fill);
    EXPECT_EQ(ring.width, 14);
    // The ring is the atmosphere colour lifted by 60, 40 and 20: 108, 160, 224 become 168, 200,
    // 244.
    EXPECT_EQ(ui::colour_text(*ring.outline), "#a8c8f4");
    expect_box(ring, 6, 206, 254, 454);

    // Ten attempts; those drawn lie inside 0.88 r, white and stippled (trunc(255 × 0.7) < 180).
    const auto clouds = clouds_of(items);
    // Ten is an upper bound, since attempts outside the disc are dropped; the lower bound keeps
    // the loop below from passing on no clouds.
    EXPECT_GE(clouds.size(), 1u);
    EXPECT_LE(clouds.size(), 10u);
    for (const auto& cloud : clouds) {
        const double x = (cloud.x0 + cloud.x1) / 2 - 130;
        const double y = (cloud.y0 + cloud.y1) / 2 - 330;
        EXPECT_LT(x * x + y * y, 96.8 * 96.8);
        EXPECT_EQ(fill_of(cloud), "#ffffff");
        EXPECT_TRUE(cloud.stipple);
        const double p = (cloud.x1 - cloud.x0) / 2;
        const double q = (cloud.y1 - cloud.y0) / 2;
        EXPECT_TRUE(p >= 8 && p <= 25 && q >= 4 && q <= 14);
    }

    const char* labels[] = {"Atm A=255", "Cld A=255", "Amb A=255"};
    const char* colours[] = {"#6ca0e0", "#ffffff", "#dae8f8"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const double x = 10 + 82.0 * static_cast<double>(k);
        const auto* s = &items[items.size() - SWATCH_ITEMS + 4 * k];
        EXPECT_EQ(s[0].kind, Kind::rectangle);
        expect_box(s[0], x, 455, x + 60, 473);
        EXPECT_EQ(fill_of(s[0]), colours[k]);
        EXPECT_EQ(ui::colour_text(*s[0].outline), "#ffffff");
        expect_box(s[1], x, 475, x + 60, 481);
        EXPECT_EQ(fill_of(s[1]), colours[k]);
        EXPECT_FALSE(s[1].outline);
        expect_box(s[2], x, 475, x + 60, 481);
        EXPECT_FALSE(s[2].fill);
        EXPECT_EQ(ui::colour_text(*s[2].outline), "#bebebe");
        EXPECT_EQ(s[3].kind, Kind::text);
        EXPECT_EQ(s[3].text, labels[k]);
        EXPECT_EQ(s[3].x0, x + 2);
        EXPECT_EQ(s[3].y0, 483);
        EXPECT_EQ(s[3].font_size, 7);
        EXPECT_EQ(fill_of(s[3]), "#ffffff");
    }
}

TEST(colour_preview, same_size_and_inputs_give_the_same_picture_and_colours_leave_the_stars) {
    const auto first = picture({});
    const auto again = picture({});
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].x0, again[k].x0);
        EXPECT_EQ(first[k].y1, again[k].y1);
        EXPECT_EQ(first[k].fill, again[k].fill);
    }

    ui::PreviewInputs red;
    red.atmosphere = {255, 0, 0, 255};
    red.cloud = {10, 20, 30, 40};
    const auto other = picture(red);
    ASSERT_EQ(other.size(), first.size());  // the same cloud attempts pass the test
    for (std::size_t k = 0; k < STARS; ++k) EXPECT_EQ(other[k].fill, first[k].fill);
    EXPECT_EQ(clouds_of(other).front().x0, clouds_of(first).front().x0);
}

TEST(colour_preview, atmosphere_alpha_blends_the_rim_with_the_background) {
    ui::PreviewInputs in;
    in.atmosphere = {108, 160, 224, 128};
    // At alpha 128 about half of each channel comes from the atmosphere, 54 of 108 for red, and
    // the background supplies the rest up to 59.
    EXPECT_EQ(picture(in)[STARS].fill, (ui::Rgb{59, 86, 125}));
}

TEST(colour_preview, sea_level_is_held_to_the_land_and_sea_ends) {
    // Takes the innermost circle, which lies well away from the rim and so shows the face colour.
    const auto face = [](double s) {
        ui::PreviewInputs in;
        in.sea_level = s;
        return picture(in)[STARS + CIRCLES - 1].fill;
    };
    EXPECT_EQ(face(0.5), face(3.0));
    EXPECT_EQ(face(-0.5), face(-3.0));
    // The colour still changes just inside each end, so the equality beyond 0.5 comes from the
    // limit and not from a flat colour.
    EXPECT_NE(face(0.5), face(0.4));
    EXPECT_NE(face(-0.5), face(-0.4));
}

TEST(colour_preview, cloud_attempts_follow_the_coverage) {
    // Counts the clouds drawn, not the attempts, so where attempts are made the checks can give
    // bounds but no exact number.
    const auto cloud_count = [](double c) {
        ui::PreviewInputs in;
        in.cloud_coverage = c;
        return clouds_of(picture(in)).size();
    };
    EXPECT_EQ(cloud_count(0.0), 0u);
    EXPECT_EQ(cloud_count(0.04), 0u);  // trunc(0.8) = 0
    EXPECT_EQ(cloud_count(-1.0), 0u);
    EXPECT_LE(cloud_count(0.05), 1u);
    EXPECT_GE(cloud_count(1.0), cloud_count(0.5));
    EXPECT_LE(cloud_count(1e12), static_cast<std::size_t>(ui::MAX_CLOUD_ATTEMPTS));
}

TEST(colour_preview, cloud_alpha_decides_the_stipple_and_channels_are_held_to_the_colour_range) {
    ui::PreviewInputs in;
    // The colour channels are cut to 0 and 255, but the alpha of 257 reaches the stipple test
    // uncut: trunc(257 × 0.7) = 179 is still below 180.
    in.cloud = {300, -5, 128, 257};
    in.atmosphere = {-100, 250, 128, 255};
    in.ambient = {1, 2, 3, 200};
    auto items = picture(in);
    const auto clouds = clouds_of(items);
    ASSERT_FALSE(clouds.empty());
    EXPECT_TRUE(clouds.front().stipple);
    EXPECT_EQ(fill_of(clouds.front()), "#ff0080");
    // The lift comes before the cut: red is -100 + 60 = -40 and ends at 0, where cutting first
    // would give 60. Green 250 + 40 ends at 255, blue is 128 + 20 = 148.
    EXPECT_EQ(ui::colour_text(*items[RING].outline), "#00ff94");
    EXPECT_EQ(fill_of(items[items.size() - SWATCH_ITEMS]), "#00fa80");

    // An ambient alpha of 200 gives a bar 47 long under the third swatch.
    const auto* amb = &items[items.size() - 4];
    EXPECT_EQ(amb[1].x1 - amb[1].x0, 47);
    EXPECT_EQ(amb[3].text, "Amb A=200");

    // One step more gives trunc(258 × 0.7) = 180, no longer below 180, so the clouds turn solid.
    in.cloud[3] = 258;
    in.atmosphere[3] = 400;  // the bar stays within its frame
    items = picture(in);
    EXPECT_FALSE(clouds_of(items).front().stipple);
    // The full bar ends at 10 + 60 = 70, while the label below keeps the alpha as entered.
    EXPECT_EQ(items[items.size() - SWATCH_ITEMS + 1].x1, 70);
    EXPECT_EQ(items[items.size() - SWATCH_ITEMS + 3].text, "Atm A=400");
}

TEST(colour_preview, canvas_size_sets_the_geometry) {
    expect_box(picture({}, 0, 0)[STARS], 20, 220, 240, 440);  // an unreported size counts as 260 × 700
    // cx 300, cy 130; r 130 would put the labels below the canvas: r 116 keeps them in.
    const auto wide = picture({}, 601, 301);
    // Radii 116, 114, ..., 2 make 58 circles, so clouds_of needs 58 here instead of its default.
    expect_box(wide[STARS], 184, 14, 416, 246);
    EXPECT_EQ(wide.size() - clouds_of(wide, 58).size(), STARS + 58 + 1 + SWATCH_ITEMS);
    EXPECT_EQ(wide[wide.size() - 1].y0, 130 + 116 + 15 + 28);
}

TEST(colour_preview, inputs_come_from_the_shown_entry_with_defaults_for_missing_tags) {
    project::VisualVars visual;
    project::ResourceVars res;
    project::start_entries(visual, res, 9, *uitest::visual_types().find(9), settings::Json::object());
    project::VisualEntry& ice = *visual.find(9);
    // Decimals are cut, not rounded, so this gives 12; the comma in the next value is read as a
    // decimal point.
    ice.colours.find("CloudColor")->channels[0]->set("12.7");
    ice.numbers.find("CloudCoverageMinimum")->val->set("0,25");

    const auto in = ui::preview_inputs(ice);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->cloud, (std::array<std::int64_t, 4>{12, 224, 255, 128}));
    EXPECT_EQ(in->cloud_coverage, 0.25);
    EXPECT_EQ(in->atmosphere, (std::array<std::int64_t, 4>{108, 160, 224, 255}));
    EXPECT_EQ(in->ambient, (std::array<std::int64_t, 4>{218, 232, 248, 255}));
    EXPECT_EQ(in->sea_level, 0.12);
    EXPECT_EQ(in->atmosphere_density, 0.5);

    // One field that does not read voids the whole result, while an entry without any tags still
    // gives inputs.
    ice.colours.find("CloudColor")->channels[2]->set("");
    EXPECT_FALSE(ui::preview_inputs(ice));  // the canvas keeps its last good picture
    EXPECT_TRUE(ui::preview_inputs(project::VisualEntry{}));
}

}  // namespace

namespace {

// A small canvas keeps the whole disc with its ring and the swatches with their labels.
TEST(colour_preview, a_small_canvas_holds_the_disc_ring_and_swatches) {
    ui::PreviewInputs in;
    in.atmosphere_density = 1;  // the widest ring
    // Tight in width, in height and in both. At the default spacing the third swatch would end at
    // x 234, past the widths 150, 200 and 120.
    const struct { int w, h; } SIZES[] = {{150, 700}, {340, 260}, {200, 200}, {120, 120}};
    for (const auto& size : SIZES) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const auto items = picture(in, size.w, size.h);
        // Stars are left out, as one placed on the right or bottom edge may reach beyond the
        // canvas.
        for (std::size_t k = STARS; k < items.size(); ++k) {
            const ui::DrawItem& item = items[k];
            EXPECT_GE(item.x0, 0) << k;
            EXPECT_GE(item.y0, 0) << k;
            EXPECT_LE(item.x1, size.w) << k;
            // A label's box is its anchor; its text reaches about 10 pixels below.
            EXPECT_LE(item.y1 + (item.kind == Kind::text ? 10 : 0), size.h) << k;
        }
    }
}

}  // namespace
