#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGB picture, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3

    RgbImage(int w, int h, std::uint32_t background);
    // Fills the rectangle [x0, x1) × [y0, y1), clipped to the picture; colour 0xRRGGBB.
    void fill(int x0, int y0, int x1, int y1, std::uint32_t colour);
};

// The picture as the bytes of a PNG file.
std::string encode_png(const RgbImage& image);

}  // namespace engine
