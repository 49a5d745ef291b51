#include "regular_file.h"

#include "error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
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
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) fail("ist " + kind_of(st.st_mode));
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

void RegularFile::fail(const std::string& why) const {
    throw ReadError("Datei '" + shown_ + "' kann nicht gelesen werden: " + why, why);
}

std::size_t RegularFile::read(char* buf, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, buf, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) fail(std::strerror(errno));
    }
}

std::string RegularFile::read_all(std::uintmax_t max_bytes) {
    const auto too_large = [&] {
        fail("größer als " + std::to_string(max_bytes >> 20) + " MiB; so groß ist keine Datei dieser Art");
    };
    std::string bytes;
    try {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_size > 0) {
            if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) too_large();
            bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
        }
        for (;;) {
            const std::size_t had = bytes.size();
            // Read into the reserved room; grow only when a file grew while being read.
            const std::size_t room = bytes.capacity() > had ? bytes.capacity() - had : 65536;
            bytes.resize(had + room);
            const std::size_t got = read(bytes.data() + had, room);
            bytes.resize(had + got);
            if (got == 0) break;
            if (bytes.size() > max_bytes) too_large();
        }
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        throw out_of_memory_reading(shown_);
    }
    return bytes;
}

std::string read_regular_file(const std::filesystem::path& path, const std::string& shown,
                              std::uintmax_t max_bytes) {
    return RegularFile(path, shown).read_all(max_bytes);
}

bool is_special_file(const std::filesystem::path& path, std::string* kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    if (kind) *kind = kind_of(st.st_mode);
    return true;
}

}  // namespace engine
