/*
 * Runs the command line inside the test process with --config and compares exit code, both streams
 * and the files left on disk. The tests write a configuration into a temporary folder, call
 * test::run and read back the mod, using the game data of the fixtures as source. Two of them
 * build the same mod a second time with explicit options and compare the bytes, so the plain
 * options serve as the reference for the configuration. Exit code 2 stands for input refused
 * before the build, 1 for a build that failed.
 */
#include "cli/run.h"

#include "settings/json.h"
#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using settings::Json;
using test::field_of;
using test::read_bytes;
using test::run;

namespace {

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";

// The families as the window stores them. Star 0 keeps two of its children, 7 with a
// typed factor, and planet 14 none; the orbit entry of star 0 holds one value, the rest
// come from the source. The empty visual entry is still listed by the build. The other
// typed factors go unused: for a child of star 0 that is not ticked, for a child and a
// parent that no type of the source is.
const char* STORED_FAMILIES = R"({
    "orbit_overrides": {"7": {"min": 0.2, "max": 0.3, "dmin": 5000.0, "dmax": 6000.0}, "0": {"min": 0.35}},
    "child_overrides": {"0": [7, 16], "14": []},
    "child_factors": {"0": {"7": 0.05, "14": 0.9, "9999": 0.2}, "14": {"7": 0.5}, "9999": {"7": 0.3}},
    "visual_overrides": {"7": {"CloudDensity": 0.25}, "54": {}},
    "resource_overrides": {"7": {"resources": {"99": 0.5}}}
})";

// GoogleTest makes a new fixture object for each test, so `tmp` and `root` are not carried over
// from one test to the next.
class config_run : public ::testing::Test {
protected:
    // Uses the library's own dump rather than settings::json_text, so a fault in our writer cannot
    // hide in the inputs. Returns the path of the written file.
    fs::path write_json(const std::string& name, const Json& object) const {
        return tmp.write(name, object.dump(2));
    }

    // Must stay declared before `root`, which is initialised from it; members are initialised in
    // the order of declaration.
    test::TempDir tmp;
    const fs::path root = tmp.path();
};

}  // namespace

TEST_F(config_run, builds_what_the_window_builds_from_a_saved_configuration) {
    // The blanks and the tab around both paths have to be trimmed, or the source is not found and
    // the mod does not land in mod.xml. The factors mix a text with a decimal comma and plain
    // numbers, as both forms are accepted; the explicit run below gives the same values as 1.5 and
    // 0.5.
    Json cfg = {{"source_folder", "  " + GAME_DATA + " "},
                {"output_path", " " + (root / "mod.xml").string() + "\t"},
                {"factors", {{"target_max_orbit", "1,5"}, {"moon_diameter_factor", 0.5}, {"max_id", 255}}},
                {"language", "en"},
                {"moon_suffix", " [M]"}};
    // update adds the families as further top-level members beside the ones above.
    cfg.update(Json::parse(STORED_FAMILIES));
    const fs::path file = write_json("vantis_config.json", cfg);
    // Taken before the run, to show afterwards that building from a configuration leaves its file
    // as it was.
    const std::string stored_bytes = read_bytes(file);

    const auto r = run({"--config", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Of the stored factors just 0/7 takes effect. 9999 is no parent in the source; 9999 is no
    // child in the grid of star 0; 14 is missing from star 0's list [7, 16]; and planet 14 has an
    // empty list, so its 7 is not ticked either. These lines must come before the report of the
    // loaded files, hence starts_with.
    EXPECT_TRUE(r.out.starts_with(
        "child_factors nicht verwendet (Eltern-Id ist kein Stern oder Planet der Quelldaten): 9999/7\n"
        "child_factors nicht verwendet (Kind-Id steht nicht im Raster ihres Eltern-Typs): 0/9999\n"
        "child_factors nicht verwendet (Kind nicht angehakt): 0/14, 14/7\n"
        "Geladene Dateien: OrbTypes.xml\n"))
        << r.out;
    // Every table row is collected; only the parents that differ from the source are.
    EXPECT_NE(r.out.find("Manuelle Overrides aktiv für Ids: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,"), std::string::npos);
    // Parent 14 is named although its list is empty: taking away its last child is an override as
    // well.
    EXPECT_NE(r.out.find("Kind-Auswahl-Overrides aktiv für Eltern-Ids: [0, 14]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Visuelle Overrides aktiv für Ids: [7, 54]\n"), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("Gespeichert unter: " + (root / "mod.xml").string() + "\n")) << r.out;
    EXPECT_EQ(read_bytes(file), stored_bytes);

    const std::string mod = read_bytes(root / "mod.xml");
    // Star 0 stores this one value, so it shows that an incomplete orbit entry is used and not
    // skipped.
    EXPECT_EQ(field_of(mod, "0", "OrbitalDistanceFromSunRatioMinimum"), "0.35");
    EXPECT_EQ(field_of(mod, "7", "DiameterMinimum"), "5000");
    EXPECT_EQ(field_of(mod, "7", "CloudDensity"), "0.25");
    // Planet 14 was the only one to list planet 7 as a moon.
    EXPECT_EQ(mod.find("<Name>Continental [M]</Name>"), std::string::npos);
    // Shows that the suffix from the configuration is applied at all; without this the absence
    // checked above would prove little.
    EXPECT_NE(mod.find("<Name>Rocky Volcanic [M]</Name>"), std::string::npos);
    // Star 0 lists 7 at 0.0042 in the source; the typed factor replaces it.
    const std::size_t star_0 = mod.find("<OrbTypeId>0</OrbTypeId>");
    // Starting at star 0 makes the search hit the reference to 7 in that star's list of children,
    // wherever planet 7 has its own entry.
    const std::size_t child_7 = mod.find("<OrbTypeId>7</OrbTypeId>", star_0);
    // 21 is the length of the expected text: 8 for the opening tag, 4 for the number and 9 for the
    // closing tag. A longer number such as 0.0542 would therefore fail too.
    EXPECT_EQ(mod.substr(mod.find("<Factor>", child_7), 21), "<Factor>0.05</Factor>");

    // The same families given explicitly, with the factors typed as options, give the
    // same bytes: the other rows hold the source values, written back unchanged.
    Json families = Json::parse(STORED_FAMILIES);
    // Here the entry is complete. The maximum and both diameters are the source's values, which
    // the configuration run had to fill in by itself.
    families["orbit_overrides"]["0"] = {{"min", 0.35}, {"max", 1.0}, {"dmin", 30000.0}, {"dmax", 36000.0}};
    // In this form a child carries its factor directly: 0.05 is the typed one, and null leaves 16
    // with the factor of the source.
    families["child_overrides"]["0"] = {{"7", 0.05}, {"16", nullptr}};
    // The one factor in use has moved into child_overrides, and the others had no effect on the
    // mod.
    families.erase("child_factors");
    const fs::path overrides = write_json("overrides.json", families);
    // Language and max_id are not passed here, so equal bytes also show that the stored "en" and
    // 255 do not alter this mod.
    const auto explicit_run =
        run({"--source", GAME_DATA, "--out", (root / "explicit.xml").string(), "--target-max-orbit", "1.5",
             "--moon-diameter-factor", "0.5", "--moon-suffix", " [M]", "--overrides", overrides.string()});
    ASSERT_EQ(explicit_run.code, 0) << explicit_run.err;
    EXPECT_EQ(read_bytes(root / "explicit.xml"), mod);
}

// Neither stored path could serve: the source folder is missing and the output is empty. The run
// succeeds just because both options replace them before they are checked.
TEST_F(config_run, a_profile_with_source_and_out_given_uses_them_as_given) {
    // A profile: no moon suffix, visual or resource family; its folder does not exist.
    const Json profile = {{"source_folder", "/nowhere"},
                          {"output_path", ""},
                          {"factors", {{"target_max_orbit", "1.0"}}},
                          {"language", "de"},
                          {"orbit_overrides", Json::object()},
                          {"child_overrides", {{"0", {7, 16}}}},
                          {"star_criterion", "diameter"},
                          {"star_min", "0.0"},
                          {"star_max", "1.0"}};
    const fs::path file = write_json("profile.json", profile);
    const auto r = run({"--config", file.string(), "--source", GAME_DATA, "--out", (root / "p.xml").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Kind-Auswahl-Overrides aktiv für Eltern-Ids: [0]\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Visuelle Overrides"), std::string::npos);
    // The list of star 0 leaves planet 14 alone, so 7 is still its moon here, in contrast to the
    // first test, and its name ends in "(P)" as no suffix is stored.
    EXPECT_NE(read_bytes(root / "p.xml").find("<Name>Continental(P)</Name>"), std::string::npos);
}

// Each case changes one thing in an otherwise usable call, so the expected message can come from
// that change alone.
TEST_F(config_run, usage_errors_exit_2_before_anything_is_built) {
    const std::string out = (root / "mod.xml").string();
    const Json good = {{"source_folder", GAME_DATA}, {"output_path", out}};
    // Returns a changed copy and leaves `good` as it is. update replaces whole top-level members:
    // a new source_folder takes the place of the old one, while "factors" is added.
    auto with = [&](const Json& changes) {
        Json cfg = good;
        cfg.update(changes);
        return cfg;
    };
    // `extra` goes behind --config and its file, and `message` has to occur somewhere in the error
    // text. An empty `content` means that no file is written, so an empty file cannot be tested
    // this way.
    struct Case {
        std::string name;
        std::string content;  // empty: no file
        std::vector<std::string> extra;
        std::string message;
    };
    // The same path as the one tmp.write("cfg.json", ...) fills below; the messages are built with
    // it before any file exists.
    const std::string file = (root / "cfg.json").string();
    const Case cases[] = {
        {"no file", "", {}, "Datei '" + file + "' kann nicht gelesen werden"},
        {"no json", "{\"a\": ", {}, "Datei '" + file + "', Zeile 1, Spalte 7: kein gültiges JSON"},
        {"no object", "[1]", {}, "Datei '" + file + "' enthält kein JSON-Objekt"},
        {"no folder", with({{"source_folder", (root / "missing").string()}}).dump(), {},
         file + ": source_folder '" + (root / "missing").string() + "': Bitte einen gültigen Quell-Ordner wählen."},
        {"source option", good.dump(), {"--source", " " + GAME_DATA},
         "--source ' " + GAME_DATA + "': Bitte einen gültigen Quell-Ordner wählen."},
        {"blank output", with({{"output_path", "  "}}).dump(), {}, file + ": output_path is empty; give --out FILE"},
        {"empty out option", good.dump(), {"--out="}, "--out is empty"},
        {"factor text", with({{"factors", {{"max_id", "zwei"}}}}).dump(), {}, file + ": factors/max_id 'zwei' is not a number"},
        {"max id above the game's", with({{"factors", {{"max_id", "256"}}}}).dump(), {},
         file + ": factors/max_id '256' is above 255, the highest OrbTypeId the game reads"},
        {"target orbit auto", with({{"factors", {{"target_max_orbit", "auto"}}}}).dump(), {},
         file + ": factors/target_max_orbit 'auto' is not above 0; the farthest orbit needs a positive target"},
        {"colour channel", with(Json::parse(R"({"visual_overrides": {"7": {"CloudColor": {"R": 300}}}})")).dump(), {},
         file + ": visual_overrides/7/CloudColor/R: '300' is not a whole number from 0 to 255"},
        {"draw type", with(Json::parse(R"({"visual_overrides": {"7": {"SurfaceDrawType": 12.0}}})")).dump(), {},
         file + ": visual_overrides/7/SurfaceDrawType: '12.0' is not one of Undefined, StaticMaterial, PlanetSolid, "
                "PlanetSolidContinents, PlanetSolidEmissiveOceans, PlanetGas, PlanetGasEmissive, Star"},
        {"resource id", with(Json::parse(R"({"resource_overrides": {"7": {"resources": {"40000": 0.5}}}})")).dump(), {},
         file + ": resource_overrides/7/resources/40000: '40000' is not a whole number from -32768 to 32767"},
        {"factor type", with({{"factors", {{"max_id", true}}}}).dump(), {},
         file + ": factors/max_id: expected a text or a number, found boolean"},
        {"family type", with({{"child_overrides", Json::array()}}).dump(), {},
         file + ": child_overrides: expected an object, found array"},
        {"path type", with({{"source_folder", 7}}).dump(), {}, file + ": source_folder: expected a text, found number"},
        {"negative diameter factor", with({{"factors", {{"planet_diameter_factor", "-2"}}}}).dump(), {},
         file + ": factors/planet_diameter_factor '-2' would make diameters negative; the factor must not be below 0"},
        {"typed child factor", with(Json::parse(R"({"child_factors": {"0": {"7": "0.05"}}})")).dump(), {},
         file + ": child_factors/0/7: expected a number, found string"},
        {"typed factors of a parent", with(Json::parse(R"({"child_factors": {"0": [0.05]}})")).dump(), {},
         file + ": child_factors/0: expected an object, found array"},
        {"child id key", with(Json::parse(R"({"child_factors": {"0": {"3.0": 0.5}}})")).dump(), {},
         file + ": child_factors/0/3.0: '3.0' is not a type id"},
        {"parent id key", with(Json::parse(R"({"child_factors": {"+0": {"7": 0.5}}})")).dump(), {},
         file + ": child_factors/+0: '+0' is not a type id"},
        {"factor option", good.dump(), {"--max-id", "300"}, "--max-id cannot be used with --config"},
        {"overrides option", good.dump(), {"--overrides", file}, "--overrides cannot be used with --config"},
        {"suffix option", good.dump(), {"--moon-suffix=x"}, "--moon-suffix cannot be used with --config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, which "no file" would otherwise read if it were
        // moved further down.
        fs::remove(file);
        if (!c.content.empty()) tmp.write("cfg.json", c.content);
        std::vector<std::string> args = {"--config", file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());

        const auto r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("lunavex-cli: ")) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Two line breaks mean two lines on the error stream, so neither a second error nor a
        // missing last line goes unnoticed.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
        // `out` is not removed between the cases: if one of them built a mod, that case and the
        // ones after it would fail here.
        EXPECT_FALSE(fs::exists(out));
        if (!c.content.empty()) {
            // A refused configuration must keep its bytes, just like one that was built.
            EXPECT_EQ(read_bytes(file), c.content);
        }
    }
}

// An unused factor is reported but is no error: the build still runs and ends with code 0. The
// same factor 0/7 takes effect in the first test, where orbit and child values are stored beside
// it.
TEST_F(config_run, typed_factors_without_stored_orbit_or_child_values_are_named_as_unused) {
    // As the window after a restart: nothing makes it fill the grids, so the factors
    // reach no build.
    const fs::path file = write_json("cfg.json", {{"source_folder", GAME_DATA},
                                                  {"output_path", (root / "mod.xml").string()},
                                                  {"child_factors", {{"0", {{"7", 0.05}}}}}});
    const auto r = run({"--config", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("child_factors nicht verwendet (weder orbit_overrides noch child_overrides "
                                  "gespeichert, die Raster bleiben leer): 0/7\nGeladene Dateien: OrbTypes.xml\n"))
        << r.out;
    // A factor alone must not make star 0 count as a parent with changed children.
    EXPECT_EQ(r.out.find("Kind-Auswahl-Overrides"), std::string::npos);
}

// The folder exists, so it passes the check that a missing folder fails with code 2. That it holds
// no game files shows up during the build, hence code 1, and no output file may be left behind.
TEST_F(config_run, a_folder_without_game_files_fails_the_build) {
    fs::create_directories(root / "empty");
    const fs::path file = write_json("cfg.json", {{"source_folder", (root / "empty").string()},
                                                  {"output_path", (root / "mod.xml").string()}});
    const auto r = run({"--config", file.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "ERROR: Keine OrbTypes*.xml im gewählten Ordner gefunden.\n");
    EXPECT_FALSE(fs::exists(root / "mod.xml"));
}

// The letters reach the program twice, inside the configuration and in the argument if the
// temporary path has such letters too, so paths are converted with utf8_of instead of string(),
// which on Windows uses the code page.
TEST_F(config_run, a_source_folder_with_letters_beyond_ascii_builds) {
    // The folder's name is UTF-8 in the file, as every text; on Windows it must not be
    // read in the console's code page.
    const fs::path folder = root / engine::path_from_utf8("Zoë ä");
    // The folder is made through the path type, so its real name on disk is the one that the UTF-8
    // text in the configuration has to find.
    fs::create_directories(folder);
    for (const char* name : {"OrbTypes.xml", "Resources.xml"})
        fs::copy_file(fs::path(GAME_DATA) / name, folder / name);
    const fs::path file = write_json("cfg.json", {{"source_folder", engine::utf8_of(folder)},
                                                  {"output_path", engine::utf8_of(root / "mod.xml")}});
    const auto r = run({"--config", engine::utf8_of(file)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The reference build reads the fixtures under their plain path; equal bytes show that the
    // folder's name has no influence on the mod.
    const auto plain = run({"--source", GAME_DATA, "--out", engine::utf8_of(root / "plain.xml")});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(read_bytes(root / "mod.xml"), read_bytes(root / "plain.xml"));
}
