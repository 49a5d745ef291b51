/*
 * Runs the command with full argument lists and checks its exit code, both output streams and the
 * files left on disk. The fixture gives each test a temporary folder of its own, with a source
 * file for two bodies in src and an empty out folder, to which tests add override files or further
 * installations. Exit codes separate the outcomes: 0 for success, 1 when a build, a write or the
 * search for the game fails, and 2 for a wrong call, which must be noticed before anything is
 * written.
 */
#include "cli/run.h"

#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>

namespace fs = std::filesystem;
using test::read_bytes;
using test::run;

namespace {

// A planet that lists itself as a moon, and an asteroid that sets the orbit maximum.
const std::string TINY_SOURCE = test::orb_file({
    test::body("3", "Rock", "Planet", "0.1", "0.4", "100", "200", test::children({{"3", "0.5"}})),
    test::body("5", "Ice", "Asteroid", "0.2", "0.8", "10", "20"),
});

// The tiny source in src/ and room for the mod file in out/.
class run_cli : public ::testing::Test {
protected:
    // The out folder has to be made here because the tool does not create a missing parent folder
    // for its output; the write case below relies on that.
    void SetUp() override {
        fs::create_directories(src);
        fs::create_directories(target.parent_path());
        tmp.write("src/OrbTypes.xml", TINY_SOURCE);
    }

    // Must stay above root, src and target: members are initialised in the order of their
    // declaration, and root reads tmp.path().
    test::TempDir tmp;
    const fs::path root = tmp.path();
    const fs::path src = root / "src";
    const fs::path target = root / "out" / "mod.xml";
};

}  // namespace

TEST_F(run_cli, writes_the_mod_with_options_and_overrides_applied) {
    tmp.write("o.json", R"({"visual_overrides": {"3": {"Glow": 0.5}}})");
    const auto r = run({"--source", src.string(), "--out=" + target.string(), "--moon-suffix", " [M]",
                        "--moon-diameter-factor", "0,5", "--overrides", (root / "o.json").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Geladene Dateien: OrbTypes.xml\n")) << r.out;
    EXPECT_NE(r.out.find("Visuelle Overrides aktiv für Ids: [3]\n"), std::string::npos);
    EXPECT_NE(r.out.find("Mond-Namens-Suffix: ' [M]'\n"), std::string::npos);
    // One duplicate, because only Rock stands in a child list. The path has to close the output,
    // so a line printed after it would fail this check.
    EXPECT_TRUE(r.out.ends_with("Mond-Duplikate: 1)\nGespeichert unter: " + target.string() + "\n")) << r.out;

    const std::string mod = read_bytes(target);
    EXPECT_NE(mod.find("<Name>Rock [M]</Name>"), std::string::npos);
    EXPECT_NE(mod.find("<DiameterMinimum>50</DiameterMinimum>"), std::string::npos);  // 100 x 0.5
    EXPECT_NE(mod.find("<Glow>0.5</Glow>"), std::string::npos);
}

TEST_F(run_cli, build_or_write_failure_reports_error_and_keeps_the_target) {
    // SetUp does not create this folder, so opening the output there has to fail.
    const fs::path nowhere = root / "nowhere" / "mod.xml";
    struct Case {
        std::string name;
        std::string overrides;  // empty: none
        bool empty_source;
        fs::path out;
        std::string message;
    };
    const Case cases[] = {
        {"no sources", "", true, target, "ERROR: Keine OrbTypes*.xml im gewählten Ordner gefunden.\n"},
        {"write", "", false, nowhere, nowhere.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the file goes and the folder stays. A missing folder would be a wrong call and exit
        // with 2, whereas an empty one is noticed by the build and exits with 1.
        if (c.empty_source) fs::remove(src / "OrbTypes.xml");
        // Known content placed before the run, so that the comparison afterwards shows whether a
        // failed run touched the target.
        tmp.write("out/mod.xml", "old bytes");
        std::vector<std::string> args = {"--source", src.string(), "--out", c.out.string()};
        if (!c.overrides.empty()) {
            tmp.write("o.json", c.overrides);
            args.insert(args.end(), {"--overrides", (root / "o.json").string()});
        }

        const auto r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.starts_with("ERROR: ")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Gespeichert unter"), std::string::npos);
        EXPECT_EQ(read_bytes(target), "old bytes");
        // The failed write must not have created the missing folder along the way.
        EXPECT_FALSE(fs::exists(nowhere.parent_path()));
        // Puts back the source that the first case removed. Otherwise the second case would fail
        // for lack of sources and never reach the write.
        tmp.write("src/OrbTypes.xml", TINY_SOURCE);
    }
}

TEST_F(run_cli, usage_errors_exit_2_before_anything_is_built) {
    const std::string t = target.string();
    // This file is refused for its shape, value.json for a value the game cannot read. Both count
    // as wrong calls and exit with 2, just like a bad option.
    tmp.write("bad.json", R"({"visual_overrides": {"12": {"CloudColor": {"X": 1}}}})");
    tmp.write("value.json", R"({"resource_overrides": {"3": {"resources": {"7": "viel"}}}})");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A file given as the source gets the same message as a folder that does not exist. For the
    // empty path the option and its value are expected in front, since the path alone would show
    // nothing.
    const Case cases[] = {
        {{"--source", (root / "missing").string(), "--out", t}, "Bitte einen gültigen Quell-Ordner wählen."},
        {{"--source", (src / "OrbTypes.xml").string(), "--out", t}, "Bitte einen gültigen Quell-Ordner wählen."},
        {{"--source", "", "--out", t}, "--source '': Bitte einen gültigen Quell-Ordner wählen."},
        {{"--source", src.string(), "--out", t, "--overrides", (root / "bad.json").string()},
         (root / "bad.json").string() + ": visual_overrides/12/CloudColor/X: unknown colour channel"},
        {{"--source", src.string(), "--out", t, "--overrides", (root / "none.json").string()}, "cannot be read"},
        {{"--source", src.string(), "--out", t, "--overrides", (root / "value.json").string()},
         (root / "value.json").string() + ": resource_overrides/3/resources/7: 'viel' is not a decimal number"},
        {{"--source", src.string(), "--out", t, "--max-id", "300"}, "--max-id '300' is above 255"},
        {{"--source", src.string(), "--out", t, "--max-id", "zwei"}, "--max-id 'zwei' is not a number"},
        {{"--source", src.string()}, "--out is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // One line naming the fault, one hint.
        EXPECT_TRUE(r.err.starts_with("lunavex-cli: ")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The hint speaks the message's language.
        const bool german = c.message.find("Bitte") != std::string::npos;
        EXPECT_TRUE(r.err.ends_with(german ? "\nDie Optionen zeigt 'lunavex-cli --help'.\n"
                                           : "\nTry 'lunavex-cli --help' for the options.\n"))
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
        // SetUp leaves the out folder empty, so a file found here could only come from one of
        // these runs.
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(run_cli, help_and_version_print_to_stdout) {
    const auto help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: lunavex-cli --source DIR --out FILE [options]\n"));
    EXPECT_EQ(help.err, "");

    const auto version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // Only the name in front is fixed, so the version can change without touching this test.
    EXPECT_TRUE(version.out.starts_with("lunavex-cli ")) << version.out;
}

// Builds the same data twice under two file names. The bytes must agree, so the output may depend
// neither on the name of the target nor on anything that varies from run to run.
TEST_F(run_cli, game_data_builds_19_moon_duplicates_with_identical_bytes) {
    const std::string data = std::string(TEST_DATA_DIR) + "/fixtures/dw2";
    const fs::path second = root / "out" / "again.xml";
    const auto a = run({"--source", data, "--out", target.string()});
    const auto b = run({"--source", data, "--out", second.string()});
    // Asserted and not merely expected, because the comparisons below make no sense after a failed
    // build.
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_NE(a.out.find("Mond-Duplikate: 19)\n"), std::string::npos) << a.out;
    const std::string bytes = read_bytes(target);
    // Two empty files would be equal as well, so that case is ruled out first.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, read_bytes(second));
}

#ifndef _WIN32
// The user's Steam folder and GOG folder come from HOME: a home of the test's own.
TEST_F(run_cli, find_game_lists_each_installation_as_the_options_that_take_it) {
    // Remembers an environment variable and puts it back when the test ends, also if it ends
    // early, so that later tests see the real HOME. A variable that was not set is unset again and
    // not left as an empty one, which is why the value is optional.
    struct KeptVariable {
        const char* name;
        std::optional<std::string> value;
        explicit KeptVariable(const char* n) : name(n) {
            // Copied into a string, since the pointer from getenv may no longer be valid once
            // setenv has changed the variable.
            if (const char* v = std::getenv(n)) value = v;
        }
        ~KeptVariable() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
    } home("HOME"), data_home("XDG_DATA_HOME");
    ::setenv("HOME", root.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");

    // Has to run before the folders below are created. Finding nothing is a failure with code 1,
    // reported on stderr, while stdout stays empty.
    const auto none = run({"--find-game"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Keine Installation des Spiels gefunden (gesucht in den Steam-Bibliotheken und GOG-Ordnern).\n");

    const fs::path steam_game = root / ".local/share/Steam/steamapps/common/Distant Worlds 2";
    const fs::path gog_game = root / "GOG Games/Distant Worlds 2";
    for (const auto& game : {steam_game, gog_game}) {
        fs::create_directories(game / "data");
        // The path is made relative to the temporary folder, the form the other write calls use.
        tmp.write(fs::relative(game / "data" / "OrbTypes.xml", root).string(), TINY_SOURCE);
    }
    const auto found = run({"--find-game"});
    EXPECT_EQ(found.code, 0) << found.err;
    // Steam is listed before GOG. The mods folder is named although this test never creates it,
    // and the paths are quoted because they contain blanks.
    EXPECT_EQ(found.out, "Steam: --source \"" + (steam_game / "data").string() + "\" --mod-folder \"" +
                             (steam_game / "mods").string() + "\"\nGOG: --source \"" + (gog_game / "data").string() +
                             "\" --mod-folder \"" + (gog_game / "mods").string() + "\"\n");
    // A listed line runs as it stands.
    const auto built = run({"--source", (steam_game / "data").string(), "--out", target.string()});
    EXPECT_EQ(built.code, 0) << built.err;

    // The option takes no value, so the form with an equals sign is a wrong call even though
    // installations exist.
    EXPECT_EQ(run({"--find-game=1"}).code, 2);
}
#endif
