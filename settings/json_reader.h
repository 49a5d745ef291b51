#pragma once

#include "settings/json.h"

#include <filesystem>
#include <string_view>

namespace settings {

// The top-level object of the UTF-8 JSON in `text`; throws engine::Error naming
// `file` and the line and column when it is no JSON (NaN and Infinity included,
// as are numbers too large for a double) or its top level is no object.
Json parse_json_object(std::string_view text, const std::filesystem::path& file);

// The whole content of `path`; throws engine::Error with the file system's reason.
std::string read_file_bytes(const std::filesystem::path& path);

// parse_json_object of the file's content.
Json read_json_file(const std::filesystem::path& path);

}  // namespace settings
