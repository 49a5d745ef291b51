#pragma once

#include <string>
#include <string_view>

namespace ui {

// How wide a text stands, in columns of a digit: CJK and other wide characters count
// twice, so that Chinese and Japanese headers are broken like the others.
int text_columns(std::string_view utf8);

// `text` on two lines of as even a width as its break points allow, so that a number
// or a header keeps all its parts in a narrow column. A break goes at a blank (which is
// dropped) or after a hyphen or slash inside a word; a text without one stays whole.
// A text of two parts joined by " / " (a preview's orbit and diameter ranges) breaks there.
std::string two_lines(std::string_view text);

}  // namespace ui
