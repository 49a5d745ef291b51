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

// The same for a text already in memory; `file` names it in error texts. Values the
// game could not read are refused as require_game_values says.
engine::Overrides parse_overrides(std::string_view json_text, const std::string& file);

// Throws UsageError "FILE: visual_overrides/7/AtmosphereColor/R: '300' is not a whole
// number from 0 to 255" for the first override value the game could not read.
void require_game_values(const engine::Overrides& overrides, const std::string& file);

}  // namespace cli
