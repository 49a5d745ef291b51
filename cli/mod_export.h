#pragma once

#include "cli/options.h"
#include "engine/build_pipeline.h"
#include "engine/game_mod.h"

#include <filesystem>
#include <string>

namespace cli {

// Writes the game mod folder that --mod-folder asks for from a finished build:
// the mod file's `bytes` under the name of `target` (or the default name when
// there is none), mod.json, description.txt and the orbit picture. Throws
// engine::Error when it cannot be written.
engine::ExportResult export_game_mod(const Options& o, const std::string& source, const engine::BuildParams& params,
                                      const engine::BuiltMod& mod, const std::string& bytes, const std::string& target,
                                      const engine::ExportWait& wait);

// The name the mod file takes in the mod folder: that of `target`, or the default name.
std::string mod_file_name(const std::string& target);

}  // namespace cli
