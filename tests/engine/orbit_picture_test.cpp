#include "engine/orbit_picture.h"
#include "tests/engine/decoded_png.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using test::body;
using test::field;

std::string colour(const std::string& tag, const std::string& r, const std::string& g, const std::string& b) {
    return "\t\t<" + tag + ">\n" + field("R", r) + field("G", g) + field("B", b) + field("A", "255") + "\t\t</" + tag +
           ">\n";
}

// The picture of the mod built from `types`, as the export writes it and a viewer reads it.
test::DecodedPng picture_of(const std::vector<std::string>& types) {
    test::TempDir tmp;
    tmp.write("OrbTypes.xml", test::orb_file(types));
    const engine::BuiltMod mod = engine::build_mod_with_moons(tmp.path(), test::default_params(), [](std::string_view) {});
    return test::decode_png(engine::encode_png(engine::orbit_picture(mod.root, mod.moons)));
}

struct Rgb {
    int r, g, b;
};

// How far from the middle the pixels of a colour lie: where a type of that colour was drawn.
struct Reach {
    std::optional<double> nearest, farthest;
};
template <class Pred>
Reach reach_of(const test::DecodedPng& png, Pred is_colour) {
    Reach out;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const std::uint32_t c = png.at(x, y);
            if (!is_colour(Rgb{int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)})) continue;
            const double d = std::hypot(x + 0.5 - png.width / 2.0, y + 0.5 - png.height / 2.0);
            out.nearest = std::min(out.nearest.value_or(d), d);
            out.farthest = std::max(out.farthest.value_or(d), d);
        }
    return out;
}

// One channel clearly outweighs the other two, as in a pure colour laid over the night sky.
bool red(Rgb c) { return c.r >= 90 && c.r >= 2 * std::max(c.g, c.b); }
bool green(Rgb c) { return c.g >= 90 && c.g >= 2 * std::max(c.r, c.b); }
bool blue(Rgb c) { return c.b >= 90 && c.b >= 2 * std::max(c.r, c.g); }

const std::vector<std::string> SYSTEM = {
    body("0", "Sun", "Star", "0", "1", "1000", "2000", colour("StarColor", "255", "60", "255")),
    body("7", "Red", "Planet", "0.1", "0.3", "250", "375",
         colour("AtmosphereColor", "220", "40", "40") + test::children({{"9", "0.5"}})),
    body("8", "Blue", "Planet", "0.6", "1", "250", "375", colour("AtmosphereColor", "40", "40", "220")),
    body("9", "Green", "Planet", "0.4", "0.5", "250", "375", colour("AtmosphereColor", "40", "220", "40")),
};

// The thumbnail shows the system: the star in its colour in the middle, each type's
// orbit band as a ring segment in its colour at its distance, the moons beside their planet.
TEST(orbit_picture, shows_the_star_the_bands_at_their_distances_and_the_moons) {
    const test::DecodedPng png = picture_of(SYSTEM);
    ASSERT_EQ(png.width, 512);
    ASSERT_EQ(png.height, 512);
    const std::uint32_t middle = png.at(256, 256);
    EXPECT_GT(middle >> 16, ((middle >> 8) & 0xFF) + 50) << std::hex << middle;
    EXPECT_GT(middle & 0xFF, ((middle >> 8) & 0xFF) + 50) << std::hex << middle;

    const Reach r = reach_of(png, red), b = reach_of(png, blue), g = reach_of(png, green);
    ASSERT_TRUE(r.nearest && b.nearest && g.nearest) << "a band is missing";
    // 0.1–0.3 lies inside 0.6–1, on one scale from the star to the picture's edge.
    EXPECT_LT(*r.farthest, *b.nearest);
    EXPECT_GT(*b.farthest - *b.nearest, 1.5 * (*r.farthest - *r.nearest));
    EXPECT_LT(*b.farthest, 256);
    EXPECT_GT(*r.nearest, 30) << "the star stays clear of the bands";
    // Green is a band of its own beyond red, and the moon the red planet lists.
    EXPECT_LT(*g.nearest, *r.farthest);
    EXPECT_GT(*g.farthest, *r.farthest);
}

// A colour that does not read takes its category's; a system without a star still
// gets one. The pixels never change, on any platform: the checksum is the Linux and
// the Windows build's alike.
TEST(orbit_picture, odd_types_and_the_same_pixels_everywhere) {
    const test::DecodedPng odd = picture_of(
        {body("7", "NoColour", "Planet", "0.2", "0.9", "250", "375", colour("AtmosphereColor", "x", "0", "0"))});
    EXPECT_TRUE(reach_of(odd, [](Rgb c) { return c.b > c.r + 60; }).nearest) << "the planets' own blue";
    EXPECT_TRUE(reach_of(odd, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 150; }).nearest) << "a yellow star";

    const test::DecodedPng png = picture_of(SYSTEM);
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : png.rgb) hash = (hash ^ byte) * 1099511628211ull;
    EXPECT_EQ(hash, 18166978381783279773ull);
}

}  // namespace
