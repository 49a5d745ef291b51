/*
 * Draws a mod's orbiting types as a round chart: a glowing star in the middle and one segment of
 * the turn for each planet or asteroid type, with a band from its nearest to its farthest orbit. A
 * first pass over the mod root sorts types into star, planets by id and orbiting ones; these
 * become bodies whose orbits are scaled to pixel radii. Painting goes back to front, each layer
 * covering the one before: sky, guide circles and bands, star, then planets with their moons.
 * Geometry is in integers once the radii are known.
 */
#include "orbit_picture.h"

#include "fields.h"
#include "text_forms.h"
#include "type_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

using Colour = std::uint32_t;

// Colours are 0xRRGGBB, the layout that mix, readable and colour_field take apart or build.
constexpr Colour BACKGROUND = 0x0A0D1A;
constexpr Colour GUIDE = 0x1F2940;
constexpr Colour WHITE = 0xFFFFFF;
constexpr Colour STAR = 0xFFE058;
constexpr Colour PLANET = 0x4A90D9;
constexpr Colour ASTEROID = 0xB08D57;

// Both the most moons drawn for one planet and the number of equal steps their places are spread
// over, so no two moons of a planet overlap.
constexpr std::size_t MAX_MOONS = 6;

// Directions come from a table of a whole turn in TURN steps, as vectors of length
// UNIT. The compiler works the table out, so no platform's sine enters a pixel.
constexpr int TURN = 1024;
constexpr std::int64_t UNIT = 1 << 14;

// Sums the Taylor series of the sine, each term made from the one before it. It converges fast
// only for small x, so callers keep x within -PI..PI.
constexpr double series_sin(double x) {
    double term = x;
    double sum = x;
    for (int k = 1; k < 16; ++k) {
        term *= -x * x / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

constexpr std::array<std::int32_t, TURN> make_sines() {
    constexpr double PI = 3.14159265358979323846;
    std::array<std::int32_t, TURN> table{};
    for (int j = 0; j < TURN; ++j) {
        const double x = 2.0 * PI * j / TURN;
        // The second half of the turn is shifted to negative angles to stay in the range
        // series_sin handles well.
        const double v = series_sin(x > PI ? x - 2.0 * PI : x) * static_cast<double>(UNIT);
        // The cast truncates towards zero, so the half is added away from zero to round both signs
        // alike.
        table[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(v < 0 ? v - 0.5 : v + 0.5);
    }
    return table;
}

constexpr auto SINES = make_sines();

// Positions are pixel centres in half pixels from the picture's middle, so that every
// distance test is exact.
struct Vec {
    std::int64_t x;
    std::int64_t y;
};

// The direction `step` of TURN, clockwise from the top (y grows downwards).
Vec direction(std::int64_t step) {
    // Any step is wrapped into the table, negative ones too: -1 gives 1023 and 1024 gives 0. The
    // cosine is the sine a quarter turn further on.
    const auto at = [](std::int64_t s) { return SINES[static_cast<std::size_t>(((s % TURN) + TURN) % TURN)]; };
    return {at(step), -at(step + TURN / 4)};
}

std::int64_t cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// True when `a` comes before `b` going clockwise from the top.
bool before(Vec a, Vec b) {
    // The right half, with the straight-up direction, comes first. Within one half two directions
    // are less than half a turn apart, so the sign of the cross product orders them; across halves
    // it would not.
    const auto half = [](Vec v) { return v.x > 0 || (v.x == 0 && v.y < 0) ? 0 : 1; };
    return half(a) != half(b) ? half(a) < half(b) : cross(a, b) > 0;
}

// Rounds to nearest with halves away from zero, so mirrored positions stay mirrored: 7 / 2 gives 4
// and -7 / 2 gives -4. Needs a positive b.
std::int64_t rounded_div(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

// `b` over `a` with `weight` of 256.
Colour mix(Colour a, Colour b, int weight) {
    Colour out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<Colour>(ca + (cb - ca) * weight / 256) << shift;
    }
    return out;
}

// Dark colours (a volcanic world's brown haze) are lifted so they show on the night sky.
Colour readable(Colour c) {
    constexpr int FLOOR = 150;
    const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
    const int top = std::max({r, g, b});
    if (top >= FLOOR) return c;
    if (top == 0) return 0x969696;
    return static_cast<Colour>(r * FLOOR / top) << 16 | static_cast<Colour>(g * FLOOR / top) << 8 |
           static_cast<Colour>(b * FLOOR / top);
}

// Gives a colour only when the field is there and R, G and B all read as integers; one bad channel
// discards the whole colour, so callers supply the default. Values out of range are clamped, so
// 300 counts as 255.
std::optional<Colour> colour_field(const Element& type, std::string_view tag) {
    const Element* colour = type.find(tag);
    if (!colour) return std::nullopt;
    Colour out = 0;
    for (std::string_view channel : {"R", "G", "B"}) {
        const auto text = colour->field_text(channel);
        const auto v = text ? read_integer(*text) : std::nullopt;
        if (!v) return std::nullopt;
        out = out << 8 | static_cast<Colour>(std::clamp<std::int64_t>(*v, 0, 255));
    }
    return out;
}

// Infinities and NaN count as missing: they would upset the sort of the bodies and the scaling by
// the farthest orbit.
std::optional<double> field_number(const Element& type, std::string_view tag) {
    const auto text = type.field_text(tag);
    const auto v = text ? read_decimal(*text) : std::nullopt;
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// One segment of the chart. The orbits from and to are in the mod's own units with from <= to;
// inner and outer are filled in once the farthest orbit of all bodies is known.
struct Body {
    double from;
    double to;
    Colour colour;
    bool asteroid;
    std::vector<Colour> moons;
    int inner = 0;  // radii in pixels
    int outer = 0;
};

class Canvas {
public:
    explicit Canvas(int size) : image(size, size, BACKGROUND), size_(size) {}

    // The pixel (x, y)'s centre.
    Vec at(int x, int y) const { return {2 * x + 1 - size_, 2 * y + 1 - size_}; }

    void set(int x, int y, Colour c) { image.fill(x, y, x + 1, y + 1, c); }

    // The centre is in half pixels but the radius in whole ones, hence the factor 4 in the squared
    // radius. The box scanned is a pixel wider than the disc to absorb rounding, and is cut at the
    // picture's edges.
    void disc(Vec centre, int radius, Colour c) {
        const auto pixel = [&](std::int64_t v) { return static_cast<int>((v + size_) / 2); };
        const std::int64_t r2 = 4LL * radius * radius;
        for (int y = std::max(0, pixel(centre.y) - radius - 1); y <= std::min(size_ - 1, pixel(centre.y) + radius + 1); ++y)
            for (int x = std::max(0, pixel(centre.x) - radius - 1); x <= std::min(size_ - 1, pixel(centre.x) + radius + 1);
                 ++x) {
                const Vec p = at(x, y);
                const std::int64_t dx = p.x - centre.x, dy = p.y - centre.y;
                if (dx * dx + dy * dy <= r2) set(x, y, c);
            }
    }

    RgbImage image;

private:
    int size_;
};

// Hashes the coordinates to pick about 3 pixels in 16, so a belt looks grainy yet comes out the
// same on each run. Unsigned arithmetic makes the overflow well defined.
bool speckle(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u + static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return (h & 15u) < 3u;
}

// Faint stars behind the system, always at the same places.
void night_sky(Canvas& canvas, int size) {
    std::uint32_t state = 42;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return state >> 8;
    };
    for (int i = 0; i < size * size / 1500; ++i) {
        const int x = static_cast<int>(next() % static_cast<std::uint32_t>(size));
        const int y = static_cast<int>(next() % static_cast<std::uint32_t>(size));
        const Colour grey = 60 + next() % 100;
        canvas.set(x, y, grey << 16 | grey << 8 | grey);
    }
}

}  // namespace

RgbImage orbit_picture(const Element& mod_root, const MoonOrigins& moon_origins, int size) {
    std::unordered_set<Id> moon_ids;
    for (const auto& [planet, moon] : moon_origins) moon_ids.insert(moon);
    std::unordered_map<Id, const Element*> planets;
    std::optional<Colour> star;
    std::vector<const Element*> orbiting;
    for (const Element& el : mod_root.children) {
        if (el.comment) continue;
        const auto id_text = el.field_text(fields::ORB_TYPE_ID);
        const auto id = id_text ? read_integer(*id_text) : std::nullopt;
        // The first star type settles the colour: if it has no readable one, the default is taken
        // and later stars are not asked.
        if (!star && is_category(el, fields::STAR)) star = colour_field(el, fields::STAR_COLOR).value_or(STAR);
        const bool planet = is_category(el, fields::PLANET);
        if (planet && id) planets.emplace(*id, &el);
        // Moon duplicates get no segment of their own, but stay in the planets map so their colour
        // can be looked up for the planet they circle.
        if ((planet || is_category(el, fields::ASTEROID)) && !(id && moon_ids.count(*id))) orbiting.push_back(&el);
    }

    std::vector<Body> bodies;
    double farthest = 0;
    for (const Element* el : orbiting) {
        const auto lo = field_number(*el, fields::ORBIT_MIN);
        const auto hi = field_number(*el, fields::ORBIT_MAX);
        if (!lo || !hi) continue;
        const bool asteroid = !is_category(*el, fields::PLANET);
        Body body{std::min(*lo, *hi), std::max(*lo, *hi),
                  readable(colour_field(*el, fields::ATMOSPHERE_COLOR).value_or(asteroid ? ASTEROID : PLANET)), asteroid,
                  {}};
        // Moons are the child types that name a planet type of this mod; other entries are
        // skipped, and so is whatever exceeds MAX_MOONS.
        if (const Element* child_types = asteroid ? nullptr : el->find(fields::CHILD_TYPES))
            for (const Element& entry : child_types->children) {
                const auto child_text = entry.comment ? std::nullopt : entry.field_text(fields::ORB_TYPE_ID);
                const auto child = child_text ? read_integer(*child_text) : std::nullopt;
                const auto moon = child ? planets.find(*child) : planets.end();
                if (moon != planets.end() && body.moons.size() < MAX_MOONS)
                    body.moons.push_back(
                        readable(colour_field(*moon->second, fields::ATMOSPHERE_COLOR).value_or(PLANET)));
            }
        farthest = std::max(farthest, body.to);
        bodies.push_back(std::move(body));
    }
    // Without a positive orbit there is no scale, and radius would divide by zero; only sky,
    // guides and star are drawn then.
    if (!(farthest > 0)) bodies.clear();
    // Planets first, then the asteroid belts; like bands side by side read as one ring.
    std::stable_sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) {
        if (a.asteroid != b.asteroid) return b.asteroid;
        return a.from < b.from || (a.from == b.from && a.to < b.to);
    });

    Canvas canvas(size);
    night_sky(canvas, size);
    const int star_radius = size / 20;
    const int inner = star_radius + size / 40;
    const int outer = size / 2 - size / 32;
    // Maps an orbit to a pixel radius between inner and outer. At size 512 these are 37 and 240,
    // so half the farthest orbit gives 37 + 102 = 139. Negative orbits land on inner.
    const auto radius = [&](double v) {
        return inner + static_cast<int>(std::lround(std::clamp(v / farthest, 0.0, 1.0) * (outer - inner)));
    };
    for (Body& b : bodies) {
        b.inner = radius(b.from);
        // An orbit with equal ends still gets a band one pixel wide.
        b.outer = std::max(b.inner + 1, radius(b.to));
    }

    // Each type has a segment of the turn: where segments start, the first at the top.
    const auto n = static_cast<std::int64_t>(bodies.size());
    // Rounds k * TURN / n to the nearest step: three bodies start at 0, 341 and 683. It divides by
    // n, so it must not be called when there are no bodies.
    const auto segment_step = [n](std::int64_t k) { return (2 * k * TURN + n) / (2 * n); };
    // The first start is left out because a search result of 0 already means the first segment.
    // The rest run clockwise, as the binary search with before requires.
    std::vector<Vec> starts;
    for (std::int64_t k = 1; k < n; ++k) starts.push_back(direction(segment_step(k)));
    const bool gaps = n >= 2 && n <= 120;

    const std::int64_t guide_in = 4LL * inner * inner;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec p = canvas.at(x, y);
            const std::int64_t d2 = p.x * p.x + p.y * p.y;
            if (d2 < guide_in) continue;
            for (int q = 1; q <= 4; ++q) {
                // Squared distances are in half pixels, so a circle of radius r covers 2r - 1 up
                // to 2r + 1, one pixel wide.
                const std::int64_t r = inner + (outer - inner) * q / 4;
                if ((2 * r - 1) * (2 * r - 1) <= d2 && d2 < (2 * r + 1) * (2 * r + 1)) canvas.set(x, y, GUIDE);
            }
            if (bodies.empty()) continue;
            const auto k = std::upper_bound(starts.begin(), starts.end(), p, before) - starts.begin();
            const Body& b = bodies[static_cast<std::size_t>(k)];
            if (d2 < 4LL * b.inner * b.inner || d2 >= 4LL * b.outer * b.outer) continue;
            if (gaps) {
                const Vec edges[2] = {direction(segment_step(k)), direction(segment_step(k + 1))};
                const bool on_edge = std::any_of(std::begin(edges), std::end(edges), [&](Vec e) {
                    // As e has length UNIT, the cross product over UNIT is the distance from the
                    // edge line in half pixels, which makes the gap about one pixel wide. The dot
                    // product keeps the opposite side of the line from being cut too.
                    return std::abs(cross(e, p)) < UNIT && e.x * p.x + e.y * p.y > 0;
                });
                if (on_edge) continue;
            }
            if (!b.asteroid) canvas.set(x, y, mix(BACKGROUND, b.colour, 150));
            else if (speckle(x, y)) canvas.set(x, y, mix(BACKGROUND, b.colour, 190));
        }

    const Colour star_colour = star.value_or(STAR);
    const int glow = inner - star_radius;
    // Goes from the largest disc to the smallest, each brighter one covering the middle of the
    // last. At size 512 the weight rises from 10 to 120. Below size 40 glow is 0 and the loop,
    // with its division, is skipped.
    for (int g = glow; g >= 1; --g)
        canvas.disc({0, 0}, star_radius + g, mix(BACKGROUND, star_colour, 120 * (glow - g + 1) / glow));
    canvas.disc({0, 0}, star_radius, star_colour);
    canvas.disc({0, 0}, star_radius * 2 / 3, mix(star_colour, WHITE, 110));

    const int planet_radius = std::max(2, size / 96);
    const int moon_radius = std::max(1, size / 200);
    // The 3 extra pixels leave room for the dark rims around planet and moon, so a moon's rim does
    // not eat into its planet.
    const int moon_distance = planet_radius + moon_radius + 3;
    for (std::int64_t k = 0; k < n; ++k) {
        const Body& b = bodies[static_cast<std::size_t>(k)];
        if (b.asteroid) continue;
        const Vec d = direction((2 * k + 1) * TURN / (2 * n));
        // The middle of the band is (inner + outer) / 2 pixels out, which is inner + outer in half
        // pixels.
        const Vec centre{rounded_div(d.x * (b.inner + b.outer), UNIT), rounded_div(d.y * (b.inner + b.outer), UNIT)};
        canvas.disc(centre, planet_radius + 1, BACKGROUND);
        canvas.disc(centre, planet_radius, b.colour);
        for (std::size_t m = 0; m < b.moons.size(); ++m) {
            const Vec md = direction(static_cast<std::int64_t>(m) * TURN / static_cast<std::int64_t>(MAX_MOONS));
            const Vec at{centre.x + rounded_div(md.x * 2 * moon_distance, UNIT),
                         centre.y + rounded_div(md.y * 2 * moon_distance, UNIT)};
            canvas.disc(at, moon_radius + 1, BACKGROUND);
            canvas.disc(at, moon_radius, b.moons[m]);
        }
    }
    // A member of a local is not moved on return by itself; without the move the whole image would
    // be copied.
    return std::move(canvas.image);
}

}  // namespace engine
