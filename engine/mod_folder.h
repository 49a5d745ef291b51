#pragma once

#include "export_refusals.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game's mod list shows of a mod.
struct ModInfo {
    std::string name;         // also the folder's name
    std::string description;  // one line
    std::string version;      // X.Y.Z
};

// The files an export writes besides the mod file.
inline constexpr std::string_view MARKER = ".lunavex-export";
inline constexpr std::string_view MOD_JSON = "mod.json";
inline constexpr std::string_view DESCRIPTION_FILE = "description.txt";
inline constexpr std::string_view PREVIEW_FILE = "preview.png";

// The name the mod file has when nothing else names it.
inline constexpr std::string_view DEFAULT_MOD_FILE_NAME = "OrbTypes_zorvek.xml";

// What exports keep in the mods folder itself: the folder they assemble mods in, where
// the game lists no mod, and (on Windows) the file they lock.
inline constexpr std::string_view WORK_FOLDER = ".lunavex-tmp";
inline constexpr std::string_view LOCK_FILE = ".lunavex-export.lock";

// Places an export must never replace: the source folder, and the mod file written
// outside the mods folder. Either may be empty.
struct ExportPlaces {
    std::filesystem::path source;
    std::filesystem::path out;
};

// Each throws Refusal unless its argument can serve:
// - a mod name is a folder name on Windows and Linux alike (no reserved name or
//   character, no trailing dot or blank, at most 200 bytes) that the game would
//   not read as its data;
// - a version reads as X.Y.Z of whole numbers up to 2147483647;
// - a description is one line of UTF-8 without control characters;
// - the mod file's name is such a file name ending in .xml, and none of the export's
//   own files nor the game's base or resource file.
void check_mod_name(std::string_view name);
void check_mod_version(std::string_view version);
void check_mod_description(std::string_view description);
void check_mod_file_name(std::string_view name);

// Throws Refusal when the mod cannot go to <mods_folder>/<info.name>/: an invalid
// name, version or description; no such mods folder; a mods folder that is or lies
// in the source folder, or that the user may not write; a work folder there that is
// no real folder; a folder of that name that holds the source folder or the output,
// that no export of this name made, or that the name reaches only through another
// spelling. Front ends call it before building.
void check_mod_target(const std::filesystem::path& mods_folder, const ModInfo& info, const ExportPlaces& places = {});

// The marker's text: what it is, the mod's name and the files the export wrote.
std::string marker_text(std::string_view name, const std::vector<std::string>& files);

// What the marker of an export's folder says: the mod's name ("" for the marker of
// the versions before it named one) and the files that export wrote, the marker among
// them.
struct ExportMarker {
    std::string name;
    std::vector<std::string> files;
};

// The marker in `folder` (a regular file, never a link); nullopt when there is none
// or it is no marker of this program's. The versions before it named the mod wrote
// mod.json, description.txt, preview.png, the marker and one mod file: that is the
// one .xml file there that reads as this program's output (of several, only one
// under the default name), never any other file.
std::optional<ExportMarker> read_export_marker(const std::filesystem::path& folder);

// The files an earlier export of `name` wrote into `folder`, by its marker; nullopt
// when there is no such marker.
std::optional<std::vector<std::string>> exported_files(const std::filesystem::path& folder, std::string_view name);

// Letter case of ASCII letters ignored, as Windows and the game do.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace engine
