#pragma once

#include "build_pipeline.h"
#include "xml_element.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The name the mod file has when nothing else names it.
inline constexpr std::string_view DEFAULT_MOD_FILE_NAME = "OrbTypes_zorvek.xml";

// What the game's mod list shows of a mod.
struct ModInfo {
    std::string name;         // also the folder's name
    std::string description;  // one line
    std::string version;      // X.Y.Z
};

// Throw Error unless `name` can be a folder name on Windows and Linux alike (no
// reserved name or character, no trailing dot or blank, at most 200 bytes) or
// `version` reads as X.Y.Z of decimal numbers.
void check_mod_name(std::string_view name);
void check_mod_version(std::string_view version);

// The mod.json of a mod folder: its members in the game's usual order, UTF-8.
std::string mod_json_text(const ModInfo& info);

// What description.txt says about a build besides what `mod` holds (the numbers of
// types and moon duplicates, the override families that changed a value): the
// factors, the source folder and the date.
struct BuildSummary {
    BuildParams params;
    std::string source_folder;
    std::string date;  // YYYY-MM-DD
};
std::string description_text(const ModInfo& info, const BuildSummary& summary, const BuiltMod& mod);

// Today's date in UTC as YYYY-MM-DD.
std::string today_utc();

// The export of one finished build: writes the folder as write_game_mod does, with
// the description and the orbit picture made from the build. Returns the folder.
std::filesystem::path export_build(const std::filesystem::path& mods_folder, const ModInfo& info,
                                   const std::string& mod_file_name, const std::string& mod_file_bytes,
                                   const BuiltMod& mod, const BuildParams& params, const std::string& source_folder);

// Throws Error when the mod cannot go to <mods_folder>/<info.name>/: an invalid
// name or version, no such mods folder, or a folder of that name that this program
// did not make. Front ends call it before building.
void check_mod_target(const std::filesystem::path& mods_folder, const ModInfo& info);

// Writes <mods_folder>/<info.name>/ with the mod file, mod.json, description.txt
// and preview.png. The folder is made beside its place and renamed into it, so it
// appears whole or not at all. An existing folder of that name is replaced only
// when this program made it; otherwise Error names it and nothing changes.
// Returns the folder's path.
std::filesystem::path write_game_mod(const std::filesystem::path& mods_folder, const ModInfo& info,
                                     const std::string& mod_file_name, const std::string& mod_file_bytes,
                                     const std::string& description, const std::string& preview_png);

}  // namespace engine
