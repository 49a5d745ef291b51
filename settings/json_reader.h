#pragma once

#include "settings/json.h"

#include <filesystem>
#include <string_view>

namespace settings {

// The top-level object of the UTF-8 JSON in `text`; throws engine::Error naming
// `file` and the line and column when it is no JSON (NaN and Infinity included,
// as are numbers too large for a double) or its top level is no object.
Json parse_json_object(std::string_view text, const std::filesystem::path& file);

// Deeper than any file of ours needs; refusing more keeps hostile input from
// costing memory that grows with the depth.
inline constexpr int MAX_JSON_DEPTH = 32;

// Throws engine::Error naming `file` when objects and arrays in `text` nest deeper
// than MAX_JSON_DEPTH.
void check_json_depth(std::string_view text, const std::filesystem::path& file);

// The whole content of the regular file `path`; throws engine::Error with the
// file system's reason. Never blocks on a FIFO or a device.
std::string read_file_bytes(const std::filesystem::path& path);

// parse_json_object of the file's content.
Json read_json_file(const std::filesystem::path& path);

}  // namespace settings
