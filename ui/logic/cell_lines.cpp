#include "ui/logic/cell_lines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui {
namespace {

// Code point at `i`, and its length in bytes; a stray byte stands for itself.
std::pair<std::uint32_t, std::size_t> code_point(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (len == 1 || i + len > s.size()) return {b, 1};
    std::uint32_t cp = b & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, len};
}

bool wide(std::uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

struct Break {
    std::size_t end_first;    // bytes of the first line
    std::size_t start_second; // where the second line starts
};

}  // namespace

int text_columns(std::string_view utf8) {
    int columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [cp, len] = code_point(utf8, i);
        columns += wide(cp) ? 2 : 1;
        i += len;
    }
    return columns;
}

std::string two_lines(std::string_view text) {
    // A preview's orbit range above its diameter range, also where another break is more even.
    if (const std::size_t slash = text.find(" / "); slash != std::string_view::npos)
        return std::string(text.substr(0, slash)) + "\n" + std::string(text.substr(slash + 1));
    std::vector<Break> breaks;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i], before = text[i - 1], after = text[i + 1];
        if (c == ' ' && before != ' ' && after != ' ')
            breaks.push_back({i, i + 1});
        // A hyphen after a blank is a minus sign and stays with its number.
        else if ((c == '-' || c == '/') && before != ' ' && after != ' ')
            breaks.push_back({i + 1, i + 1});
    }
    if (breaks.empty()) return std::string(text);
    const auto longer_line = [&](const Break& b) {
        return std::max(text_columns(text.substr(0, b.end_first)), text_columns(text.substr(b.start_second)));
    };
    const Break best = *std::min_element(breaks.begin(), breaks.end(),
                                         [&](const Break& a, const Break& b) { return longer_line(a) < longer_line(b); });
    return std::string(text.substr(0, best.end_first)) + "\n" + std::string(text.substr(best.start_second));
}

}  // namespace ui
