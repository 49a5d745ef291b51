#pragma once

#include "settings/json.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace settings {

// The top-level object of the UTF-8 JSON in `text`; throws engine::Error naming
// `file` and the line and column when it is no JSON (NaN and Infinity included,
// as are numbers too large for a double) or its top level is no object.
Json parse_json_object(std::string_view text, const std::filesystem::path& file);

// Parses the JSON `text` into `value` in time that grows with its size, keeping
// member order; a member name given twice in one object keeps its first place and
// takes the later value. Throws the library's exceptions for faults of the text and
// std::bad_alloc, leaving `value` null; call check_json_shape first.
void parse_ordered_json(std::string_view text, Json& value);

// Far beyond any file of ours, and refused: hostile or broken input must not cost
// memory that grows with its depth or size. The parsed form of a value takes many
// times its text, and releasing a parsed array needs room for its entries again,
// so the count of values is bounded as well as the bytes.
inline constexpr int MAX_JSON_DEPTH = 32;
inline constexpr std::size_t MAX_JSON_VALUES = 1'000'000;
inline constexpr std::uintmax_t MAX_JSON_BYTES = 64u << 20;

// Throws engine::Error naming `file` when objects and arrays in `text` nest deeper
// than MAX_JSON_DEPTH or it holds more than MAX_JSON_VALUES values.
void check_json_shape(std::string_view text, const std::filesystem::path& file);

// The whole content of the regular file `path`; throws engine::Error with the
// file system's reason or when it is larger than MAX_JSON_BYTES. Never blocks on a
// FIFO or a device.
std::string read_file_bytes(const std::filesystem::path& path);

// parse_json_object of the file's content.
Json read_json_file(const std::filesystem::path& path);

}  // namespace settings
