#include "ui/logic/window_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ui {
void PrintTo(const ScreenBox& b, std::ostream* os) { *os << b.x << "," << b.y << " " << b.width << "x" << b.height; }
}  // namespace ui

namespace {

using ui::ScreenBox;

constexpr ui::FrameMargins FRAME = ui::ASSUMED_FRAME;  // 8, 38, 8, 8

// The start size where the screen holds it with its title bar, else the most that fits.
TEST(window_fit, start_box_is_760_by_780_centred_or_what_fits) {
    struct Case {
        const char* screen;
        ScreenBox available, want;
    };
    const Case CASES[] = {
        {"1920x1080, taskbar below", {0, 0, 1920, 1040}, {580, 145, 760, 780}},
        {"1366x768, taskbar below", {0, 0, 1366, 728}, {303, 38, 760, 682}},
        {"1280x720, whole", {0, 0, 1280, 720}, {260, 38, 760, 674}},
        {"narrower than the start width", {0, 0, 700, 900}, {8, 75, 684, 780}},
        {"a second screen right of the first", {1920, 30, 1280, 690}, {2180, 68, 760, 644}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(ui::start_box(FRAME, c.available), c.want);
    }
}

// A remembered place comes back as it was where it lies on the screen with its frame;
// otherwise it is moved in and, if larger, shrunk.
TEST(window_fit, fit_into_keeps_what_fits_and_brings_in_the_rest) {
    const ScreenBox laptop{0, 0, 1280, 720};
    struct Case {
        const char* what;
        ScreenBox stored, want;
    };
    const Case CASES[] = {
        {"inside", {100, 60, 800, 600}, {100, 60, 800, 600}},
        {"off to the right", {3000, 60, 800, 600}, {472, 60, 800, 600}},
        {"title bar above the top", {100, 10, 800, 600}, {100, 38, 800, 600}},
        {"below the bottom", {100, 500, 800, 600}, {100, 112, 800, 600}},
        {"larger than the screen", {0, 0, 1400, 850}, {8, 38, 1264, 674}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::fit_into(c.stored, FRAME, laptop), c.want);
    }
}

}  // namespace
