#pragma once

#include "build_pipeline.h"
#include "export_lock.h"
#include "mod_folder.h"
#include "xml_element.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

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

// What an export did: the mod's folder; the entries of an earlier export's folder it
// kept because that export did not write them (their names, a folder's with "/");
// the mount points, and the links a system cannot move as links, that it left in the
// old folder, which now lies in the work folder (their paths there); and, when the
// old folder could not be removed wholly, why.
struct ExportResult {
    std::filesystem::path folder;
    std::vector<std::string> kept;
    std::vector<std::string> mounts_left;
    std::vector<std::string> links_left;
    std::string cleanup_failure;
};

// The export of one finished build: writes the folder as write_game_mod does, with
// the description and the orbit picture made from the build.
ExportResult export_build(const std::filesystem::path& mods_folder, const ModInfo& info,
                          const std::string& mod_file_name, const std::string& mod_file_bytes, const BuiltMod& mod,
                          const BuildParams& params, const std::string& source_folder,
                          const ExportPlaces& places, const ExportWait& wait = {});
// The same with the mods folder's lock already held (taken by a window that polls).
ExportResult export_build(const ExportLock& lock, const ModInfo& info, const std::string& mod_file_name,
                          const std::string& mod_file_bytes, const BuiltMod& mod, const BuildParams& params,
                          const std::string& source_folder, const ExportPlaces& places);

// Writes <mods_folder>/<info.name>/ with the mod file, mod.json, description.txt,
// preview.png and the marker. One export at a time works in a mods folder; a second
// waits for the first as `wait` says. The folder is assembled in the work folder
// inside the mods folder (where the game lists no mod) and renamed into place, so it
// appears whole or not at all; what killed exports left there is cleared first. An
// existing folder of that name is replaced only when an export of that name made it
// (see check_mod_target, which runs again here): every entry in it that the earlier
// export did not write moves into the new folder as it is (a link as the link; a
// mount point stays, and so does a link where the system cannot move it as the link),
// and of the old folder only the files that export wrote are
// deleted. Throws Refusal or Error.
ExportResult write_game_mod(const std::filesystem::path& mods_folder, const ModInfo& info,
                            const std::string& mod_file_name, const std::string& mod_file_bytes,
                            const std::string& description, const std::string& preview_png,
                            const ExportPlaces& places = {}, const ExportWait& wait = {});
// The same with the mods folder's lock already held.
ExportResult write_game_mod(const ExportLock& lock, const ModInfo& info, const std::string& mod_file_name,
                            const std::string& mod_file_bytes, const std::string& description,
                            const std::string& preview_png, const ExportPlaces& places = {});

}  // namespace engine
