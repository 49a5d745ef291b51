#include "atomic_file.h"

#include "error.h"
#include "utf8_path.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void fail_because(const std::filesystem::path& path, const std::string& why) {
    throw Error("Datei '" + utf8_of(path) + "' kann nicht geschrieben werden: " + why);
}

[[noreturn]] void fail(const std::filesystem::path& path, int err) { fail_because(path, std::strerror(err)); }

mode_t mode_for(const struct stat* existing) {
    if (existing) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool same_inode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `name` still names the file open as `fd`.
bool still_named(int fd, const char* name) {
    struct stat open_st {}, named_st {};
    return ::fstat(fd, &open_st) == 0 && open_st.st_nlink > 0 && ::lstat(name, &named_st) == 0 &&
           same_inode(open_st, named_st);
}

// ".<name>.tmp-", with the name cut (at a character boundary) so that the temporary
// name fits wherever the target's own name fits.
std::string temp_prefix(const std::string& name) {
    constexpr std::size_t TAIL = 1 + 5 + 6;  // ".", ".tmp-", the random part
    std::size_t keep = name.size();
    if (keep + TAIL > NAME_MAX) {
        keep = NAME_MAX - TAIL;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + ".tmp-";
}

// A writer killed before its rename leaves its temporary file behind. Every live
// writer holds a lock on its temporary file from before it counts the file as its
// own until after the file has its final name, and the system drops the lock of a
// dead process; so a temporary file whose lock can be taken, and which still has
// the name it was found under, belongs to nobody and goes.
void remove_stale_temps(const std::filesystem::path& dir, const std::string& prefix, const std::string& own) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) || it->path() == own) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            still_named(fd, it->path().c_str()))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Writes all of `bytes` to the open file `fd`, retrying after signals. Returns 0, or
// the errno of the write that failed.
int write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

void write_file_atomically(const std::filesystem::path& given, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Replace what a link points at, not the link itself.
    fs::path path = given;
    if (fs::is_symlink(given, ec)) {
        fs::path resolved = fs::weakly_canonical(given, ec);
        if (!ec) path = std::move(resolved);
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) fail(given, EISDIR);
    // Renaming over a device node, a FIFO or a socket would replace it with a file.
    if (exists && !S_ISREG(existing.st_mode)) fail_because(given, "keine gewöhnliche Datei");

    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = temp_prefix(path.filename().string());
    std::string tmp;
    int fd = -1;
    for (;;) {
        tmp = (dir / (prefix + "XXXXXX")).string();
        fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) fail(given, errno);
        if (::flock(fd, LOCK_EX) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail(given, err);
        }
        // Another writer's clean-up may have taken the file for a dead writer's in
        // the moment before the lock was ours: then start again under a new name.
        if (still_named(fd, tmp.c_str())) break;
        ::close(fd);
    }
    remove_stale_temps(dir, prefix, tmp);

    // The lock lives as long as `fd`: close only once the file has its final name.
    auto abandon = [&](int err) {
        ::unlink(tmp.c_str());
        ::close(fd);
        fail(given, err);
    };
    if (const int err = write_all(fd, bytes)) abandon(err);
    if (::fchmod(fd, mode_for(exists ? &existing : nullptr)) != 0) abandon(errno);
    if (::fsync(fd) != 0) abandon(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) abandon(errno);
    ::close(fd);  // the data is on disk already: a late close error loses nothing
    sync_folder(dir);  // makes the rename itself durable
}

void write_new_file(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail(path, errno);
    int err = write_all(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    if (err != 0) fail(path, err);
}

std::filesystem::path make_staging_folder(const std::filesystem::path& parent, const std::string& stem) {
    std::string tmp = (parent / (stem + "XXXXXX")).string();
    if (!::mkdtemp(tmp.data()))
        throw Error("Ordner in '" + utf8_of(parent) + "' kann nicht angelegt werden: " + std::strerror(errno));
    ::chmod(tmp.c_str(), 0755);
    return tmp;
}

void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace engine
