#pragma once

#include "engine/export_refusals.h"
#include "engine/game_mod.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace inputs {

// A refused export in `lang`.
std::string refusal_text(std::string_view lang, const engine::Refusal& refusal);

// The line that names what an export kept of the earlier folder: the first twenty
// paths, then how many more.
std::string kept_files_line(std::string_view lang, const std::vector<std::string>& kept);

// The line that says the old folder's content could not be removed wholly.
std::string cleanup_failure_line(std::string_view lang, const engine::ExportResult& result);

// One line for each mount point and each link the export left in the old folder.
std::vector<std::string> left_lines(std::string_view lang, const engine::ExportResult& result);

// The line that says an export waits for another one in `mods_folder`, and how long at most.
std::string lock_wait_line(std::string_view lang, const std::filesystem::path& mods_folder,
                           std::chrono::milliseconds limit);

}  // namespace inputs
