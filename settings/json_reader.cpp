#include "settings/json_reader.h"

#include "engine/error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace settings {
namespace {

std::string quoted(const std::filesystem::path& file) { return "Datei '" + file.string() + "'"; }

// The library's reason without its own prefix and position, which we give in German.
std::string reason_of(const Json::exception& e) {
    std::string what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
    const auto column = what.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

Json parse_json_object(std::string_view text, const std::filesystem::path& file) {
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // `byte` counts the characters read up to the fault, the first being 1; the
        // end of the text counts as one more.
        const std::size_t end = std::min<std::size_t>(e.byte, text.size() + 1);
        const std::string_view before = text.substr(0, end == 0 ? 0 : end - 1);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const auto line_start = before.rfind('\n');
        const std::size_t column = before.size() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
        throw engine::Error(quoted(file) + ", Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) +
                            ": kein gültiges JSON (" + reason_of(e) + ")");
    } catch (const Json::exception& e) {
        // Numbers beyond the range of a double end here, without a position.
        throw engine::Error(quoted(file) + ": kein gültiges JSON (" + reason_of(e) + ")");
    }
    if (!value.is_object()) throw engine::Error(quoted(file) + " enthält kein JSON-Objekt");
    return value;
}

std::string read_file_bytes(const std::filesystem::path& path) {
    const auto fail = [&](int err) -> std::string {
        throw engine::Error(quoted(path) + " kann nicht gelesen werden: " + std::strerror(err));
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    std::string bytes;
    std::array<char, 65536> buf;
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
        bytes.append(buf.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

Json read_json_file(const std::filesystem::path& path) { return parse_json_object(read_file_bytes(path), path); }

}  // namespace settings
