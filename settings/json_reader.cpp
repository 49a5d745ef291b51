#include "settings/json_reader.h"
#include "engine/utf8_path.h"

#include "engine/error.h"
#include "engine/regular_file.h"
#include "settings/json_builder.h"

#include <algorithm>
#include <new>
#include <string>

namespace settings {
namespace {

std::string quoted(const std::filesystem::path& file) { return "Datei '" + engine::utf8_of(file) + "'"; }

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
    check_json_shape(text, file);
    Json value;
    try {
        parse_ordered_json(text, value);
    } catch (const std::bad_alloc&) {
        throw engine::out_of_memory_reading(engine::utf8_of(file));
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
    if (!value.is_object()) {
        release_json(value);
        throw engine::Error(quoted(file) + " enthält kein JSON-Objekt");
    }
    return value;
}

std::string read_file_bytes(const std::filesystem::path& path) {
    return engine::read_regular_file(path, engine::utf8_of(path), MAX_JSON_BYTES);
}

void parse_ordered_json(std::string_view text, Json& value) {
    try {
        JsonBuilder builder(value);
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (...) {
        // What was built so far goes before the fault is reported, without taking
        // memory: after a failed allocation the library's own release could end the program.
        release_json(value);
        throw;
    }
}

void check_json_shape(std::string_view text, const std::filesystem::path& file) {
    int depth = 0;
    std::size_t values = 1;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MAX_JSON_DEPTH)
                throw engine::Error(quoted(file) + ": JSON mehr als " + std::to_string(MAX_JSON_DEPTH) +
                                    " Ebenen tief verschachtelt");
            ++values;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && ++values > MAX_JSON_VALUES) {
            throw engine::Error(quoted(file) + ": JSON mit mehr als " + std::to_string(MAX_JSON_VALUES) + " Werten");
        }
    }
}

Json read_json_file(const std::filesystem::path& path) { return parse_json_object(read_file_bytes(path), path); }

}  // namespace settings
