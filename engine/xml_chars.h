#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// A name the writer can put in a tag as it stands: an ASCII letter or "_", then
// letters, digits, "_", "-" or ".". False for the empty text.
bool is_xml_name(std::string_view name);

// The code point of the UTF-8 sequence at `s[i]`, advancing `i` past it; nullopt for
// overlong forms, surrogates, values beyond U+10FFFF and cut-off sequences.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i);

// True when every character of `text` may stand in an XML document: valid UTF-8,
// no control character but TAB, LF and CR, neither U+FFFE nor U+FFFF.
bool is_xml_text(std::string_view text);

}  // namespace engine
