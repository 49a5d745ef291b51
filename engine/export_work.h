#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// What became of a folder an export made once its mod was done with it.
struct SettledFolder {
    std::vector<std::string> moved;   // entries of the user's that went to their mod folder
    std::vector<std::string> mounts;  // mount points, which stay where they are
    std::vector<std::string> links;   // links this system cannot move as links, which stay too
    std::string failure;              // why something else could not go, or ""
};

// Clears `folder`, which an export made: deletes the files it wrote (`owned`, by name,
// regular files only), moves every other entry into `home` (unless `home` is empty or
// has an entry of that name; a link moves as the link, or stays where the system
// cannot do that) and removes the folder once it is empty. It never goes into an entry it did not write. While anything stays, so
// does the marker, so that a later export can still tell what is whose.
SettledFolder settle_folder(const std::filesystem::path& folder, const std::vector<std::string>& owned,
                            const std::filesystem::path& home);

// Clears what killed exports left in the work folder `work` of `mods_folder`: a mod
// that was stepped aside and never replaced goes back to its name; the files a
// killed export wrote go; entries of the user's go back to their mod folder. Only
// folders whose marker proves them this program's are touched (and empty ones).
void clear_stale_work(const std::filesystem::path& mods_folder, const std::filesystem::path& work);

// Removes the ".<name>.tmp-XXXXXX" folders that versions before the work folder left
// in the mods folder, each only when it holds nothing but what such a version wrote.
void clear_old_version_work(const std::filesystem::path& mods_folder);

// Gives the finished folder `staging` (in the work folder) the name `target`. With
// `replacing`, the folder at `target` is swapped out in one step, or where the file
// system cannot do that, stepped aside into the work folder first (and put back if
// the new one cannot take its place). Returns where the old folder is then.
std::filesystem::path put_in_place(const std::filesystem::path& staging, const std::filesystem::path& target,
                                   bool replacing);

}  // namespace engine
