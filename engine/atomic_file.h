#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed, `path` is left as it
// was, and Error names `path` with the system's reason. Temporary files of `path`
// that killed writers left behind are removed on the way.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Creates `path`, which must not exist yet, with `bytes` and flushes it to disk.
// Error names `path` with the system's reason.
void write_new_file(const std::filesystem::path& path, std::string_view bytes);

// A new, empty folder in `parent` named `stem` and a few random characters.
std::filesystem::path make_staging_folder(const std::filesystem::path& parent, const std::string& stem);

// Flushes a folder's entries to disk, so that a rename or a new file in it lasts.
// Failures are ignored: the files themselves are already on disk. (On Windows the
// renames are written through already, and there is nothing to do.)
void sync_folder(const std::filesystem::path& folder);

}  // namespace engine
