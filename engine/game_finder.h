#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's folder under a Steam library.
inline constexpr std::string_view STEAM_GAME_FOLDER = "Distant Worlds 2";

// One installation of the game: its folder, the folder the types are read from and
// the folder game mods are exported into.
struct GameInstallation {
    std::filesystem::path folder;
    std::filesystem::path data;  // holds OrbTypes.xml
    std::filesystem::path mods;  // may not exist yet: an export makes it
    std::string store;           // "Steam" or "GOG"
    bool operator==(const GameInstallation&) const = default;
};

// Where to look: Steam folders (whose library list names every library) and folders
// that may be the game itself (where GOG's installers put it).
struct GameSearchPlaces {
    std::vector<std::filesystem::path> steam_folders;
    std::vector<std::filesystem::path> game_folders;
};

// This machine's places. Linux: ~/.steam/steam, the XDG data folder's Steam and the
// Flatpak's, ~/GOG Games. Windows: the registry's SteamPath and InstallPath, Steam's
// default folder, and "GOG Games" and GOG Galaxy's games folder on every fixed drive.
GameSearchPlaces game_search_places();

// The library folders a libraryfolders.vdf names, in its order (both the current
// layout with a "path" per library and the old one with a path per number). A file
// that breaks off or is not that format gives the paths read before the fault.
std::vector<std::string> steam_library_paths(std::string_view vdf);

// Every installation found at `places`, each once (a folder reached twice, through a
// link or a second Steam folder, counts once), Steam's libraries first in their
// order. An installation counts when its data folder holds OrbTypes.xml. Folders that
// cannot be read are passed over: finding is a help, never a failure.
std::vector<GameInstallation> find_game(const GameSearchPlaces& places);

}  // namespace engine
