#pragma once

#include "project/visual_entries.h"
#include "ui/logic/input_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// "#0a0d1a": two lower-case hex digits per channel.
std::string colour_text(Rgb c);

// One shape of the preview, in canvas pixels. Later items cover earlier ones.
struct DrawItem {
    enum class Kind { oval, rectangle, text };
    Kind kind = Kind::oval;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box; a text's top-left corner is (x0, y0)
    std::optional<Rgb> fill;                 // none: not filled (a text's colour is its fill)
    std::optional<Rgb> outline;              // none: no outline
    double width = 1.0;                      // outline width
    bool stipple = false;                    // fill with a 50 % pattern
    std::string text;
    int font_size = 0;
};

// What the picture reads from the shown type's inputs.
struct PreviewInputs {
    std::array<std::int64_t, 4> atmosphere{108, 160, 224, 255};  // R, G, B, A
    std::array<std::int64_t, 4> cloud{255, 255, 255, 255};
    std::array<std::int64_t, 4> ambient{218, 232, 248, 255};
    double sea_level = 0.12;
    double cloud_coverage = 0.5;
    double atmosphere_density = 0.5;
};

// The inputs of `entry`, with the defaults above for tags it lacks; nullopt while one
// of them does not read, so the canvas can keep its last good picture.
std::optional<PreviewInputs> preview_inputs(const VisualEntry& entry);

// Replaces `out` by the picture for a canvas of `width` × `height` (0 gives 260 × 700).
// Stars and clouds come from generators seeded anew with 42 and 99, so the same size
// and inputs give the same picture. Colours are held to 0..255 and the alpha bars to
// their frames. Reuses the capacity of `out`.
void colour_preview_items(const PreviewInputs& in, int width, int height, std::vector<DrawItem>& out);

// Cloud attempts stop here, however large a typed coverage (the disc is full long before).
inline constexpr int MAX_CLOUD_ATTEMPTS = 1000;

}  // namespace ui
