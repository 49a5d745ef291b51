#pragma once

namespace ui {

// A rectangle in screen pixels.
struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenBox&) const = default;
};

// What the window manager puts around the window's content: title bar and borders.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame reckoned with before the system has told it: a title bar of common height.
inline constexpr FrameMargins ASSUMED_FRAME{8, 38, 8, 8};

inline constexpr int START_WIDTH = 760;
inline constexpr int START_HEIGHT = 780;

// `content` (the window without its frame) moved and, where it must be, shrunk so that
// it and its frame lie inside `available`; a content that already does is returned as it is.
ScreenBox fit_into(const ScreenBox& content, const FrameMargins& frame, const ScreenBox& available);

// Where the window opens the first time: 760 × 780 in the middle of `available`, or
// as much of it as fits there with its frame.
ScreenBox start_box(const FrameMargins& frame, const ScreenBox& available);

}  // namespace ui
