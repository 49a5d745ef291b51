#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed, `path` is left as it
// was, and Error names `path` with the system's reason. Temporary files of `path`
// that killed writers left behind are removed on the way.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
