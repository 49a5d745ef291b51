#pragma once

#include "settings/json.h"

#include <filesystem>
#include <string>

namespace settings {

// The file text of `value`: pure ASCII (\u escapes, surrogate pairs beyond U+FFFF),
// two-space indentation, one member or element per line, no line break at the end.
// Throws engine::Error naming the member for a non-finite number or a text that is
// not UTF-8.
std::string json_text(const Json& value);

// Writes json_text(value) to `path`, replacing the file in one step. Throws
// engine::Error with the file system's reason; the old file is then left as it was.
void write_json_file(const std::filesystem::path& path, const Json& value);

}  // namespace settings
