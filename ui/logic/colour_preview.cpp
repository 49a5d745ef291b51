/*
 * Turns the colours and numbers typed for a visual entry into a flat list of shapes that depicts a
 * planet. The inputs are read first, and one unreadable field rejects the whole set. The drawing
 * step then works out a geometry that fits the canvas and appends stars, disc, halo, clouds and
 * swatches in that order, which is also the painting order. Its random numbers come from
 * generators created anew on each call, so the order of the draws is part of the picture.
 */
#include "ui/logic/colour_preview.h"

#include "engine/text_forms.h"
#include "project/inputs/entry_number.h"
#include "ui/logic/colour_preview_random.h"
#include "ui/logic/input_names.h"
#include "project/visual_fields.h"
#include "project/visual_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb GREY{190, 190, 190};
constexpr Rgb BACKGROUND{10, 13, 26};  // the canvas's own colour
constexpr int STAR_COUNT = 120;
constexpr std::uint32_t STAR_SEED = 42;
constexpr std::uint32_t CLOUD_SEED = 99;

// Clamping comes before the cast because converting a double outside the range of int is undefined
// behaviour.
int channel(double v) { return static_cast<int>(std::clamp(std::trunc(v), 0.0, 255.0)); }

Rgb rgb_of(const std::array<std::int64_t, 4>& c) {
    return {channel(static_cast<double>(c[0])), channel(static_cast<double>(c[1])), channel(static_cast<double>(c[2]))};
}

// A missing tag counts as success and leaves the default in `out`. A failure can leave `out`
// partly overwritten, so the caller must discard it.
bool read_colour(const VisualEntry& entry, std::string_view tag, std::array<std::int64_t, 4>& out) {
    const ColourInput* input = entry.colours.find(std::string(tag));
    if (input == nullptr) return true;
    for (std::size_t c = 0; c < out.size(); ++c) {
        // A channel without a variable is treated like one whose text does not read.
        const auto v = input->channels[c] == nullptr ? std::nullopt : read_input_channel(input->channels[c]->get());
        if (!v) return false;
        out[c] = *v;
    }
    return true;
}

// Follows the rule of read_colour: an absent tag keeps the default, and only a field that is there
// but does not read gives false.
bool read_number(const VisualEntry& entry, std::string_view tag, double& out) {
    const NumericInput* input = entry.numbers.find(std::string(tag));
    if (input == nullptr) return true;
    const auto v = input->val == nullptr ? std::nullopt : read_entry_number(input->val->get());
    if (!v) return false;
    out = *v;
    return true;
}

DrawItem shape(DrawItem::Kind kind, double x0, double y0, double x1, double y1) {
    DrawItem item;
    item.kind = kind;
    item.x0 = x0;
    item.y0 = y0;
    item.x1 = x1;
    item.y1 = y1;
    return item;
}

// The disc's circle at radius i: the rim takes the atmosphere colour over the
// background with its alpha; the face mixes land and atmosphere by the sea level, shaded.
Rgb disc_colour(const PreviewInputs& in, double f, double n, const std::array<double, 3>& land) {
    const auto& a = in.atmosphere;
    // `f` is the circle's radius as a share of the disc's, so the outer 15 % forms the rim. Alpha
    // 255 shows the pure atmosphere colour there and alpha 0 the background.
    if (f > 0.85) {
        const double alpha = static_cast<double>(a[3]) / 255.0;
        return {channel(static_cast<double>(a[0]) * alpha + BACKGROUND.r * (1 - alpha)),
                channel(static_cast<double>(a[1]) * alpha + BACKGROUND.g * (1 - alpha)),
                channel(static_cast<double>(a[2]) * alpha + BACKGROUND.b * (1 - alpha))};
    }
    // The floor of 0.2 holds up to f = 2/3; from there t grows to 0.255 at f = 0.85. The factor 1
    // - t * 0.4 below thus only falls from 0.92 to 0.898, a slight darkening towards the rim.
    const double t = std::max(0.2, f * 0.3);
    const std::array<double, 3> weights{0.3, 0.5, 0.6};
    std::array<int, 3> v{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double mixed =
            std::trunc(land[k] * (1 - n) + std::trunc(static_cast<double>(a[k]) * weights[k]) * n);
        v[k] = channel(mixed * (1 - t * 0.4));
    }
    return {v[0], v[1], v[2]};
}

}  // namespace

std::string colour_text(Rgb c) {
    char buf[8];
    // The masks keep each channel to two digits, so the text is seven characters and fills the
    // buffer exactly with its terminator.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
    return buf;
}

std::optional<PreviewInputs> preview_inputs(const VisualEntry& entry) {
    PreviewInputs in;
    // The chain stops at the first field that does not read; the half-filled `in` is then dropped
    // and never reaches the caller.
    if (read_colour(entry, ATMOSPHERE_COLOR, in.atmosphere) && read_colour(entry, CLOUD_COLOR, in.cloud) &&
        read_colour(entry, AMBIENT_LIGHT_COLOR, in.ambient) && read_number(entry, SEA_LEVEL_MINIMUM, in.sea_level) &&
        read_number(entry, CLOUD_COVERAGE_MINIMUM, in.cloud_coverage) &&
        read_number(entry, ATMOSPHERE_DENSITY, in.atmosphere_density))
        return in;
    return std::nullopt;
}

namespace {

// Below the disc: 15 pixels, the swatch, its alpha bar and its label.
constexpr int SWATCH_ROOM = 15 + 28 + 12;
// From the first swatch's left edge to the end of the last one's label.
constexpr double SWATCH_SPAN = 2 * 82 + 70;

}  // namespace

// Fixes the geometry first, then appends the shapes from back to front. All sizes derive from the
// canvas, the ring and `r`, so a change to one of them moves the disc, clouds and swatches
// together.
void colour_preview_items(const PreviewInputs& in, int width, int height, std::vector<DrawItem>& out) {
    out.clear();
    const int w_canvas = width > 0 ? width : 260;
    const int h_canvas = height > 0 ? height : 700;
    const int cx = w_canvas / 2;
    // The centre sits 20 pixels above the middle to leave room for the swatches. On the default
    // 260 × 700 canvas with density 0.5, cx is 130, cy 330 and the ring 14, and the radius becomes
    // 110, limited by the width.
    const int cy = h_canvas / 2 - 20;
    // A ring wider than twice the canvas lies wholly outside it.
    const double ring =
        std::clamp(std::trunc(8 + in.atmosphere_density * 12), 0.0, 2.0 * std::max(w_canvas, h_canvas));
    // The disc with its ring, and the swatches below it, stay inside a small canvas: the
    // disc shrinks to the width and to the height above the swatches. A canvas that holds
    // the usual disc draws it unchanged.
    const int r = std::max(2, std::min({std::min(w_canvas, h_canvas) / 2 - 20, w_canvas / 2 - static_cast<int>(ring),
                                        h_canvas - cy - SWATCH_ROOM, cy - static_cast<int>(ring)}));
    // A canvas 127 pixels wide gives 117 / 234 = 0.5; from 244 pixels on the swatches keep their
    // full size.
    const double swatch_scale = std::clamp((w_canvas - 10) / SWATCH_SPAN, 0.3, 1.0);
    // Coverage 0.5 gives 10 attempts. The clamp is done in double, so a huge typed value cannot
    // overflow the cast.
    const int attempts =
        static_cast<int>(std::clamp(std::trunc(in.cloud_coverage * 20), 0.0, static_cast<double>(MAX_CLOUD_ATTEMPTS)));
    // The 12 stands for three swatches of four items each.
    out.reserve(STAR_COUNT + std::max(r, 0) / 2 + 1 + attempts + 12);

    PreviewRandom stars(STAR_SEED);
    for (int k = 0; k < STAR_COUNT; ++k) {
        // Each star draws x, y and brightness in this order; swapping or adding a draw would
        // change the whole sky.
        const auto x = static_cast<double>(stars.integer(0, w_canvas));
        const auto y = static_cast<double>(stars.integer(0, h_canvas));
        const int g = static_cast<int>(stars.integer(140, 255));
        auto& star = out.emplace_back(shape(DrawItem::Kind::oval, x, y, x + 1, y + 1));
        star.fill = Rgb{g, g, g};
    }

    // Sea level -0.5 or less gives n = 0 and land (80, 120, 30); 0.5 or more gives n = 1 and land
    // (30, 50, 150).
    const double n = std::clamp(in.sea_level + 0.5, 0.0, 1.0);
    const std::array<double, 3> land{std::trunc(30 + (1 - n) * 50), std::trunc(50 + (1 - n) * 70),
                                     std::trunc(30 + n * 120)};
    // Runs from the rim inwards because later items cover earlier ones: each smaller circle leaves
    // a band of its predecessor visible. The other direction would end with a single flat disc in
    // the rim colour.
    for (int i = r; i > 0; i -= 2) {
        auto& circle = out.emplace_back(shape(DrawItem::Kind::oval, cx - i, cy - i, cx + i, cy + i));
        circle.fill = disc_colour(in, static_cast<double>(i) / r, n, land);
    }

    const auto& a = in.atmosphere;
    auto& halo = out.emplace_back(shape(DrawItem::Kind::oval, cx - r - ring, cy - r - ring, cx + r + ring, cy + r + ring));
    // A lighter tint of the atmosphere, held at 255 per channel: the default (108, 160, 224)
    // becomes (168, 200, 244).
    halo.outline = Rgb{channel(static_cast<double>(a[0]) + 60), channel(static_cast<double>(a[1]) + 40),
                       channel(static_cast<double>(a[2]) + 20)};
    halo.width = ring;

    const Rgb cloud_colour = rgb_of(in.cloud);
    const bool stipple = std::trunc(static_cast<double>(in.cloud[3]) * 0.7) < 180;
    const double inside = (r * 0.88) * (r * 0.88);
    PreviewRandom clouds(CLOUD_SEED);
    for (int k = 0; k < attempts; ++k) {
        // All five values are drawn before the position is tested, so rejected attempts also
        // advance the generator. At the same canvas and radius, a higher coverage therefore keeps
        // the existing clouds and adds further ones.
        const double dist = clouds.uniform(0, r * 0.85);
        const double u = clouds.uniform(-1, 1);
        const double v = clouds.uniform(-1, 1);
        const auto p = static_cast<double>(clouds.integer(8, 25));
        const auto q = static_cast<double>(clouds.integer(4, 14));
        const double dx = dist * u;
        const double dy = dist * v;
        // `u` and `v` are independent, so the offset can reach about 1.2 r diagonally. Centres at
        // 0.88 r or beyond are skipped, which means there can be fewer clouds than attempts.
        if (dx * dx + dy * dy >= inside) continue;
        const double x = cx + dx;
        const double y = cy + dy;
        auto& cloud = out.emplace_back(shape(DrawItem::Kind::oval, x - p, y - q, x + p, y + q));
        cloud.fill = cloud_colour;
        cloud.stipple = stipple;
    }

    // The 15 pixels are the same gap that SWATCH_ROOM counts; changing one without the other can
    // push the labels off a small canvas.
    const double y = cy + r + 15;
    const std::array<const std::array<std::int64_t, 4>*, 3> swatches{&in.atmosphere, &in.cloud, &in.ambient};
    const std::array<const char*, 3> labels{"Atm", "Cld", "Amb"};
    for (std::size_t k = 0; k < swatches.size(); ++k) {
        const auto& c = *swatches[k];
        // At scale 0.5 the swatches start at x = 10, 51 and 92 and are 30 pixels wide.
        const double x = 10 + std::trunc(static_cast<double>(k) * 82 * swatch_scale);
        const double wide = std::trunc(60 * swatch_scale);
        const Rgb colour = rgb_of(c);
        auto& box = out.emplace_back(shape(DrawItem::Kind::rectangle, x, y, x + wide, y + 18));
        box.fill = colour;
        box.outline = WHITE;
        // Alpha 128 fills 30 of 60 pixels; the clamp keeps an alpha outside 0..255 inside the
        // frame.
        const double bar = std::clamp(std::trunc(wide * static_cast<double>(c[3]) / 255.0), 0.0, wide);
        auto& alpha = out.emplace_back(shape(DrawItem::Kind::rectangle, x, y + 20, x + bar, y + 26));
        alpha.fill = colour;
        auto& frame = out.emplace_back(shape(DrawItem::Kind::rectangle, x, y + 20, x + wide, y + 26));
        frame.outline = GREY;
        auto& label = out.emplace_back(shape(DrawItem::Kind::text, x + 2, y + 28, x + 2, y + 28));
        label.fill = WHITE;
        label.text = labels[k];
        label.text += " A=";
        // The label shows the alpha as typed, not the clamped value behind the bar.
        label.text += engine::integer_text(c[3]);
        // Scale 0.8 rounds to size 6; 5 is the smallest size used.
        label.font_size = swatch_scale < 1 ? std::max(5, static_cast<int>(7 * swatch_scale + 0.5)) : 7;
    }
}

}  // namespace ui
