#pragma once

#include <string>
#include <string_view>

namespace texts {

// `text` with every `placeholder` (e.g. "{path}") replaced by `value`; the
// inserted value is not searched again. An empty placeholder leaves `text` as is.
std::string replace_placeholder(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace texts
