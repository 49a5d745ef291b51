/*
 * Holds a picture as packed RGB bytes and turns it into a PNG in memory. Drawing goes through
 * fill, which the constructor also uses for the background; encode_png then compresses the rows
 * with zlib and wraps them in chunks.
 */
#include "png_image.h"

#include "error.h"

#include <algorithm>
#include <zlib.h>

namespace engine {
namespace {

// Most significant byte first, as PNG requires: 512 becomes 00 00 02 00.
void put_u32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts only the data, while the checksum covers type and data together, hence the
// joined `body`.
void chunk(std::string& out, const char (&type)[5], const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

RgbImage::RgbImage(int w, int h, std::uint32_t background)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
    fill(0, 0, w, h, background);
}

// Clamping also makes a rectangle wholly outside, or one with swapped corners, draw nothing.
void RgbImage::fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // In a picture 4 wide, x = 2 and y = 1 give offset (1 * 4 + 2) * 3 = 18.
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3];
            p[0] = static_cast<std::uint8_t>(colour >> 16);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour);
        }
}

std::string encode_png(const RgbImage& image) {
    // Each row starts with its filter type, 0 (none).
    std::string raw;
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * row]), row);
    }
    // compressBound gives the worst-case size; compress2 replaces it with the size really used, to
    // which the buffer is cut below.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw Error("Vorschaubild kann nicht gepackt werden.");
    packed.resize(packed_size);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    // The explicit length 5 is needed because the bytes contain zeros, at which a plain literal
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

}  // namespace engine
