#include "atomic_file.h"

#include "error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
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

}  // namespace

void write_file_atomically(const std::filesystem::path& given, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Replace what a link points at, not the link itself.
    fs::path path = fs::is_symlink(given, ec) ? fs::weakly_canonical(given, ec) : given;
    if (ec) path = given;
    if (fs::is_directory(path, ec)) fail(given, EISDIR);

    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmp = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) fail(given, errno);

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
