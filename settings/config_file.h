#pragma once

#include "settings/json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The configuration file's name, in the program's own folder.
inline constexpr std::string_view CONFIG_FILE_NAME = "vantis_config.json";

struct LoadedConfig {
    Json object = Json::object();
    // A file was there with content but gave no object: unreadable, no JSON, or no object at the top.
    bool unreadable = false;
};

// The object stored in `path`. Never fails: an absent, empty, unreadable or
// malformed file, or one whose top level is no object, gives an empty object.
LoadedConfig load_config(const std::filesystem::path& path);

// Writes `object` to `path` by the JSON writing rules, replacing the file in one
// step. Never throws; false when it was not written (the old file then stays).
bool save_config(const std::filesystem::path& path, const Json& object) noexcept;

// The configuration file across one run: remembers whether the file it loaded was
// unreadable, and then moves it aside to "<name>.bak" (or "<name>.bak.2", … when
// that is taken) before the first save replaces it, so hand edits are not lost.
class ConfigFile {
public:
    explicit ConfigFile(std::filesystem::path path);

    // load_config of the path.
    Json load();

    // save_config of the path, after keeping an unreadable file. When it cannot be
    // kept nothing is written, and the next save tries again. False when not written.
    bool save(const Json& object) noexcept;

    // True when the file on disk is no longer what this object last read or wrote
    // (another window or an editor changed, made or removed it). A file that cannot be
    // read now counts as unchanged: the next save reports its own failure.
    bool changed_on_disk() const;

    // Why the last save wrote nothing, naming the file; "" after a save that wrote.
    const std::string& last_error() const { return last_error_; }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool keep_old_file_ = false;
    std::string last_error_;
    // The file's bytes as last read or written; nullopt when there was no file.
    std::optional<std::string> known_;
};

}  // namespace settings
