/*
 * Runs the whole build on folders of source files and compares the bytes and the log lines with
 * stored results or with a second run. Each golden case may bring its own factors, which
 * read_params lays over the defaults before the build starts.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

// params.txt, when present, holds "key value" lines overriding the default factors.
engine::BuildParams read_params(const fs::path& dir) {
    engine::BuildParams p = test::default_params();
    // If the file is missing, the stream starts out failed, the loop below does not run and the
    // defaults stand.
    std::ifstream in(dir / "params.txt");
    std::string key;
    double value = 0;
    while (in >> key >> value) {
        if (key == "target_max_orbit") p.target_max_orbit = value;
        else if (key == "moon_orbit_factor") p.moon_orbit_factor = value;
        else if (key == "moon_diameter_factor") p.moon_diameter_factor = value;
        else if (key == "planet_diameter_factor") p.planet_diameter_factor = value;
        else if (key == "star_diameter_factor") p.star_diameter_factor = value;
        else if (key == "max_id") p.max_id = value;
        else if (key == "moon_resource_factor") p.moon_resource_factor = value;
        else ADD_FAILURE() << "unknown parameter " << key;
    }
    return p;
}

}  // namespace

// Every folder under golden/ holds source files and the exact mod file they must give.
TEST(golden, every_case_gives_its_expected_bytes) {
    // Counted so that an empty golden folder fails the test instead of passing with nothing
    // compared.
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TEST_DATA_DIR) / "golden")) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto result = test::build(entry.path(), read_params(entry.path()));
        EXPECT_EQ(result.bytes, test::read_bytes(entry.path() / "expected.xml"));
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

TEST(golden, worked_example_logs_every_stage) {
    const auto result = test::build(fs::path(TEST_DATA_DIR) / "golden" / "worked_example");
    // The numbers hang together: the target 1.0 divided by the source's largest orbit 0.8 gives
    // the factor 1.2500, and 2 base types plus 1 duplicate give 3 entries. Type 3 is the one used
    // as a moon, and its copy gets the id 6.
    const std::vector<std::string> want = {
        "Geladene Dateien: OrbTypes.xml, OrbTypes_Extra.xml",
        "Basis-Ids gefunden: 2",
        "Mond-Ressourcen-Faktor: 2.5000 (automatisch (1/Durchmesser-Faktor))",
        "Mond-Namens-Suffix: '(P)'",
        "Quelldaten Max-Orbit (Planet/Asteroid): 0.8000  |  Dein Zielwert: 1.0  |  → berechneter Faktor: 1.2500",
        "Als Mond referenzierte Planeten-Typen: [3]",
        "Mond-Typen nach Wichtigkeit sortiert: 3(Rock:0.500)",
        "Neue Mond-Duplikat-Ids: {3: 6}",
        "Fertig. Gesamt-Einträge: 3 (Basis: 2, Mond-Duplikate: 1)",
    };
    EXPECT_EQ(result.log, want);
}

TEST(golden, real_game_data_builds_the_same_bytes_twice_and_leaves_the_folder_alone) {
    for (const char* name : {"dw2", "dw2-terraformingxl"}) {
        SCOPED_TRACE(name);
        const fs::path folder = fs::path(TEST_DATA_DIR) / "fixtures" / name;
        // Read before the first build, so that a change made by either build shows in the last
        // comparison.
        const std::string before = test::read_bytes(folder / "OrbTypes.xml");
        const auto first = test::build(folder);
        const auto second = test::build(folder);
        EXPECT_EQ(first.bytes, second.bytes);
        EXPECT_EQ(first.log, second.log);
        EXPECT_EQ(test::read_bytes(folder / "OrbTypes.xml"), before);
        // Both source sets end with the same totals, 40 + 19 = 59.
        EXPECT_EQ(first.log.back(), "Fertig. Gesamt-Einträge: 59 (Basis: 40, Mond-Duplikate: 19)");
    }
}
