#include "atomic_file.h"

#include "error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int err) {
    throw Error("Datei '" + path.string() + "' kann nicht geschrieben werden: " + std::strerror(err));
}

mode_t mode_for(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A writer killed before its rename leaves its temporary file behind. Every writer
// holds a lock on its own temporary file until it is done, and the system drops the
// lock of a dead process, so one of the target's temporary files whose lock can be
// taken belongs to nobody and goes.
void remove_stale_temps(const std::filesystem::path& dir, const std::string& prefix, const std::string& own) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) || it->path() == own) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

}  // namespace

void write_file_atomically(const std::filesystem::path& given, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Replace what a link points at, not the link itself.
    fs::path path = fs::is_symlink(given, ec) ? fs::weakly_canonical(given, ec) : given;
    if (ec) path = given;
    if (fs::is_directory(path, ec)) fail(given, EISDIR);

    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    std::string tmp = (dir / (prefix + "XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) fail(given, errno);
    ::flock(fd, LOCK_EX);
    remove_stale_temps(dir, prefix, tmp);

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        fail(given, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, mode_for(path)) != 0) abandon(errno);
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        fail(given, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        fail(given, err);
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace engine
