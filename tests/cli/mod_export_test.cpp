#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <filesystem>

namespace fs = std::filesystem;
using test::read_bytes;
using test::run;

namespace {

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";

std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Decodes an 8-bit RGB PNG far enough to know it is whole: every chunk's checksum,
// the header, and pixel data that inflates to exactly one filtered row per line.
// Returns {width, height}, or {0, 0} with a failure added.
std::pair<int, int> decoded_size(const std::string& png) {
    if (png.substr(0, 8) != "\x89PNG\r\n\x1a\n") {
        ADD_FAILURE() << "no PNG signature";
        return {0, 0};
    }
    std::uint32_t width = 0, height = 0;
    std::string idat;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = u32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 4, 4 + length);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        EXPECT_EQ(crc, u32(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            width = u32(png, at + 8);
            height = u32(png, at + 12);
            EXPECT_EQ(png.substr(at + 16, 2), std::string("\x08\x02", 2)) << "8-bit RGB";
        } else if (type == "IDAT") {
            idat += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    uLongf size = (width * 3 + 1) * height + 1;
    std::string raw(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK ||
        size != (width * 3 + 1) * height) {
        ADD_FAILURE() << "pixel data does not inflate to the picture's size";
        return {0, 0};
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

class mod_export : public ::testing::Test {
protected:
    test::TempDir tmp;
    const fs::path mods = tmp.path() / "mods";
    void SetUp() override { fs::create_directories(mods); }
};

}  // namespace

TEST_F(mod_export, the_game_data_becomes_a_whole_mod_folder_beside_the_plain_file) {
    const fs::path plain = tmp.path() / "OrbTypes_zorvek.xml";
    const auto r = run({"--source", GAME_DATA, "--out", plain.string(), "--mod-folder", mods.string(), "--mod-name",
                        "Weite Orbits ä", "--mod-description", "Orbits \"weiter\", Monde kleiner", "--mod-version",
                        "2.0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path folder = mods / "Weite Orbits ä";
    EXPECT_NE(r.out.find("Spiel-Mod gespeichert unter: " + folder.string() + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_bytes(folder / "OrbTypes_zorvek.xml"), read_bytes(plain));

    const auto json = nlohmann::ordered_json::parse(read_bytes(folder / "mod.json"));
    EXPECT_EQ(json, nlohmann::ordered_json::parse(R"({"displayName": "Weite Orbits ä",
        "shortDescription": "Orbits \"weiter\", Monde kleiner", "descriptionFile": "description.txt",
        "previewImage": "preview.png", "version": "2.0.1", "bundles": []})"));
    const std::string description = read_bytes(folder / "description.txt");
    for (const std::string& part : std::vector<std::string>{"Typen: 40, Mond-Duplikate: 19", "Ziel-Max-Orbit: 1\n", GAME_DATA, "Overrides: keine"})
        EXPECT_NE(description.find(part), std::string::npos) << part << "\n" << description;
    EXPECT_EQ(decoded_size(read_bytes(folder / "preview.png")), std::make_pair(512, 512));

    // A second export replaces the folder it made, whole, and leaves nothing else behind.
    const auto again = run({"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", "Weite Orbits ä",
                            "--mod-version", "2.1.0", "--target-max-orbit", "3"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(read_bytes(folder / "mod.json"))["version"], "2.1.0");
    EXPECT_NE(read_bytes(folder / "OrbTypes_zorvek.xml"), read_bytes(plain));
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1);
}

TEST_F(mod_export, bad_names_and_foreign_folders_are_refused_before_building) {
    fs::create_directories(mods / "Fremd");
    test::TempDir other;
    struct Case {
        std::vector<std::string> extra;
        int code;
        std::string message;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--source", GAME_DATA, "--mod-folder", mods.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = run(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
    }
    EXPECT_TRUE(fs::is_empty(mods / "Fremd"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1);
    const auto missing = run({"--source", GAME_DATA, "--mod-folder", (mods / "none").string(), "--mod-name", "M"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("ist kein Ordner"), std::string::npos) << missing.err;
}

TEST_F(mod_export, the_description_lists_only_override_families_that_change_a_value) {
    // As after "Werte laden": every table row becomes an orbit override; star 0 keeps
    // its source values (0 to 1) in the first run and gets a real change in the second.
    for (const auto& [min, want] : {std::pair{0.0, "Overrides: keine\n"}, {0.35, "Overrides: Orbits und Durchmesser\n"}}) {
        SCOPED_TRACE(want);
        const nlohmann::json cfg = {{"source_folder", GAME_DATA}, {"orbit_overrides", {{"0", {{"min", min}}}}}};
        const fs::path file = tmp.write("vantis_config.json", cfg.dump());
        const auto r = run({"--config", file.string(), "--mod-folder", mods.string(), "--mod-name", "Orbits"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("Manuelle Overrides aktiv für Ids: [0, 1, 2,"), std::string::npos) << r.out;
        const std::string description = read_bytes(mods / "Orbits" / "description.txt");
        EXPECT_NE(description.find(want), std::string::npos) << description;
    }
}
