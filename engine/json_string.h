#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Appends `s` as a JSON string in pure ASCII: the usual short escapes, \u escapes for
// every other control character, DEL and everything beyond ASCII (surrogate pairs
// beyond U+FFFF). Every JSON file the program writes goes through it. Returns the
// 0-based offset of the first byte that is not UTF-8, after which nothing is appended
// but what came before it; nullopt when all is written.
std::optional<std::size_t> append_json_string(std::string& out, std::string_view s);

}  // namespace engine
