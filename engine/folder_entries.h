#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// What an entry is in itself. A link is a link whatever it points at (on Windows any
// reparse point: symbolic link, junction, mount point), and a folder that is the root
// of another mounted file system is a mount point: code that moves or removes
// entries never goes through either.
enum class EntryKind { missing, file, folder, link, mount_point, other };

struct FolderEntry {
    std::filesystem::path name;
    EntryKind kind;
};

// The kind of `path` itself, never of what a link at `path` points to; `other` when
// the system cannot say (no permission to look, for one).
EntryKind entry_kind(const std::filesystem::path& path);

// The entries of `folder`, each with its own kind, sorted by name. Error when the
// folder cannot be read.
std::vector<FolderEntry> folder_entries(const std::filesystem::path& folder);

// Renames `from` to `to` on one file system, never replacing an entry at `to`; a
// link moves as the link, a folder with everything in it.
std::error_code move_entry(const std::filesystem::path& from, const std::filesystem::path& to);

// True for the errors of move_entry that mean the entry stays where it is: a mount
// point (busy, or on another device), or a link on a system that cannot move a link
// as the link (wine acts on what it points to).
bool stays_in_place(const std::error_code& ec);

// Swaps two folders in one step; a "not supported" error where the file system has
// no such operation (Windows, FAT, exFAT, NTFS on Linux, NFS).
std::error_code exchange_folders(const std::filesystem::path& a, const std::filesystem::path& b);

// True for the errors of exchange_folders that mean the file system cannot do it.
bool exchange_unsupported(const std::error_code& ec);

// Deletes `path` when it is a regular file, read-only or not; a link, a folder or
// anything else stays and gives an error. A missing file is no error.
std::error_code remove_own_file(const std::filesystem::path& path);

// Removes `path` when it is an empty real folder; a link stays and gives an error.
std::error_code remove_empty_folder(const std::filesystem::path& path);

// Creates the folder `path`; an error when an entry of that name exists already.
std::error_code make_folder(const std::filesystem::path& path);

// An error when the user may not create entries in `folder` (no permission, a
// read-only file system); the system's error otherwise, or none.
std::error_code folder_write_access(const std::filesystem::path& folder);

// True for errors that mean the user may not write there.
bool access_denied(const std::error_code& ec);

}  // namespace engine
