#pragma once

#include "settings/json_builder.h"  // ReleasedJson, to hold what parse_strict_json returns

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace cli {

using Json = nlohmann::ordered_json;

// "parent/key", or "key" at the top level.
std::string json_path(const std::string& parent, std::string_view key);

// Parses `text` keeping member order. Throws UsageError starting with `file` for
// invalid JSON (with line and column), a member name given twice in one object and
// numbers too large for a double (with the JSON path).
Json parse_strict_json(std::string_view text, const std::string& file);

}  // namespace cli
