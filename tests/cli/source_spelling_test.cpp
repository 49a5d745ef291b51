// A mod file written into the source folder under another spelling of a source file's
// name: on a file system that ignores letter case it would replace that file, on one
// that gives each spelling a file of its own it would sit beside it as a second base
// or resource file. Refused before building on every file system.
#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

TEST(source_spelling, an_output_spelled_like_a_source_entry_is_refused_before_building) {
    test::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    fs::create_directories(src);
    for (const auto& e : fs::directory_iterator(std::string(TEST_DATA_DIR) + "/fixtures/dw2"))
        fs::copy_file(e.path(), src / e.path().filename());
    fs::copy_file(src / "OrbTypes.xml", src / "OrbTypes_Extra.xml");
    const auto before = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(src)) out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    }();
    struct Case {
        fs::path out;
        std::string names;
    };
    const std::vector<Case> cases = {
        {src / "orbtypes.xml", "OrbTypes.xml'"},
        {src / "RESOURCES.XML", "Resources.xml'"},
        {src / "orbtypes_extra.xml", "'OrbTypes_Extra.xml'"},
        {tmp.path() / "src" / ".." / "src" / "ORBTYPES_EXTRA.xml", "'OrbTypes_Extra.xml'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.string());
        const auto r = test::run({"--source", src.string(), "--out", c.out.string()});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
        std::map<std::string, std::string> now;
        for (const auto& e : fs::directory_iterator(src)) now[e.path().filename().string()] = test::read_bytes(e.path());
        EXPECT_EQ(now, before);
    }
}
