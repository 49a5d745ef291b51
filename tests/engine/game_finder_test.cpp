/*
 * Checks how game folders are found from Steam and GOG places, first the reader for Steam's
 * library list alone, then the whole search on folder trees built in a temporary directory. The
 * fixture's helpers lay out a game, write a library list and form the expected result, so each
 * test describes only its own arrangement. Results are compared as ordered lists, so a changed
 * search order fails as well.
 */
#include "engine/game_finder.h"

#include "engine/utf8_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::GameInstallation;
using engine::GameSearchPlaces;

// Paths read before a fault are kept and everything from the fault on is ignored: a text broken
// off inside the second path still yields /a, and so does one with a brace too many.
TEST(steam_library_paths, reads_both_layouts_and_stops_at_a_fault) {
    struct Case {
        const char* name;
        std::string vdf;
        std::vector<std::string> want;
    };
    // The case that is not text passes its length of 5, because its first byte is zero and would
    // otherwise end the string at once.
    const Case cases[] = {
        {"current layout, escapes, comments, other keys",
         "// written by Steam\n\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\"-123\"\n\t\"0\"\n\t{\n"
         "\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n\t\t\"label\"\t\t\"\"\n"
         "\t\t\"apps\"\n\t\t{\n\t\t\t\"1531540\"\t\t\"123\"\n\t\t}\n\t}\n"
         "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"D:\\\\Spiele \\\"Steam\\\"\"\n\t}\n}\n",
         {"C:\\Program Files (x86)\\Steam", "D:\\Spiele \"Steam\""}},
        {"old layout: a path per number", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1\"\n"
                                          "\t\"1\"\t\"/mnt/spiele\"\n\t\"2\"\t\"/media/usb/Steam\"\n}\n",
         {"/mnt/spiele", "/media/usb/Steam"}},
        {"bare words", "libraryfolders { 0 { path /home/u/lib } }", {"/home/u/lib"}},
        {"breaks off in a quote", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/b", {"/a"}},
        {"a stray brace", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } } } \"1\" { \"path\" \"/b\" }", {"/a"}},
        {"a block without a name", "{ \"path\" \"/a\" }", {}},
        {"another file", "\"config\" { \"0\" { \"path\" \"/a\" } }", {}},
        {"empty paths are no library", "\"libraryfolders\" { \"0\" { \"path\" \"\" } }", {}},
        {"not text at all", std::string("\0\xff\x01{{", 5), {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::steam_library_paths(c.vdf), c.want) << c.name;
}

// Each test gets its own instance and so its own empty temporary folder.
class game_finder : public ::testing::Test {
protected:
    test::TempDir tmp;

    // A game folder with its data; `with_types` false leaves OrbTypes.xml out.
    fs::path game_at(const fs::path& folder, bool with_types = true) {
        fs::create_directories(folder / "data");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a search looks for it.
        if (with_types) std::ofstream(folder / "data" / "OrbTypes.xml") << "<r/>";
        return folder;
    }
    fs::path steam_game(const fs::path& library) {
        return game_at(library / "steamapps" / "common" / "Distant Worlds 2");
    }
    // A path as Steam writes it into the list: backslashes doubled.
    static std::string vdf_text(const fs::path& p) {
        std::string escaped;
        // C:\Spiele becomes C:\\Spiele; without the doubling the reader would take a single
        // backslash as the start of an escape.
        for (char ch : engine::utf8_of(p)) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        return escaped;
    }
    void library_list(const fs::path& steam, const std::vector<fs::path>& libraries) {
        std::string vdf = "\"libraryfolders\"\n{\n";
        for (std::size_t i = 0; i < libraries.size(); ++i)
            vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + vdf_text(libraries[i]) + "\"\n\t}\n";
        fs::create_directories(steam / "steamapps");
        std::ofstream(steam / "steamapps" / "libraryfolders.vdf") << vdf + "}\n";
    }
    // The mods folder is part of the expected result although no helper creates it: a game counts
    // as found without one.
    static GameInstallation installed(const fs::path& folder, const char* store) {
        return {folder, folder / "data", folder / "mods", store};
    }
};

TEST_F(game_finder, lists_every_library_holding_the_game_in_order_then_gog) {
    const fs::path steam = tmp.path() / "Steam";
    const fs::path other_drive = tmp.path() / "Laufwerk D" / "SteamLibrary ä";
    const fs::path empty_library = tmp.path() / "leer";
    fs::create_directories(empty_library);
    const fs::path in_steam = steam_game(steam);
    const fs::path on_other = steam_game(other_drive);
    // The list names the Steam folder itself, which must not yield a second entry, plus a library
    // without the game and one that does not exist; both are passed over.
    library_list(steam, {steam, empty_library, tmp.path() / "nicht da", other_drive});
    const fs::path gog = game_at(tmp.path() / "GOG Games" / "Distant Worlds 2");
    game_at(tmp.path() / "GOG ohne Daten", false);

    const GameSearchPlaces places{{steam, tmp.path() / "kein Steam"}, {gog, tmp.path() / "GOG ohne Daten"}};
    EXPECT_EQ(engine::find_game(places),
              (std::vector{installed(in_steam, "Steam"), installed(on_other, "Steam"), installed(gog, "GOG")}));
}

TEST_F(game_finder, a_broken_library_list_still_searches_the_steam_folder_itself) {
    const fs::path steam = tmp.path() / "Steam";
    const fs::path in_steam = steam_game(steam);
    const fs::path library = tmp.path() / "lib";
    const fs::path in_library = steam_game(library);
    fs::create_directories(steam / "steamapps");
    // The quote around the second path is never closed. The first library still counts, and the
    // Steam folder is found although this list does not name it.
    std::ofstream(steam / "steamapps" / "libraryfolders.vdf")
        << "\"libraryfolders\" { \"1\" { \"path\" \"" + vdf_text(library) + "\" } \"2\" { \"path\" \"/unterbro";
    EXPECT_EQ(engine::find_game({{steam}, {}}),
              (std::vector{installed(in_steam, "Steam"), installed(in_library, "Steam")}));

    // Not a file at all where the list should be: only the Steam folder.
    fs::remove(steam / "steamapps" / "libraryfolders.vdf");
    // A folder under the list's name exists but cannot be read as a file. The other library is
    // then unknown, so only the game in the Steam folder remains.
    fs::create_directories(steam / "steamapps" / "libraryfolders.vdf");
    EXPECT_EQ(engine::find_game({{steam}, {}}), std::vector{installed(in_steam, "Steam")});
}

// A game folder without data/OrbTypes.xml is not an installation, and neither is an existing
// folder without data given as a GOG place. No places at all give an empty result, not an error.
TEST_F(game_finder, finds_nothing_where_nothing_is) {
    fs::create_directories(tmp.path() / "Steam" / "steamapps" / "common" / "Distant Worlds 2");
    EXPECT_TRUE(engine::find_game({{tmp.path() / "Steam", tmp.path() / "nicht da"}, {tmp.path()}}).empty());
    EXPECT_TRUE(engine::find_game({}).empty());
}

#ifndef _WIN32
// Sameness has to be judged by the real folder, since the paths differ as text. The first way in
// decides what is reported: the path keeps the link, and the store stays Steam although the GOG
// list names the folder too.
TEST_F(game_finder, a_folder_reached_twice_counts_once) {
    // ~/.steam/steam is a link to the real Steam folder, and a library names the Steam folder again.
    const fs::path steam = tmp.path() / "share" / "Steam";
    const fs::path game = steam_game(steam);
    library_list(steam, {steam});
    fs::create_directories(tmp.path() / ".steam");
    fs::create_directory_symlink(steam, tmp.path() / ".steam" / "steam");
    EXPECT_EQ(engine::find_game({{tmp.path() / ".steam" / "steam", steam}, {game}}),
              std::vector{installed(tmp.path() / ".steam" / "steam" / "steamapps" / "common" / "Distant Worlds 2",
                                    "Steam")});
}
#endif

}  // namespace
