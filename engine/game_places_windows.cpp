/*
 * Gathers the places where Steam or the game may be installed on Windows, from the registry, one
 * environment variable and fixed folder names on each fixed drive from C to Z. Missing keys or
 * values are passed over, so the result may hold folders that do not exist and the same folder
 * twice.
 */
#include "engine/game_finder.h"

#include <windows.h>

#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<std::wstring> registry_text(HKEY root, const wchar_t* key, const wchar_t* name) {
    DWORD bytes = 0;
    // The first call only asks for the size in bytes; less than one wide character means there is
    // no text to read.
    if (::RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS || bytes < 2)
        return std::nullopt;
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The size counts the closing null: a value of 4 characters gives 10 bytes and 5 wide
    // characters, cut back to 4 here.
    text.resize(wcsnlen(text.c_str(), text.size()));
    if (text.empty()) return std::nullopt;
    return text;
}

// GOG's installer records each game under its own key, with the game's name and folder.
void add_gog_registry(std::vector<fs::path>& folders) {
    const wchar_t* games = L"SOFTWARE\\WOW6432Node\\GOG.com\\Games";
    HKEY key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, games, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    wchar_t sub[256];
    for (DWORD i = 0;; ++i) {
        // The call overwrites `length` with the key name's length, so the full buffer size is set
        // again each round.
        DWORD length = 256;
        if (::RegEnumKeyExW(key, i, sub, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const auto name = registry_text(key, sub, L"gameName");
        const auto path = registry_text(key, sub, L"path");
        if (name && path && ::CompareStringOrdinal(name->c_str(), -1, L"Distant Worlds 2", -1, TRUE) == CSTR_EQUAL)
            folders.emplace_back(*path);
    }
    ::RegCloseKey(key);
}

}  // namespace

GameSearchPlaces game_search_places() {
    GameSearchPlaces places;
    // Steam writes its folder with forward slashes ("c:/program files (x86)/steam"); the path reads either.
    if (auto p = registry_text(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath"))
        places.steam_folders.emplace_back(*p);
    for (const wchar_t* key : {L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"SOFTWARE\\Valve\\Steam"})
        if (auto p = registry_text(HKEY_LOCAL_MACHINE, key, L"InstallPath")) places.steam_folders.emplace_back(*p);
    wchar_t programs[MAX_PATH];
    // When the buffer is too small the call returns the size it needs, so only a result below
    // MAX_PATH means `programs` was filled.
    if (const DWORD n = ::GetEnvironmentVariableW(L"ProgramFiles(x86)", programs, MAX_PATH); n > 0 && n < MAX_PATH)
        places.steam_folders.push_back(fs::path(programs) / L"Steam");

    add_gog_registry(places.game_folders);
    // Fixed drives only: asking a floppy or an empty card reader can stall or raise a box.
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        // Bit 0 stands for drive A, so C is tested with 1 << 2 = 4.
        if (!(drives & (1u << (letter - L'A')))) continue;
        const std::wstring root = std::wstring(1, letter) + L":\\";
        if (::GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
        for (const wchar_t* folder :
             {L"GOG Games\\Distant Worlds 2", L"GOG Galaxy\\Games\\Distant Worlds 2",
              L"Program Files (x86)\\GOG Galaxy\\Games\\Distant Worlds 2"})
            places.game_folders.push_back(fs::path(root) / folder);
    }
    return places;
}

}  // namespace engine
