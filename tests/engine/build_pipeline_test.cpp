/*
 * Builds mod files from small OrbTypes sources in temporary folders and checks the written bytes,
 * the log and the error messages. Successful builds go through test::build, which hands back bytes
 * and log together; failing ones go through a local helper that returns the message and can keep
 * the lines logged before the throw. Many checks address log lines by position: 2 is the moon
 * resource factor, 5 the referenced planet types, 6 their ranking, and skipped types and new ids
 * follow from 7. Adding or moving a log line in the build therefore shifts these positions and the
 * expected line counts.
 */
#include "engine/error.h"
#include "field_checks.h"

#include <gtest/gtest.h>

using namespace engine;
using test::body;
using test::children;
using test::field;
using test::field_of;
using test::orb_file;

namespace {

// The callback appends to the log as the build runs, so the lines before a throw survive it. With
// a null log they are dropped. Only engine::Error is turned into text; another exception fails the
// test.
std::string build_error(const test::TempDir& dir, const BuildParams& params = test::default_params(),
                        std::vector<std::string>* log = nullptr) {
    try {
        // Each line arrives as a view and is stored as a string of its own, so the log does not
        // depend on how long the builder keeps its text.
        build_mod(dir.path(), params, [&](std::string_view l) { if (log) log->emplace_back(l); });
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

// Extra text goes behind the standard fields. A field repeated there, such as a second
// DiameterMaximum, is thus the later of the two.
std::string star(const std::string& id, const std::string& extra = "") {
    return field("OrbTypeId", id) + field("Name", "Star " + id) + field("Category", "Star") +
           field("OrbitalDistanceFromSunRatioMinimum", "0.35") + field("OrbitalDistanceFromSunRatioMaximum", "0.9") +
           field("DiameterMinimum", "5") + field("DiameterMaximum", "7") + extra;
}

}  // namespace

// The largest orbit among planets and asteroids is 0.8 and has to land on 1, which gives the
// factor 1.25: the planet's 0.1 and 0.4 become 0.125 and 0.5. The star's 0.9 and the 9 of the
// other types neither enter that maximum nor get scaled. Categories match exactly, so "planet" and
// " Planet" are left as they are, down to the text 1.50.
TEST(build_mod, scales_each_category_by_its_own_rules) {
    test::TempDir dir;
    dir.write("OrbTypes.xml",
              orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "250.0", "375"),
                        body("2", "Belt", "Asteroid", "0.2", "0.8", "20.5", "40"), star("3"),
                        body("4", "Odd", "Moon", "0.1", "9", "1.50", "2"),
                        body("5", "Lower", "planet", "0.1", "9", "1.50", "2"),
                        body("6", "Spaced", " Planet", "0.1", "9", "1.50", "2")}));
    auto params = test::default_params();
    // Halving 5 and 7 gives 2.5 and 3.5, and both ties go to the even number: 2 and 4. Rounding
    // halves upwards would give 3 for the first.
    params.star_diameter_factor = 0.5;
    const auto r = test::build(dir.path(), params);
    const test::FieldCase CASES[] = {
        {"1", "OrbitalDistanceFromSunRatioMinimum", "0.125"}, {"1", "OrbitalDistanceFromSunRatioMaximum", "0.5"},
        {"1", "DiameterMinimum", "250"},                       {"2", "OrbitalDistanceFromSunRatioMaximum", "1"},
        {"2", "DiameterMinimum", "20.5"},                      {"3", "OrbitalDistanceFromSunRatioMinimum", "0.35"},
        {"3", "DiameterMinimum", "2"},                         {"3", "DiameterMaximum", "4"},
        {"4", "OrbitalDistanceFromSunRatioMaximum", "9"},      {"4", "DiameterMinimum", "1.50"},
        {"5", "DiameterMinimum", "1.50"},                      {"6", "OrbitalDistanceFromSunRatioMaximum", "9"},
    };
    test::expect_fields(r.bytes, CASES);
}

// The planet lists itself as a moon, so it gets a duplicate; ids 1 and 2 are taken, which makes
// the duplicate id 3. Each case changes only the resource factor and the suffix and rebuilds from
// the same source.
TEST(build_mod, moon_duplicates_derive_from_unscaled_base_values) {
    test::TempDir dir;
    // The empty Maximum shows two behaviours: an applied factor turns it into 0.0, while the
    // factor 1 leaves the text empty.
    const std::string res = "\t\t<PossibleResources><ResourcePrevalence><ResourceId>1</ResourceId><Prevalence>0.3</Prevalence>"
                            "</ResourcePrevalence></PossibleResources>\n"
                            "\t\t<CommonBonuses><BonusRange><Type>Mining</Type><Minimum>0.1</Minimum><Maximum></Maximum>"
                            "</BonusRange></CommonBonuses>\n";
    dir.write("OrbTypes.xml", orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "250", "250", children({{"1", "0.5"}}) + res),
                                        body("2", "Belt", "Asteroid", "0.2", "2.0", "20", "40")}));
    auto params = test::default_params();
    params.planet_diameter_factor = 2.0;
    struct Case { std::optional<double> moon_resource_factor; std::string suffix; const char* prevalence;
                  const char* bonus_min; const char* bonus_max; const char* name; const char* log_line; };
    // Both -1 and no value ask for the automatic factor, 1 / 0.4 = 2.5, which turns 0.3 into 0.75
    // and 0.1 into 0.25. A set 0 is a real factor and clears the values. An empty suffix still
    // yields (P), just as if it had been given.
    const Case CASES[] = {
        {-1.0, "(P)", "0.75", "0.25", "0.0", "Rock(P)", "Mond-Ressourcen-Faktor: 2.5000 (automatisch (1/Durchmesser-Faktor))"},
        {std::nullopt, "", "0.75", "0.25", "0.0", "Rock(P)", "Mond-Ressourcen-Faktor: 2.5000 (automatisch (1/Durchmesser-Faktor))"},
        {0.0, " Mond", "0.0", "0.0", "0.0", "Rock Mond", "Mond-Ressourcen-Faktor: 0.0000 (manuell gesetzt)"},
        {1.0, "x", "0.3", "0.1", "", "Rockx", "Mond-Ressourcen-Faktor: 1.0000 (manuell gesetzt)"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        params.moon_resource_factor = c.moon_resource_factor;
        params.moon_suffix = c.suffix;
        const auto r = test::build(dir.path(), params);
        EXPECT_EQ(r.log[2], c.log_line);
        EXPECT_EQ(field_of(r.bytes, "1", "DiameterMinimum"), "500");
        // The source diameter 250 times 0.4 is 100. Starting from the planet's scaled 500 would
        // give 200.
        EXPECT_EQ(field_of(r.bytes, "3", "DiameterMinimum"), "100");
        // Ten times the source orbits 0.1 and 0.4. The belt's 2.0 halves the planet's own orbits
        // in this build, so duplicates made from scaled values would read 0.5 and 2.
        EXPECT_EQ(field_of(r.bytes, "3", "OrbitalDistanceFromSunRatioMinimum"), "1");
        EXPECT_EQ(field_of(r.bytes, "3", "OrbitalDistanceFromSunRatioMaximum"), "4");
        EXPECT_EQ(field_of(r.bytes, "3", "Name"), c.name);
        EXPECT_EQ(field_of(r.bytes, "3", "Prevalence"), c.prevalence);
        EXPECT_EQ(field_of(r.bytes, "3", "Minimum"), c.bonus_min);
        EXPECT_EQ(field_of(r.bytes, "3", "Maximum"), c.bonus_max);
        // Only the duplicate's resources are scaled; the base planet keeps its text.
        EXPECT_EQ(field_of(r.bytes, "1", "Prevalence"), "0.3");
    }
    // With a moon diameter factor of 0 there is no reciprocal, so the automatic resource factor
    // falls back to 1.
    params.moon_diameter_factor = 0.0;
    params.moon_resource_factor = -1.0;
    EXPECT_EQ(test::build(dir.path(), params).log[2], "Mond-Ressourcen-Faktor: 1.0000 (automatisch (1/Durchmesser-Faktor))");
}

// Importance is the sum of the factors with which planets list a type: 30 gets 1.0 + 0.25 = 1.250,
// while 20 and 40 get 0.5 each and 20 goes first. The star's entries do not count, otherwise 30
// would reach 2.250 and 50 would be on the list. New ids start above the highest one in use, 50,
// and go out in order of importance, so a low limit costs the least important types their
// duplicates first.
TEST(build_mod, orders_targets_by_importance_and_allocates_ids_up_to_max_id) {
    test::TempDir dir;
    // 10 lists 20 (0.5) and 30 (1.0); 11 lists 30 (0.25) and 40 (0.5); the star lists 50.
    dir.write("OrbTypes.xml",
              orb_file({body("10", "A", "Planet", "0.1", "0.4", "10", "10", children({{"20", "0.5"}, {"30", "1.0"}})),
                        body("11", "B", "Planet", "0.1", "0.4", "10", "10", children({{"30", "0.25"}, {"40", "0.5"}})),
                        body("20", "C", "Planet", "0.1", "0.4", "10", "10"), body("30", "D", "Planet", "0.1", "0.4", "10", "10"),
                        body("40", "E", "Planet", "0.1", "0.4", "10", "10"), body("50", "F", "Planet", "0.1", "0.4", "10", "10"),
                        star("1", children({{"50", "1"}, {"30", "1"}}))}));
    struct Case { double max_id; std::vector<std::string> tail; };
    // A limit of 255 leaves room for 51, 52 and 53, and 51 for just the first. 50.9 is cut to 50,
    // as the log text shows, so no id is free and the id list is still logged, but empty.
    const Case CASES[] = {
        {255, {"Neue Mond-Duplikat-Ids: {30: 51, 20: 52, 40: 53}"}},
        {51, {"Übersprungen (Max-Id 51 erreicht): Basis-Id 20 (C, Wichtigkeit 0.500) bleibt OHNE eigenes Mond-Duplikat.",
              "Übersprungen (Max-Id 51 erreicht): Basis-Id 40 (E, Wichtigkeit 0.500) bleibt OHNE eigenes Mond-Duplikat.",
              "Neue Mond-Duplikat-Ids: {30: 51}"}},
        {50.9, {"Übersprungen (Max-Id 50 erreicht): Basis-Id 30 (D, Wichtigkeit 1.250) bleibt OHNE eigenes Mond-Duplikat.",
                "Übersprungen (Max-Id 50 erreicht): Basis-Id 20 (C, Wichtigkeit 0.500) bleibt OHNE eigenes Mond-Duplikat.",
                "Übersprungen (Max-Id 50 erreicht): Basis-Id 40 (E, Wichtigkeit 0.500) bleibt OHNE eigenes Mond-Duplikat.",
                "Neue Mond-Duplikat-Ids: {}"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.max_id);
        auto params = test::default_params();
        params.max_id = c.max_id;
        const auto r = test::build(dir.path(), params);
        EXPECT_EQ(r.log[5], "Als Mond referenzierte Planeten-Typen: [20, 30, 40]");
        EXPECT_EQ(r.log[6], "Mond-Typen nach Wichtigkeit sortiert: 30(D:1.250), 20(C:0.500), 40(E:0.500)");
        // Leaves out the seven lines before the skip messages and the closing line, so the
        // comparison also catches a surplus or missing message.
        const std::vector<std::string> tail(r.log.begin() + 7, r.log.end() - 1);
        EXPECT_EQ(tail, c.tail);
        // Stars keep pointing at base types; planets point at duplicates where one exists.
        EXPECT_NE(r.bytes.find("<OrbTypeId>50</OrbTypeId>\r\n\t\t\t\t<Factor>1</Factor>"), std::string::npos);
        // Type 30 ranks first and 51 is the first free id, so its duplicate exists exactly when
        // the limit reaches 51.
        const bool has_30 = c.max_id >= 51;
        // Planet 10 writes its factor as 1.0 and the star writes 1, so this text can only come
        // from the planet's entry for 30, redirected to the duplicate.
        EXPECT_EQ(r.bytes.find("<OrbTypeId>51</OrbTypeId>\r\n\t\t\t\t<Factor>1.0</Factor>") != std::string::npos, has_30);
        // The heading comment for duplicates appears only when at least one was made.
        EXPECT_EQ(r.bytes.find("Mond-Duplikate (erzeugt") != std::string::npos, has_30);
    }
}

// The command line and the window stop at 255, the engine takes any max_id: ids at the
// 64-bit edge neither wrap nor repeat.
TEST(build_mod, allocates_ids_at_the_64_bit_edge) {
    struct Case { std::string id; std::vector<std::string> want; };
    const Case CASES[] = {
        {"9223372036854775806", {"Neue Mond-Duplikat-Ids: {9223372036854775806: 9223372036854775807}"}},
        {"9223372036854775807",
         {"Übersprungen (Max-Id 9223372036854775807 erreicht): Basis-Id 9223372036854775807 (Rock, Wichtigkeit 0.500) "
          "bleibt OHNE eigenes Mond-Duplikat.",
          "Neue Mond-Duplikat-Ids: {}"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.id);
        test::TempDir dir;
        dir.write("OrbTypes.xml", orb_file({body(c.id, "Rock", "Planet", "0.1", "0.4", "10", "10", children({{c.id, "0.5"}}))}));
        auto params = test::default_params();
        // 1e19 is larger than a signed 64-bit number can hold, so the limit has to be capped
        // before it is used as an id; the skip message shows the capped value.
        params.max_id = 1e19;
        const auto r = test::build(dir.path(), params);
        const std::vector<std::string> tail(r.log.begin() + 7, r.log.end() - 1);
        EXPECT_EQ(tail, c.want);
    }
}

// Being listed is not enough for a duplicate: 6 has no type of its own, so only 5 is treated as a
// moon. An id that is merely mentioned does not count as taken either.
TEST(build_mod, self_listing_planet_and_an_undefined_child_id) {
    test::TempDir dir;
    // 5 lists itself and the undefined id 6, which is the first free id.
    dir.write("OrbTypes.xml", orb_file({body("5", "Rock", "Planet", "0.1", "0.4", "10", "10",
                                             children({{"5", "0.5"}, {"6", "0.1"}}))}));
    const auto r = test::build(dir.path());
    EXPECT_EQ(r.log[5], "Als Mond referenzierte Planeten-Typen: [5]");
    EXPECT_EQ(r.log[7], "Neue Mond-Duplikat-Ids: {5: 6}");
    // The first entry was 5 and now points at the duplicate 6. The second was 6 all along and
    // keeps its number, so both read 6.
    const std::string want_children = "<ChildTypes>\r\n\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>6</OrbTypeId>\r\n\t\t\t\t<Factor>0.5</Factor>"
                                      "\r\n\t\t\t</OrbTypeFactor>\r\n\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>6</OrbTypeId>";
    EXPECT_NE(r.bytes.find(want_children), std::string::npos);
    // The diameter 4 is 10 times 0.4 and marks this as the duplicate. Its child list is emptied,
    // so a moon gets no moons of its own, even when its planet lists itself.
    EXPECT_NE(r.bytes.find("<DiameterMaximum>4</DiameterMaximum>\r\n\t\t<ChildTypes>\r\n\t\t\t</ChildTypes>"),
              std::string::npos);
}

TEST(build_mod, failures_name_the_type_and_field_and_keep_earlier_log_lines) {
    const std::string planet = body("1", "Rock", "Planet", "0.1", "0.4", "10", "10");
    struct Case { std::string file; std::string want; std::size_t log_lines; };
    const Case CASES[] = {
        {orb_file({star("1")}), "Konnte keinen gueltigen maximalen Orbit-Wert in den Quelldaten finden.", 4},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0", "10", "10")}),
         "Konnte keinen gueltigen maximalen Orbit-Wert in den Quelldaten finden.", 4},
        {orb_file({field("OrbTypeId", "1") + field("Category", "Planet")}),
         "OrbTypes.xml, Zeile 3, OrbTypeId 1: Feld OrbitalDistanceFromSunRatioMaximum fehlt.", 4},
        {orb_file({body("1", "Rock", "Planet", "abc", "0.4", "10", "10")}),
         "OrbTypes.xml, Zeile 7, OrbTypeId 1: OrbitalDistanceFromSunRatioMinimum 'abc' ist keine Zahl.", 5},
        {orb_file({planet, star("2", field("DiameterMaximum", "x"))}), "<no error>", 0},
        {orb_file({planet, body("2", "S", "Star", "1", "1", "", "1")}),
         "OrbTypes.xml, Zeile 18, OrbTypeId 2: Feld DiameterMinimum ist leer.", 5},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "10", "10", children({{"x", "1"}}))}),
         "OrbTypes.xml, Zeile 13, OrbTypeId 1: ChildTypes-Eintrag ohne ganzzahlige OrbTypeId ('x').", 5},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "10", "10", children({{"1", "1,5"}}))}),
         "OrbTypes.xml, Zeile 14, OrbTypeId 1: Factor '1,5' ist keine Zahl.", 6},
        {orb_file({field("OrbTypeId", "1") + field("Category", "Planet") + field("OrbitalDistanceFromSunRatioMinimum", "1") +
                   field("OrbitalDistanceFromSunRatioMaximum", "1") + field("DiameterMinimum", "1") +
                   field("DiameterMaximum", "1") + children({{"1", "1"}})}),
         "OrbTypes.xml, Zeile 3, OrbTypeId 1: Feld Name fehlt; das Mond-Duplikat braucht ihn.", 8},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "1e308", "10")}),
         "OrbTypes.xml, Zeile 9, OrbTypeId 1: DiameterMinimum ergibt keinen endlichen Wert.", 5},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "10", "10",
                        "\t\t<ChildTypes><OrbTypeFactor><Factor>1</Factor></OrbTypeFactor></ChildTypes>\n")}),
         "OrbTypes.xml, Zeile 11, OrbTypeId 1: ChildTypes-Eintrag ohne ganzzahlige OrbTypeId.", 5},
        {orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "10", "10",
                        "\t\t<ChildTypes><OrbTypeFactor><OrbTypeId>1</OrbTypeId></OrbTypeFactor></ChildTypes>\n")}),
         "OrbTypes.xml, Zeile 11, OrbTypeId 1: Feld Factor fehlt.", 6},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        test::TempDir dir;
        dir.write("OrbTypes.xml", c.file);
        auto params = test::default_params();
        // Ten times 1e308 exceeds the range of a double, which the case with that diameter needs;
        // the other cases fail before or regardless of this factor.
        params.planet_diameter_factor = 10.0;
        std::vector<std::string> log;
        // This case only has to build, so its log is not collected and its line count of 0 is
        // never compared.
        if (c.want == "<no error>") {
            // A star's second DiameterMaximum is not the one read.
            EXPECT_EQ(build_error(dir, params), c.want);
            continue;
        }
        EXPECT_EQ(build_error(dir, params, &log), c.want);
        EXPECT_EQ(log.size(), c.log_lines);
    }
}

// The missing OrbTypes.xml is noticed only after loading, so the log already names the file and
// counts its ids. The later checks each start from fresh default parameters, so that one fault is
// tested at a time.
TEST(build_mod, extension_files_alone_fail_right_after_loading_and_missing_parameters_fail) {
    test::TempDir dir;
    dir.write("OrbTypes_A.xml", orb_file({body("1", "Rock", "Planet", "0.1", "0.4", "10", "10")}));
    std::vector<std::string> log;
    EXPECT_EQ(build_error(dir, test::default_params(), &log),
              "OrbTypes.xml fehlt im Quell-Ordner; die Mod-Datei übernimmt ihr Wurzelelement.");
    EXPECT_EQ(log, (std::vector<std::string>{"Geladene Dateien: OrbTypes_A.xml", "Basis-Ids gefunden: 1"}));
    // The same content under the base name gets past the first error, so what fails next is the
    // parameter.
    std::filesystem::rename(dir.path() / "OrbTypes_A.xml", dir.path() / "OrbTypes.xml");

    auto params = test::default_params();
    params.max_id.reset();
    EXPECT_EQ(build_error(dir, params), "Build-Parameter fehlt: max_id");
    params = test::default_params();
    // 1e308 divided by the orbit 0.001 set below would be 1e311, beyond a double.
    params.target_max_orbit = 1e308;
    // An absent resource factor means automatic, so unlike max_id it is not reported as missing.
    params.moon_resource_factor.reset();
    dir.write("OrbTypes.xml", orb_file({body("1", "Rock", "Planet", "0.1", "0.001", "10", "10")}));
    EXPECT_EQ(build_error(dir, params), "Orbit-Faktor ergibt keinen endlichen Wert (Zielwert 1e+308).");
    params = test::default_params();
    // 1e-320 is above zero but so small that its reciprocal, 1e320, is infinite.
    params.moon_diameter_factor = 1e-320;
    EXPECT_EQ(build_error(dir, params), "Mond-Ressourcen-Faktor ergibt keinen endlichen Wert (moon_diameter_factor 1e-320).");
    // The suffix becomes part of names in the mod file.
    for (const char* suffix : {"\x01", "(\xff)", "\xef\xbf\xbf"}) {
        params = test::default_params();
        params.moon_suffix = suffix;
        // The three suffixes are refused for different reasons: a control character, a byte that
        // is not UTF-8, and U+FFFF, which is well-formed UTF-8 but not an XML character.
        EXPECT_EQ(build_error(dir, params), "Mond-Namens-Suffix enthält Zeichen, die XML nicht erlaubt.");
    }
}
