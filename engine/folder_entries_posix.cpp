/*
 * Lists, classifies, moves and removes folder entries through Linux system calls, judging an entry
 * as itself and not by what a link points to. Listing and single look-ups share one classifier,
 * which needs the parent folder's device number to recognise a mount point. Operations that change
 * something return a std::error_code, and small predicates sort those codes into cases a caller
 * can go on from; a failed listing throws Error.
 */
#include "folder_entries.h"

#include "error.h"
#include "utf8_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::error_code errno_code(int err) { return {err, std::generic_category()}; }

// The kind of `name` in the folder open as `dir_fd` (or AT_FDCWD), on the device
// `parent_dev`. statx also tells a bind mount of the same file system.
EntryKind kind_at(int dir_fd, const char* name, dev_t parent_dev) {
    struct statx sx {};
    if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::missing : EntryKind::other;
    const mode_t mode = sx.stx_mode;
    if (S_ISLNK(mode)) return EntryKind::link;
    if (S_ISREG(mode)) return EntryKind::file;
    if (!S_ISDIR(mode)) return EntryKind::other;
    // The mask says whether the kernel reports this attribute at all. Where it does not, only the
    // device comparison below is left, which finds mounts of another file system.
    const bool mount_root = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    if (mount_root || makedev(sx.stx_dev_major, sx.stx_dev_minor) != parent_dev) return EntryKind::mount_point;
    return EntryKind::folder;
}

fs::path parent_of(const fs::path& path) {
    const fs::path parent = path.parent_path();
    // A bare name such as "mods" has an empty parent path, which stat would reject; "." stands for
    // the same folder.
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

EntryKind entry_kind(const fs::path& path) {
    struct stat parent {};
    // stat follows links here on purpose: the entry lives on the device of the folder the parent
    // path leads to.
    if (::stat(parent_of(path).c_str(), &parent) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::missing : EntryKind::other;
    return kind_at(AT_FDCWD, path.c_str(), parent.st_dev);
}

std::vector<FolderEntry> folder_entries(const fs::path& folder) {
    const auto fail = [&](int err) {
        throw Error("Ordner '" + utf8_of(folder) + "' kann nicht gelesen werden: " + std::strerror(err));
    };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    struct stat own {};
    // On success the stream owns `fd` and closedir closes it; on failure it is still ours to
    // close, with errno saved first because close may change it.
    DIR* dir = ::fstat(fd, &own) == 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
    std::vector<FolderEntry> entries;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call because kind_at may leave a value behind.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            entries.push_back({fs::path(e->d_name), kind_at(::dirfd(dir), e->d_name, own.st_dev)});
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0) fail(err);
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

std::error_code move_entry(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // These three codes can mean that the flag or the call is not available; others, such as
    // EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno_code(errno);
    // A file system without the no-replace flag: the lock keeps other exports out
    // between the look and the rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return errno_code(EEXIST);
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : errno_code(errno);
}

// Swaps both names in one step, so neither is absent in between; both must exist.
std::error_code exchange_folders(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? std::error_code()
                                                                                     : errno_code(errno);
}

// EBUSY or EXDEV: the entry cannot be renamed to there, and move_user_entries leaves it where it
// is instead of failing the export.
bool stays_in_place(const std::error_code& ec) {
    return ec == std::errc::device_or_resource_busy || ec == std::errc::cross_device_link;
}

bool exchange_unsupported(const std::error_code& ec) {
    return ec == std::errc::invalid_argument || ec == std::errc::function_not_supported ||
           ec == std::errc::not_supported || ec == std::errc::operation_not_supported;
}

// A file already gone counts as removed, whether lstat or unlink notices. A link is refused with
// EPERM, even one to a regular file.
std::error_code remove_own_file(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : errno_code(errno);
    if (!S_ISREG(st.st_mode)) return errno_code(S_ISDIR(st.st_mode) ? EISDIR : EPERM);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? std::error_code() : errno_code(errno);
}

// Unlike remove_own_file, a missing path is an error here. rmdir refuses a folder with anything in
// it, so callers may try without looking first.
std::error_code remove_empty_folder(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno_code(errno);
    if (!S_ISDIR(st.st_mode)) return errno_code(ENOTDIR);
    return ::rmdir(path.c_str()) == 0 ? std::error_code() : errno_code(errno);
}

// An existing entry of any kind gives EEXIST, so a caller that accepts this code must still check
// what stands there.
std::error_code make_folder(const fs::path& path) {
    return ::mkdir(path.c_str(), 0755) == 0 ? std::error_code() : errno_code(errno);
}

// Creating an entry needs both write and search permission. AT_EACCESS asks for the effective
// user, whose rights count for the real operation.
std::error_code folder_write_access(const fs::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? std::error_code() : errno_code(errno);
}

bool access_denied(const std::error_code& ec) {
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
           ec == std::errc::read_only_file_system;
}

}  // namespace engine
