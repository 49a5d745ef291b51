/*
 * Reads an open file to its end within a size limit, and turns failures into errors that carry the
 * shown name.
 */
#include "regular_file.h"

#include "error.h"

#include <new>

namespace engine {

void RegularFile::fail(const std::string& why) const {
    throw ReadError("Datei '" + shown_ + "' kann nicht gelesen werden: " + why, why);
}

std::string RegularFile::read_all(std::uintmax_t max_bytes) {
    const auto too_large = [&] {
        fail("größer als " + std::to_string(max_bytes >> 20) + " MiB; so groß ist keine Datei dieser Art");
    };
    std::string bytes;
    try {
        if (const std::uintmax_t size = size_hint(); size > 0) {
            if (size > max_bytes) too_large();
            // The extra byte leaves room for the last read that returns 0; without it, a full
            // buffer would grow by 64 KiB just to find the end.
            bytes.reserve(static_cast<std::size_t>(size) + 1);
        }
        for (;;) {
            const std::size_t had = bytes.size();
            // Read into the reserved room; grow only when a file grew while being read.
            const std::size_t room = bytes.capacity() > had ? bytes.capacity() - had : 65536;
            bytes.resize(had + room);
            const std::size_t got = read(bytes.data() + had, room);
            bytes.resize(had + got);
            if (got == 0) break;
            // Checked again, as the size hint may be 0 or the file may have grown.
            if (bytes.size() > max_bytes) too_large();
        }
    } catch (const std::bad_alloc&) {
        // Frees the buffer first, so that there is memory to build the error.
        bytes = std::string();
        throw out_of_memory_reading(shown_);
    }
    return bytes;
}

std::string read_regular_file(const std::filesystem::path& path, const std::string& shown,
                              std::uintmax_t max_bytes) {
    return RegularFile(path, shown).read_all(max_bytes);
}

}  // namespace engine
