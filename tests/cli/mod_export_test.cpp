/*
 * Runs the whole program through test::run against one sample game folder and checks the exit
 * code, the printed text and what ends up in the mods folder. Each test starts with an empty mods
 * folder; within a test the runs build on each other, so a later export meets what an earlier one
 * and the test itself left there. Refusals give 2 where the arguments alone are wrong and 1 where
 * it takes a look at the disk or at how the folders lie to each other. Snapshots from contents(),
 * taken before a run and compared after it, show that a refused export changed nothing.
 */
#include "engine/utf8_path.h"
#include "tests/cli/cli_call.h"
#include "tests/engine/decoded_png.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using test::read_bytes;
using test::run;

namespace {

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";

// Makes no folders, so the parent has to exist before the call. Binary mode keeps "\n" one byte on
// Windows, as the marker texts need.
void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every file below `folder` with its bytes, and every folder as "/".
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // Keys use forward slashes on every system. A link to a file counts with the bytes it points
    // to, so tests that care about the link itself ask for it separately.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out[fs::relative(e.path(), folder).generic_string()] = e.is_directory() ? "/" : read_bytes(e.path());
    return out;
}

// `tmp` has to stay above `mods`, which is built from its path. The mods folder is made here
// because the program refuses one that does not exist.
class mod_export : public ::testing::Test {
protected:
    test::TempDir tmp;
    const fs::path mods = tmp.path() / "mods";
    void SetUp() override { fs::create_directories(mods); }
};

}  // namespace

// One run writes both the plain file and the mod folder, so the two mod files can be compared byte
// for byte. The "ä" in the name and the quotes in the description test the encoding of paths and
// the escaping in mod.json.
TEST_F(mod_export, the_game_data_becomes_a_whole_mod_folder_beside_the_plain_file) {
    const fs::path plain = tmp.path() / "OrbTypes_zorvek.xml";
    const auto r = run({"--source", GAME_DATA, "--out", plain.string(), "--mod-folder", mods.string(), "--mod-name",
                        "Weite Orbits ä", "--mod-description", "Orbits \"weiter\", Monde kleiner", "--mod-version",
                        "2.0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The name is UTF-8, as every name the program handles (Windows reads a narrow name otherwise).
    const fs::path folder = mods / engine::path_from_utf8("Weite Orbits ä");
    EXPECT_NE(r.out.find("Spiel-Mod gespeichert unter: " + engine::utf8_of(folder) + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_bytes(folder / "OrbTypes_zorvek.xml"), read_bytes(plain));

    const auto json = nlohmann::ordered_json::parse(read_bytes(folder / "mod.json"));
    // Compared as parsed values, so spacing does not matter; with ordered_json the order of the
    // keys does.
    EXPECT_EQ(json, nlohmann::ordered_json::parse(R"({"displayName": "Weite Orbits ä",
        "shortDescription": "Orbits \"weiter\", Monde kleiner", "descriptionFile": "description.txt",
        "previewImage": "preview.png", "version": "2.0.1", "bundles": []})"));
    const std::string description = read_bytes(folder / "description.txt");
    // The line break after "Ziel-Max-Orbit: 1" keeps the check from passing on 10 or 1.5.
    for (const std::string& part : std::vector<std::string>{"Typen: 40, Mond-Duplikate: 19", "Ziel-Max-Orbit: 1\n", GAME_DATA, "Overrides: keine"})
        EXPECT_NE(description.find(part), std::string::npos) << part << "\n" << description;
    const auto preview = test::decode_png(read_bytes(folder / "preview.png"));
    EXPECT_EQ(std::make_pair(preview.width, preview.height), std::make_pair(512, 512));

    // A second export replaces the folder it made, whole, and leaves nothing else behind.
    const auto again = run({"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", "Weite Orbits ä",
                            "--mod-version", "2.1.0", "--target-max-orbit", "3"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(read_bytes(folder / "mod.json"))["version"], "2.1.0");
    // The second run asks for a target orbit of 3 where the first used 1, so equal bytes would
    // mean the old mod file was still there.
    EXPECT_NE(read_bytes(folder / "OrbTypes_zorvek.xml"), read_bytes(plain));
    // The one entry is the mod folder itself; a work folder or lock file left beside it would make
    // it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1);
}

// Each case adds its arguments to a valid source and mods folder and names a piece of the message
// it must get. The effects on disk are checked once after the loop, for all cases together.
TEST_F(mod_export, bad_names_and_foreign_folders_are_refused_before_building) {
    // Empty and without a marker, so nothing proves it an export's folder.
    fs::create_directories(mods / "Fremd");
    test::TempDir other;
    struct Case {
        std::vector<std::string> extra;
        int code;
        std::string message;
    };
    // Several values sit right beside a limit: 201 letters against 200, and 2147483648, one more
    // than a signed 32-bit number holds. "COM\xc2\xb9" is COM with a superscript one in UTF-8, and
    // "NUL .txt" has a space before its dot. The --out cases are here because the mod file takes
    // its name from the plain file, so a name that is harmless elsewhere can clash inside the mod
    // folder.
    const std::vector<Case> cases = {
        {{"--mod-name", "Fremd"}, 1, "stammt nicht aus einem Export"},
        {{"--mod-name", "con"}, 2, "reserviert"},
        {{"--mod-name", "LPT3.mod"}, 2, "reserviert"},
        {{"--mod-name", "a:b"}, 2, "':'"},
        {{"--mod-name", "Ende."}, 2, "Punkt"},
        {{"--mod-name", ".."}, 2, "kein Name"},
        {{"--mod-name", std::string(201, 'm')}, 2, "200"},
        {{"--mod-name", "Gut", "--mod-version", "1.0"}, 2, "X.Y.Z"},
        {{}, 2, "--mod-name"},
        // Names Windows reserves beyond the plain ones.
        {{"--mod-name", "COM0"}, 2, "reserviert"},
        {{"--mod-name", "LPT0"}, 2, "reserviert"},
        {{"--mod-name", "COM\xc2\xb9"}, 2, "reserviert"},
        {{"--mod-name", "CONIN$"}, 2, "reserviert"},
        {{"--mod-name", "conout$.txt"}, 2, "reserviert"},
        {{"--mod-name", "NUL .txt"}, 2, "reserviert"},
        // Names the exports keep in the mods folder for themselves.
        {{"--mod-name", ".lunavex-tmp"}, 2, "braucht diesen Namen"},
        {{"--mod-name", ".LunaVex-Tmp"}, 2, "braucht diesen Namen"},
        {{"--mod-name", ".lunavex-export.lock"}, 2, "braucht diesen Namen"},
        // Names the game would read as its data.
        {{"--mod-name", "OrbTypes_x.xml"}, 2, "als seine Daten"},
        {{"--mod-name", "resources.XML"}, 2, "als seine Daten"},
        // Texts that would break mod.json or description.txt, versions the game cannot hold.
        {{"--mod-name", "Gut", "--mod-description", "kaputt \xff"}, 2, "Kurzbeschreibung"},
        {{"--mod-name", "Gut", "--mod-description", "zwei\nZeilen"}, 2, "Kurzbeschreibung"},
        {{"--mod-name", "Gut", "--mod-version", "99999999999999999999.0.0"}, 2, "X.Y.Z"},
        {{"--mod-name", "Gut", "--mod-version", "2147483648.0.0"}, 2, "X.Y.Z"},
        // The mod file's name beside the export's own files and the game's.
        {{"--mod-name", "Gut", "--out", (other.path() / "mod.json").string()}, 2, "schreibt selbst"},
        {{"--mod-name", "Gut", "--out", (other.path() / "Preview.png").string()}, 2, "schreibt selbst"},
        {{"--mod-name", "Gut", "--out", (other.path() / "description.txt").string()}, 2, "schreibt selbst"},
        {{"--mod-name", "Gut", "--out", (other.path() / ".lunavex-export").string()}, 2, "schreibt selbst"},
        {{"--mod-name", "Gut", "--out", (other.path() / "Resources.xml").string()}, 2, "als seine Daten"},
        {{"--mod-name", "Gut", "--out", (other.path() / "orbtypes.xml").string()}, 2, "als seine Daten"},
        {{"--mod-name", "Gut", "--out", (other.path() / "a:b|c.xml").string()}, 2, "nicht erlaubt"},
        {{"--mod-name", "Gut", "--out", (other.path() / "mod.txt").string()}, 2, ".xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--source", GAME_DATA, "--mod-folder", mods.string()};
        // The case with no arguments of its own leaves the mod name out, which is why its message
        // is the option's name.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = run(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
    }
    // Over all cases nothing was put into the foreign folder, no mod folder was made beside it,
    // and no plain file was written.
    EXPECT_TRUE(fs::is_empty(mods / "Fremd"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(other.path())) << "a refused export wrote its --out file";
    // Mod options mean nothing without a mods folder.
    for (const char* option : {"--mod-name", "--mod-description", "--mod-version"}) {
        // The value 1.0.0 has the form a version needs, so the complaint can only be about the
        // option standing without a mods folder.
        const auto alone = run({"--source", GAME_DATA, "--out", (other.path() / "m.xml").string(), option, "1.0.0"});
        EXPECT_EQ(alone.code, 2) << option;
        EXPECT_NE(alone.err.find("need --mod-folder"), std::string::npos) << alone.err;
    }
    const auto missing = run({"--source", GAME_DATA, "--mod-folder", (mods / "none").string(), "--mod-name", "M"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("ist kein Ordner"), std::string::npos) << missing.err;
}

// First exports whose folders overlap: replacing the mod folder could take the sources or the
// output with it. Then folders whose marker looks right but does not belong to them, which must be
// left as they are.
TEST_F(mod_export, folders_that_hold_the_sources_or_the_output_and_markers_that_prove_nothing_are_refused) {
    // Leaves the source to the caller, since some cases read from inside the mod folder.
    const auto export_m = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--mod-folder", mods.string(), "--mod-name", "M"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    };
    ASSERT_EQ(export_m({"--source", GAME_DATA}).code, 0);
    const fs::path m = mods / "M";
    fs::create_directories(m / "gamedata");
    // copy_file takes files and not folders, so this relies on the game data having no subfolders.
    for (const auto& e : fs::directory_iterator(GAME_DATA)) fs::copy_file(e.path(), m / "gamedata" / e.path().filename());
    const auto before = contents(m);

    // A copied game folder with an export in it, for the mods folder inside the sources.
    const fs::path game = tmp.path() / "game";
    fs::create_directories(game);
    for (const auto& e : fs::directory_iterator(GAME_DATA)) fs::copy_file(e.path(), game / e.path().filename());

    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"sources inside the mod folder", {"--source", (m / "gamedata").string()}, "enthält den Quell-Ordner"},
        {"output inside the mod folder",
         {"--source", GAME_DATA, "--out", (m / "backup" / "mod.xml").string()},
         "enthält die Ausgabedatei"},
        {"mods folder is the source folder",
         {"--source", game.string(), "--mod-folder", game.string(), "--mod-name", "N"},
         "Quell-Ordner oder liegt darin"},
        {"mods folder inside the source folder",
         {"--source", tmp.path().string(), "--mod-folder", mods.string(), "--mod-name", "N"},
         "Quell-Ordner oder liegt darin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with "--mod-folder" as its third argument brings a whole command line and runs as
        // it stands; the others get the mods folder and the name M from export_m. The first case
        // has only two arguments, so the size is tested before the third is read. The second has
        // "--out" in that place and goes through export_m.
        const auto r = c.args.size() > 2 && c.args[2] == "--mod-folder" ? run(c.args) : export_m(c.args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
        EXPECT_EQ(contents(m), before);
        // N is the name the last two cases ask for; it must not turn up among the copied sources.
        EXPECT_FALSE(fs::exists(game / "N"));
    }

    // A marker proves a folder an export of this name only as the file it writes.
    struct Marker {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    // The first text differs from the old marker "Lunavex\n" by one character. The second is a
    // genuine marker, but the one written for M, found in F. The list is not const because a third
    // case may be added below.
    std::vector<Marker> markers = {
        {"another text", [&](const fs::path& f) { write_file(f / ".lunavex-export", "Lunavex?\n"); }},
        {"another mod's marker", [&](const fs::path& f) { fs::copy_file(m / ".lunavex-export", f / ".lunavex-export"); }},
    };
#ifndef _WIN32
    // The link leads to a genuine marker, so reading through it would find an export's text. Left
    // out on Windows, where making links can need a special right.
    markers.push_back(
        {"link to a marker", [&](const fs::path& f) { fs::create_symlink(m / ".lunavex-export", f / ".lunavex-export"); }});
#endif
    for (const Marker& c : markers) {
        SCOPED_TRACE(c.name);
        const fs::path f = mods / "F";
        // Removes the previous case's marker; a link goes without its target, so M keeps its own.
        fs::remove_all(f);
        fs::create_directories(f);
        // Makes the folder look like a mod, so that only the marker can decide.
        write_file(f / "mod.json", "{}");
        c.make(f);
        const auto fingerprint = contents(f);
        const auto r = run({"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", "F"});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("stammt nicht aus einem Export"), std::string::npos) << r.err;
        // Refused and unchanged, down to the planted marker's bytes.
        EXPECT_EQ(contents(f), fingerprint);
    }
}

// Three exports over folders with the user's entries in them: one that changes the mod file's
// name, one whose new name is already taken by a user's file, and one over a folder with the old
// marker.
TEST_F(mod_export, a_new_export_keeps_every_file_the_earlier_one_did_not_write) {
    const fs::path m = mods / "M";
    const auto export_m = [&](const std::string& out) {
        std::vector<std::string> args = {"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", "M"};
        // With an empty `out` the mod file gets its usual name, OrbTypes_zorvek.xml; otherwise it
        // takes the file name of `out`.
        if (!out.empty()) args.insert(args.end(), {"--out", out});
        return run(args);
    };
    ASSERT_EQ(export_m("").code, 0);
    fs::create_directories(m / "textures" / "empty");
    write_file(m / "textures" / "t.dds", "texture");
    write_file(m / "notes.txt", "my notes");
#ifndef _WIN32
    // A relative target, checked below as the text stored in the link: a rewritten path would fail
    // even if it led to the same file.
    fs::create_symlink("notes.txt", m / "link.txt");
    // Goes in front of the expected list, which is sorted by name: link.txt, notes.txt, textures/.
    const std::string link = "link.txt, ";
#else
    const std::string link;
#endif

    // The mod file's name changes: the earlier export's file goes, everything else stays.
    const fs::path plain = tmp.path() / "OrbTypes_b.xml";
    const auto r = export_m(plain.string());
    ASSERT_EQ(r.code, 0) << r.err;
    // A kept folder is listed once with a slash, not file by file.
    EXPECT_NE(r.out.find("Im Mod-Ordner behalten, da nicht vom Export geschrieben: " + link + "notes.txt, textures/\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(read_bytes(m / "textures" / "t.dds"), "texture");
    EXPECT_EQ(read_bytes(m / "notes.txt"), "my notes");
#ifndef _WIN32
    EXPECT_EQ(fs::read_symlink(m / "link.txt"), "notes.txt");
#endif
    // An empty folder holds no file that would carry it along, so it is checked on its own.
    EXPECT_TRUE(fs::is_directory(m / "textures" / "empty"));
    // The earlier export wrote this file, so it goes although the new one has no file of that
    // name.
    EXPECT_FALSE(fs::exists(m / "OrbTypes_zorvek.xml"));
    EXPECT_EQ(read_bytes(m / "OrbTypes_b.xml"), read_bytes(plain));
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1) << "work left beside the mod";

    // A file of the user's that the new mod file would replace stops the export.
    write_file(m / "OrbTypes_c.xml", "mine");
    // Taken with the user's OrbTypes_c.xml in place; --out then asks for a mod file of the same
    // name, and the refusal has to leave the whole folder as it was.
    const auto before = contents(m);
    const auto clash = export_m((tmp.path() / "OrbTypes_c.xml").string());
    EXPECT_EQ(clash.code, 1);
    EXPECT_NE(clash.err.find("stammt nicht aus einem Export und würde ersetzt"), std::string::npos) << clash.err;
    EXPECT_EQ(contents(m), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1);

    // A folder of an export from before the marker named its mod is still replaced,
    // keeping what that export did not write.
    const fs::path old = mods / "Alt";
    fs::create_directories(old);
    for (const char* f : {"mod.json", "description.txt", "preview.png"}) write_file(old / f, "old");
    // Gives the old folder a mod file with real export content under the usual name.
    fs::copy_file(m / "OrbTypes_b.xml", old / "OrbTypes_zorvek.xml");
    write_file(old / ".lunavex-export", "Lunavex\n");
    write_file(old / "mine.txt", "kept");
    const auto legacy = run({"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", "Alt"});
    ASSERT_EQ(legacy.code, 0) << legacy.err;
    // Only mine.txt is listed, so the old mod file counted as the export's own although the marker
    // names no mod.
    EXPECT_NE(legacy.out.find("nicht vom Export geschrieben: mine.txt\n"), std::string::npos) << legacy.out;
    EXPECT_EQ(read_bytes(old / "mine.txt"), "kept");
    EXPECT_NE(read_bytes(old / "mod.json"), "old");
}

TEST_F(mod_export, the_description_lists_only_override_families_that_change_a_value) {
    // As after "Werte laden": every table row becomes an orbit override; star 0 keeps
    // its source values (0 to 1) in the first run and gets a real change in the second.
    for (const auto& [min, want] : {std::pair{0.0, "Overrides: keine\n"}, {0.35, "Overrides: Orbits und Durchmesser\n"}}) {
        // The second round exports over the mod folder of the first and rewrites the same config
        // file, so its description has to replace "keine".
        SCOPED_TRACE(want);
        // Only the minimum of star 0 is set. With 0.0 it equals the source value and nothing
        // changes; with 0.35 it differs, and the description has to name the orbit family.
        const nlohmann::json cfg = {{"source_folder", GAME_DATA}, {"orbit_overrides", {{"0", {{"min", min}}}}}};
        const fs::path file = tmp.write("vantis_config.json", cfg.dump());
        const auto r = run({"--config", file.string(), "--mod-folder", mods.string(), "--mod-name", "Orbits"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Expected in both rounds: ids count as active even when their values equal the source.
        // The description therefore cannot go by this list.
        EXPECT_NE(r.out.find("Manuelle Overrides aktiv für Ids: [0, 1, 2,"), std::string::npos) << r.out;
        const std::string description = read_bytes(mods / "Orbits" / "description.txt");
        EXPECT_NE(description.find(want), std::string::npos) << description;
    }
}
