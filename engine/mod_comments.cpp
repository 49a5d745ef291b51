#include "mod_comments.h"

#include "xml_chars.h"
#include "xml_reader.h"

#include <algorithm>

namespace engine {

// A comment cannot hold "--", and a file name may hold bytes that are no UTF-8 or
// characters XML does not allow: such a name is written so that the mod file stays
// readable ("a--b" as "a- -b", a bad byte as U+FFFD).
std::string source_comment(std::string_view file) {
    std::string name;
    for (std::size_t i = 0; i < file.size();) {
        const std::size_t from = i;
        const auto cp = next_code_point(file, i);
        if (!cp) ++i;
        if (!cp || !is_xml_text(file.substr(from, i - from))) {
            name += "\xef\xbf\xbd";
            continue;
        }
        if (*cp == '-' && name.ends_with('-')) name += ' ';
        name.append(file.substr(from, i - from));
    }
    return " === " + name + " === ";
}

bool written_by_this_program(const std::vector<std::string>& root_comments) {
    // Only the writer's own comments count: the moon section's, and one naming a
    // source file (OrbTypes.xml or OrbTypes_*.xml) exactly as source_comment writes it.
    constexpr std::string_view MARK = " === ";
    return std::any_of(root_comments.begin(), root_comments.end(), [&](std::string_view c) {
        if (c == MOON_SECTION_COMMENT) return true;
        if (c.size() < 2 * MARK.size() || !c.starts_with(MARK) || !c.ends_with(MARK)) return false;
        const std::string_view name = c.substr(MARK.size(), c.size() - 2 * MARK.size());
        const bool source_name = name == "OrbTypes.xml" || (name.starts_with("OrbTypes_") && name.ends_with(".xml"));
        return source_name && source_comment(name) == c;
    });
}

bool is_own_output(const std::filesystem::path& path) {
    std::vector<std::string> comments;
    try {
        parse_xml_file(path, &comments);
    } catch (const std::exception&) {
        return false;
    }
    return written_by_this_program(comments);
}

}  // namespace engine
