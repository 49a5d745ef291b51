#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// A file opened for reading that is known to be a regular file. Opening never
// blocks: a FIFO, a device or a socket under a source name is refused instead of
// waiting for a writer. Errors read "Datei '<shown>' kann nicht gelesen werden: …".
class RegularFile {
public:
    RegularFile(const std::filesystem::path& path, std::string shown);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Up to `n` bytes; 0 at the end.
    std::size_t read(char* buf, std::size_t n);

    // Everything from the current position to the end; fails when the file is
    // larger than `max_bytes`.
    std::string read_all(std::uintmax_t max_bytes = UINTMAX_MAX);

    [[noreturn]] void fail(const std::string& why) const;

private:
    // The file's size as the system reports it, 0 when it cannot say.
    std::uintmax_t size_hint() const;

    std::intptr_t handle_ = -1;  // a descriptor, or a Windows handle
    std::string shown_;
};

// The whole content of a regular file of at most `max_bytes`. Running out of memory
// ends in an Error that names the file, not in an abort.
std::string read_regular_file(const std::filesystem::path& path, const std::string& shown,
                              std::uintmax_t max_bytes = UINTMAX_MAX);

// True when `path` names an existing file or link whose target is not a regular
// file; `kind` then says what it is ("ein Ordner", "eine FIFO", …).
bool is_special_file(const std::filesystem::path& path, std::string* kind = nullptr);

}  // namespace engine
