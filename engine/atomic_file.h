#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed, `path` is left as it
// was, and Error names `path` with the system's reason. Temporary files of `path`
// that killed writers left behind are removed on the way.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Writes all of `bytes` to the open file `fd`, retrying after signals. Returns 0, or
// the errno of the write that failed.
int write_all(int fd, std::string_view bytes);

// Flushes a folder's entries to disk, so that a rename or a new file in it lasts.
// Failures are ignored: the files themselves are already on disk.
void sync_folder(const std::filesystem::path& folder);

}  // namespace engine
