#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The comments the writer puts directly inside a mod file's root: one naming a source
// file before its types, and one before the moon duplicates. They also tell a file this
// program wrote from every other, so that it is never read back as a source nor
// mistaken for another mod's file.
inline constexpr std::string_view MOON_SECTION_COMMENT = " === Mond-Duplikate (erzeugt von Lunavex V21) === ";

// The comment naming a source file.
std::string source_comment(std::string_view file);

// True when one of a root's comments is the moon section or names a source file.
bool written_by_this_program(const std::vector<std::string>& root_comments);

// True when `path` is an XML file this program wrote; false when it is anything else
// or does not read.
bool is_own_output(const std::filesystem::path& path);

}  // namespace engine
