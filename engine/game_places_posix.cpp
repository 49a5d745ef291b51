/*
 * Lists the folders where Steam or the game may lie, nearly all derived from one home folder; none
 * is tested for existence here, and without a home folder the answer is empty.
 */
#include "engine/game_finder.h"

#include "engine/utf8_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

GameSearchPlaces game_search_places() {
    namespace fs = std::filesystem;
    const char* home_env = std::getenv("HOME");
    std::string home = home_env ? home_env : "";
    // An unset HOME and an empty one count alike: the password database then names the home
    // folder.
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) return {};
    const fs::path h = home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share, as the XDG rules ask.
    const fs::path data_home = xdg && *xdg == '/' ? fs::path(xdg) : h / ".local" / "share";
    const fs::path flatpak = h / ".var" / "app" / "com.valvesoftware.Steam";
    GameSearchPlaces places;
    // ~/.steam/steam is usually a link to one of the others; the finder counts each folder once.
    places.steam_folders = {h / ".steam" / "steam",  data_home / "Steam", flatpak / ".local" / "share" / "Steam",
                            flatpak / "data" / "Steam", h / "snap" / "steam" / "common" / ".local" / "share" / "Steam"};
    const fs::path game = path_from_utf8(STEAM_GAME_FOLDER);
    places.game_folders = {h / "GOG Games" / game, h / "Games" / "Heroic" / game};
    return places;
}

}  // namespace engine
