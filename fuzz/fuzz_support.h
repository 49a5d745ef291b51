#pragma once

#include "engine/error.h"
#include "engine/xml_reader.h"
#include "tests/engine/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Marks where one file of a multi-file input ends and the next begins.
inline constexpr std::string_view FILE_SEPARATOR = "\n#####\n";

// A source folder must exist on disk because the engine reads folders, not
// buffers. One per process, under $TMPDIR, removed at a normal exit.
inline const test::TempDir& scratch_dir() {
    static const test::TempDir dir;
    return dir;
}

// The input cut at each FILE_SEPARATOR; everything past the last wanted part stays in it.
inline std::vector<std::string_view> split_parts(std::string_view input, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const auto at = input.find(FILE_SEPARATOR);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + FILE_SEPARATOR.size());
    }
    parts.push_back(input);
    return parts;
}

// Crashes on a mod file that does not read back as XML: the game would refuse it,
// which is as bad as a crash of our own.
inline void require_well_formed(const std::string& mod_bytes) {
    try {
        (void)engine::parse_xml(mod_bytes, "mod.xml");
    } catch (const engine::Error& e) {
        std::fprintf(stderr, "written mod file is not well-formed: %s\n", e.what());
        std::abort();
    }
}

// Builds with the default factors and checks what would be written.
inline void build_and_check(const std::filesystem::path& folder, const engine::Overrides& overrides = {}) {
    try {
        engine::Element root = engine::build_mod(folder, test::default_params(), [](std::string_view) {}, overrides);
        require_well_formed(engine::serialize_mod(root));
    } catch (const engine::Error&) {
        // A refused input with its message is the expected outcome for most inputs.
    }
}

}  // namespace fuzz
