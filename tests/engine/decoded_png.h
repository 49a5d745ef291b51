#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// An 8-bit RGB PNG as the export writes it (one IDAT stream, rows without filters).
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom

    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    }
};

inline std::uint32_t png_u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Decodes far enough to know the file is whole: every chunk's checksum, the header,
// and pixel data that inflates to exactly one filtered row per line. An empty picture
// with a failure added when it is not.
inline DecodedPng decode_png(const std::string& png) {
    if (png.substr(0, 8) != "\x89PNG\r\n\x1a\n") {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::uint32_t width = 0, height = 0;
    std::string idat;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = png_u32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 4, 4 + length);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        EXPECT_EQ(crc, png_u32(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            width = png_u32(png, at + 8);
            height = png_u32(png, at + 12);
            EXPECT_EQ(png.substr(at + 16, 2), std::string("\x08\x02", 2)) << "8-bit RGB";
        } else if (type == "IDAT") {
            idat += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    uLongf size = (width * 3 + 1) * height + 1;
    std::string raw(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK ||
        size != (width * 3 + 1) * height) {
        ADD_FAILURE() << "pixel data does not inflate to the picture's size";
        return {};
    }
    DecodedPng out{static_cast<int>(width), static_cast<int>(height), {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t row = y * (width * 3 + 1);
        EXPECT_EQ(raw[row], '\0') << "row " << y << " has a filter";
        out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                       raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + width * 3));
    }
    return out;
}

}  // namespace test
