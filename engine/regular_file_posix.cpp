/*
 * Opens a path read-only, keeps the descriptor only if it belongs to a regular file, reads from it
 * in pieces and closes it on destruction. The type is checked on the open descriptor, so the file
 * tested is the very one read later, whatever happens to the path meanwhile. is_special_file asks
 * the same question by path alone, without opening anything.
 */
#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "ein Ordner";
    if (S_ISFIFO(mode)) return "eine FIFO";
    if (S_ISSOCK(mode)) return "ein Socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "ein Gerät";
    return "keine gewöhnliche Datei";
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, std::string shown) : shown_(std::move(shown)) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) fail(std::strerror(errno));
    // A constructor that throws runs no destructor: the descriptor is closed here.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the reason is saved first.
        const int err = errno;
        ::close(fd);
        fail(std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail("ist " + kind_of(st.st_mode));
    }
    handle_ = fd;
}

RegularFile::~RegularFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// May return fewer than n bytes; for n above zero a result of 0 means the end. A read interrupted
// by a signal is retried.
std::size_t RegularFile::read(char* buf, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buf, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) fail(std::strerror(errno));
    }
}

std::uintmax_t RegularFile::size_hint() const {
    struct stat st {};
    return ::fstat(static_cast<int>(handle_), &st) == 0 && st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// A path that stat cannot reach gives false and leaves `kind` untouched.
bool is_special_file(const std::filesystem::path& path, std::string* kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    if (kind) *kind = kind_of(st.st_mode);
    return true;
}

}  // namespace engine
