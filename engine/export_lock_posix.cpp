/*
 * Takes the lock as an exclusive flock on the mods folder's own descriptor, so no lock file is
 * needed. The descriptor becomes the handle of the ExportLock, and closing it in release ends the
 * lock.
 */
#include "export_lock.h"

#include "error.h"
#include "export_refusals.h"
#include "folder_entries.h"
#include "utf8_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::optional<ExportLock> ExportLock::try_take(const std::filesystem::path& mods_folder) {
    const auto fail = [&](int err) -> std::optional<ExportLock> {
        const std::error_code ec(err, std::generic_category());
        if (access_denied(ec))
            throw Refusal("export_mods_folder_denied", {{"path", utf8_of(mods_folder)}, {"reason", std::strerror(err)}});
        throw Error("Ordner '" + utf8_of(mods_folder) + "' kann nicht gesperrt werden: " + std::strerror(err));
    };
    // Without O_CLOEXEC a program started during an export would inherit the descriptor and could
    // keep the folder locked afterwards.
    const int fd = ::open(mods_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return ExportLock(mods_folder, fd);
        // A signal can interrupt the call, which says nothing about another holder.
        if (errno != EINTR) break;
    }
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return std::nullopt;
    return fail(err);
}

void ExportLock::release() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace engine
