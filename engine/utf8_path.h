#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Paths meet the file system through these two: every text of this program is
// UTF-8, and on Windows a plain `std::string` would be read in the console's code
// page, so "Mein Profil ä.json" or a folder under "C:\Users\Zoë" would be lost.
// On Linux both are plain copies.

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace engine
