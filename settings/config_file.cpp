#include "settings/config_file.h"
#include "engine/utf8_path.h"

#include "engine/atomic_file.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"

#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace settings {
namespace {

// The file's bytes, nullopt when there is no file; throws when it cannot be read.
std::optional<std::string> bytes_on_disk(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present, not
    // as absent.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
    return read_file_bytes(path);
}

// True when the file at `path` holds exactly `text`; false also when it cannot be read.
bool holds(const std::filesystem::path& path, const std::string& text) noexcept {
    try {
        return bytes_on_disk(path) == text;
    } catch (const std::exception&) {
        return false;
    }
}

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The first of "<name>.bak", "<name>.bak.2", … that does not exist yet.
std::filesystem::path free_backup_path(const std::filesystem::path& path) {
    std::filesystem::path candidate = engine::path_from_utf8(engine::utf8_of(path) + ".bak");
    for (int n = 2;; ++n) {
        // A name that cannot even be looked at is left to the rename to refuse.
        std::error_code ec;
        if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found || ec)
            return candidate;
        // With "a.json.bak" taken, n = 2 gives "a.json.bak.2" and the next round "a.json.bak.3".
        candidate = engine::path_from_utf8(engine::utf8_of(path) + ".bak." + std::to_string(n));
    }
}

}  // namespace

LoadedConfig load_config(const std::filesystem::path& path) {
    LoadedConfig out;
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return out;
    try {
        const std::string bytes = read_file_bytes(path);
        // A blank file leaves `unreadable` false, so the next save replaces it without a backup.
        if (is_blank(bytes)) return out;
        out.object = parse_json_object(bytes, path);
    } catch (const std::exception&) {
        out.unreadable = true;
    }
    return out;
}

bool save_config(const std::filesystem::path& path, const Json& object) noexcept {
    try {
        write_json_file(path, object);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ConfigFile::ConfigFile(std::filesystem::path path) : path_(std::move(path)) {}

Json ConfigFile::load() {
    try {
        // Read before load_config reads the file again: a change between the two reads then shows
        // up in changed_on_disk().
        known_ = bytes_on_disk(path_);
    } catch (const std::exception&) {
        // Not nullopt, which would say that there was no file.
        known_ = std::string();
    }
    LoadedConfig loaded = load_config(path_);
    keep_old_file_ = loaded.unreadable;
    return std::move(loaded.object);
}

bool ConfigFile::save(const Json& object) noexcept {
    try {
        last_error_.clear();
        if (keep_old_file_) {
            const std::filesystem::path backup = free_backup_path(path_);
            std::error_code ec;
            std::filesystem::rename(path_, backup, ec);
            // Gone already is fine: there is nothing left to keep.
            if (ec && ec != std::errc::no_such_file_or_directory) {
                last_error_ = "Datei '" + engine::utf8_of(path_) + "' kann nicht nach '" + engine::utf8_of(backup) +
                              "' verschoben werden: " + ec.message();
                return false;
            }
            keep_old_file_ = false;
        }
        std::string text = json_text(object);
        // A file that holds these bytes already would gain nothing from a rewrite but a
        // new time and a flush to disk: auto-saves of unchanged values are common.
        if (text == known_ && holds(path_, text)) return true;
        engine::write_file_atomically(path_, text);
        known_ = std::move(text);
        return true;
    } catch (const std::exception& e) {
        try {
            last_error_ = e.what();
        } catch (...) {
        }
        return false;
    }
}

bool ConfigFile::changed_on_disk() const {
    try {
        // Two nullopts compare equal and nullopt differs from any text, so a file made or removed
        // since counts as a change.
        return bytes_on_disk(path_) != known_;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace settings
