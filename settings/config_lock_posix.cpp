/*
 * Takes an exclusive flock on the lock file without waiting and holds it through the open
 * descriptor until the destructor closes it; the file itself stays in the folder.
 */
#include "settings/config_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace settings {

ConfigLock::ConfigLock(const std::filesystem::path& config_path) {
    const std::filesystem::path lock = config_path.string() + ".lock";
    // Never through a link: the lock file is ours alone.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        handle_ = fd;
        state_ = State::held;
        return;
    }
    // errno is read before close(), which may overwrite it.
    state_ = errno == EWOULDBLOCK ? State::taken : State::unavailable;
    ::close(fd);
}

ConfigLock::~ConfigLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace settings
