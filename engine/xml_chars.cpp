/*
 * Decides whether a byte string can serve as an XML tag name or as XML text. Names are tested byte
 * by byte against ASCII ranges, whatever the locale. Texts are walked with next_code_point, and
 * the first sequence that fails to decode ends the walk.
 */
#include "xml_chars.h"

namespace engine {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_xml_name(std::string_view name) {
    if (name.empty() || !(is_ascii_letter(name[0]) || name[0] == '_')) return false;
    for (char c : name)
        if (!(is_ascii_letter(c) || is_digit(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// `i` must be below s.size(). On nullopt it stays where it was.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else {
        // Reached by stray continuation bytes, by 0xC0 and 0xC1, which could only start overlong
        // forms, and by leads above 0xF4.
        return std::nullopt;
    }
    if (i + len > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest value that needs this length. E0 80 AF decodes to 0x2F, below 0x800, and is
    // refused as overlong.
    const char32_t least = len == 3 ? 0x800 : len == 4 ? 0x10000 : 0x80;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += len;
    return cp;
}

bool is_xml_text(std::string_view text) {
    // No step in the loop header: next_code_point moves `i` by at least one byte on success.
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = next_code_point(text, i);
        if (!cp) return false;
        if (*cp < 0x20 && *cp != '\t' && *cp != '\n' && *cp != '\r') return false;
        if (*cp == 0xFFFE || *cp == 0xFFFF) return false;
    }
    return true;
}

}  // namespace engine
