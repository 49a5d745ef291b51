#pragma once

#include <string>
#include <string_view>

namespace ui {

// `text` whose end is the system's own reason (": No such file or directory", in the
// system's language) with that reason on a line of its own, after the window's words
// for it in `lang`: a message then never switches language in mid-sentence. Any other
// text comes back as it is.
std::string reason_on_own_line(std::string_view text, std::string_view lang);

}  // namespace ui
