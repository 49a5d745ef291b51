/*
 * Turns UTF-8 text into a quoted JSON string of ASCII characters, byte by byte below 0x80 and by
 * whole code points above. The text goes straight to the end of `out`, so after a failure `out`
 * holds an opened string without its closing quote.
 */
#include "json_string.h"

#include "xml_chars.h"

namespace engine {
namespace {

void write_escape(std::string& out, char32_t unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

}  // namespace

std::optional<std::size_t> append_json_string(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            ++i;
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                        write_escape(out, static_cast<char32_t>(c));
                    else
                        out += c;
            }
            continue;
        }
        const auto cp = next_code_point(s, i);
        if (!cp) return i;
        if (*cp > 0xFFFF) {
            const char32_t v = *cp - 0x10000;
            write_escape(out, 0xD800 + (v >> 10));
            write_escape(out, 0xDC00 + (v & 0x3FF));
        } else {
            write_escape(out, *cp);
        }
    }
    out += '"';
    return std::nullopt;
}

}  // namespace engine
