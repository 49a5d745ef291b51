#pragma once

#include "engine/overrides.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cli {

// The override families of a JSON overrides file, ids read from their decimal texts
// and map order kept. Throws UsageError naming the file and the JSON path of the
// first fault, or the file when it cannot be read.
engine::Overrides read_overrides_file(const std::filesystem::path& path);

// The same for a text already in memory; `file` names it in error texts.
engine::Overrides parse_overrides(std::string_view json_text, const std::string& file);

}  // namespace cli
