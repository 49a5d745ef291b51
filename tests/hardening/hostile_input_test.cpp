/*
 * Feeds broken, oversized and extreme XML to the CLI and checks that it either refuses with an
 * exact message or builds the right mod. The command line code is called directly in this process
 * through cli::run_cli, with string streams for its output. Each case goes through the fixture's
 * run, which rebuilds the folders, puts an old mod file at the target and checks that sources and
 * output folder stay tidy. One table then expects the old file to be untouched, the other expects
 * new content.
 */
#include "hardening_support.h"

#include "cli/run.h"

#include <sstream>

namespace fs = std::filesystem;
using test::body;
using test::children;
using test::field;
using test::orb_file;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Holds the exit code and everything the run wrote to the two streams it was given.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Source files in src/, an old mod file in out/; the CLI builds from one into the other.
class hostile_input : public ::testing::Test {
protected:
    Outcome run(const Files& files, std::vector<std::string> extra = {}) {
        // Only src and out are cleared. A file a test wrote directly into the temporary folder,
        // such as secret.dtd, survives from case to case.
        fs::remove_all(src);
        fs::remove_all(out_dir);
        fs::create_directories(src);
        fs::create_directories(out_dir);
        for (const auto& [name, bytes] : files) tmp.write("src/" + name, bytes);
        // With an old file in place, a refused run that had already opened or emptied its target
        // would be found out.
        tmp.write("out/mod.xml", OLD);
        const auto before = test::folder_fingerprint(src);
        std::vector<std::string> args = {"--source", src.string(), "--out", target.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int code = cli::run_cli(args, out, err);
        // Checked here for refused and successful runs alike, so the tables need not repeat it.
        // The second check also catches a temporary file left beside the target.
        EXPECT_EQ(test::folder_fingerprint(src), before) << "the source folder changed";
        EXPECT_EQ(test::names_starting(out_dir, ""), std::vector<std::string>{"mod.xml"});
        return {code, out.str(), err.str()};
    }

    // Serves as content and as expected value: after a refusal the target must still hold exactly
    // this.
    static constexpr const char* OLD = "old mod file";
    // Has to stay above the paths, whose initializers call tmp.path().
    test::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    const fs::path out_dir = tmp.path() / "out";
    const fs::path target = out_dir / "mod.xml";
};

// A count of zero or less gives an empty text.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// nested(2) gives two a elements, one in the other, around a single x, so depth is the number of
// levels added below the element that holds the text.
std::string nested(int depth) { return repeat("<a>", depth) + "x" + repeat("</a>", depth); }

// A planet that lists itself as a moon, with resources, and an asteroid: enough for a
// build that makes one duplicate. Each text can be replaced.
struct SetTexts {
    // The defaults describe a valid set, so replacing one text leaves exactly one thing wrong with
    // it.
    std::string id = "3", orbit_max = "0.4", diameter = "250", factor = "0.5", prevalence = "0.3";
};
std::string planet_set(const SetTexts& s) {
    // The prevalence belongs to the planet and is calculated anew for its moon duplicate, which is
    // why errors in it are reported for the duplicate's id 6.
    const std::string res = "\t\t<PossibleResources><ResourcePrevalence><ResourceId>7</ResourceId><Prevalence>" +
                            s.prevalence + "</Prevalence></ResourcePrevalence></PossibleResources>\n";
    // The id is used twice, for the planet and for its child entry, so the planet stays its own
    // moon whatever id a case sets.
    return orb_file({body(s.id, "Rock", "Planet", "0.1", s.orbit_max, s.diameter, "375", children({{s.id, s.factor}}) + res),
                     body("5", "Ice", "Asteroid", "0.2", "0.8", "20", "40")});
}

// This text exists only in a file outside the source folder. Finding it in a message or in the mod
// would prove that the external file was read.
const std::string SECRET = "SECRET-CONTENT";

}  // namespace

TEST_F(hostile_input, is_refused_with_a_clear_error_and_nothing_written) {
    // Declares the entity x that several cases refer to, so loading the file would make those
    // documents valid.
    const fs::path secret = tmp.write("secret.dtd", "<!ENTITY x \"" + SECRET + "\">");
    const std::string planet = body("3", "Rock", "Planet", "0.1", "0.4", "10", "20");
    // Entity a0 has 40 characters and each of the next eleven repeats the one before it ten times.
    // Expanding a11 would give 40 times 10 to the 11th, or 4 trillion characters, from a document
    // of a few kilobytes.
    std::string laughs = "<!DOCTYPE r [<!ENTITY a0 \"" + std::string(40, 'x') + "\">";
    for (int i = 1; i < 12; ++i)
        laughs += "<!ENTITY a" + std::to_string(i) + " \"" + repeat("&a" + std::to_string(i - 1) + ";", 10) + "\">";
    // An XML declaration may stand only at the very start, so it is cut off before the DOCTYPE
    // goes in front. With version 1.0, encoding utf-8 and its line end it is 39 characters long.
    const std::string bomb = laughs + "]>\n" + orb_file({planet + field("Name", "&a11;")}).substr(39);
    // No entity refers to another here, so a limit on nesting would not help: 2,000 uses of
    // 100,000 characters make 200 million from roughly 110,000 in the file.
    const std::string quadratic = "<!DOCTYPE r [<!ENTITY big \"" + std::string(100000, 'y') + "\">]>\n" +
                                  orb_file({planet + field("Description", repeat("&big;", 2000))}).substr(39);

    // want is searched for as a part of the error output. Where it gives line and column, the
    // position is tested along with the reason.
    struct Case { const char* name; Files files; std::string want; };
    // Many values lie just past a limit. Levels: OrbTypes root, OrbType, Extra and 998 more make
    // 1001. In the bare nesting, 1000 tags fill 3000 columns, the next fills 3001 to 3003, and
    // column 3004 follows it. Numbers: 9223372036854775808 is one more than a signed 64-bit value
    // holds, and 1e309 exceeds a double. 1e308 still fits and is accepted as input, so those cases
    // fail only in the calculation, for example when two factors of 1e308 are added up.
    const Case CASES[] = {
        {"billion laughs", {{"OrbTypes.xml", bomb}},
         "OrbTypes.xml, Zeile 11, Spalte 9: ungültiges XML: limit on input amplification factor (from DTD and entities) breached"},
        {"one large entity used often", {{"OrbTypes.xml", quadratic}}, "limit on input amplification factor"},
        {"external entity", {{"OrbTypes.xml", "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret.string() + "\">]>\n" +
                                                  orb_file({planet + field("Name", "&x;")}).substr(39)}},
         "OrbTypes.xml, Zeile 11, Spalte 9: ungültiges XML: externe Entitäten werden nicht geladen"},
        {"external DTD", {{"OrbTypes.xml", "<!DOCTYPE r SYSTEM \"" + secret.string() + "\">\n" +
                                               orb_file({planet + field("Name", "&x;")}).substr(39)}},
         "ungültiges XML: Entität 'x' ist nicht definiert"},
        {"external parameter entity", {{"OrbTypes.xml", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secret.string() +
                                                            "\"> %p;]>\n" + orb_file({planet + field("Name", "&x;")}).substr(39)}},
         "ungültiges XML: Entität 'x' ist nicht definiert"},
        {"100000 levels", {{"OrbTypes.xml", nested(100000)}},
         "OrbTypes.xml, Zeile 1, Spalte 3004: ungültiges XML: Elemente mehr als 1000 Ebenen tief verschachtelt"},
        {"1001 levels", {{"OrbTypes.xml", orb_file({planet + field("Extra", nested(998))})}},
         "Elemente mehr als 1000 Ebenen tief verschachtelt"},
        {"invalid UTF-8", {{"OrbTypes.xml", orb_file({planet})}, {"OrbTypes_X.xml", orb_file({field("Name", "\xc3\x28")})}},
         "OrbTypes_X.xml, Zeile 4, Spalte 9: ungültiges XML: not well-formed (invalid token)"},
        {"unknown encoding", {{"OrbTypes.xml", "<?xml version=\"1.0\" encoding=\"x-klingon\"?>\n<r/>"}},
         "OrbTypes.xml, Zeile 1, Spalte 31: ungültiges XML: unknown encoding"},
        {"id beyond 64 bits", {{"OrbTypes.xml", planet_set({.id = "9223372036854775808"})}},
         "OrbTypes.xml, Zeile 4: OrbTypeId '9223372036854775808' ist keine ganze Zahl."},
        {"id below 64 bits", {{"OrbTypes.xml", planet_set({.id = "-9223372036854775809"})}},
         "OrbTypes.xml, Zeile 4: OrbTypeId '-9223372036854775809' ist keine ganze Zahl."},
        {"child id beyond 64 bits", {{"OrbTypes.xml", orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "1", "2",
                                                                     children({{"18446744073709551616", "1"}}))})}},
         "OrbTypes.xml, Zeile 13, OrbTypeId 3: ChildTypes-Eintrag ohne ganzzahlige OrbTypeId ('18446744073709551616')."},
        {"number too large for a double", {{"OrbTypes.xml", planet_set({.orbit_max = "1e309"})}},
         "OrbTypes.xml, Zeile 8, OrbTypeId 3: OrbitalDistanceFromSunRatioMaximum '1e309' ist keine Zahl."},
        {"moon orbit overflows", {{"OrbTypes.xml", planet_set({.orbit_max = "1e308"})}},
         "OrbTypes.xml, Zeile 8, OrbTypeId 6 (Mond-Duplikat von 3): OrbitalDistanceFromSunRatioMaximum ergibt keinen endlichen Wert."},
        {"moon prevalence overflows", {{"OrbTypes.xml", planet_set({.prevalence = "1e308"})}},
         "OrbTypes.xml, Zeile 17, OrbTypeId 6 (Mond-Duplikat von 3): Prevalence ergibt keinen endlichen Wert."},
        {"importance overflows", {{"OrbTypes.xml", orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "1", "2",
                                                                  children({{"3", "1e308"}, {"3", "1e308"}}))})}},
         "OrbTypes.xml, Zeile 18, OrbTypeId 3: Factor ergibt keinen endlichen Wert."},
        {"NaN orbit", {{"OrbTypes.xml", planet_set({.orbit_max = "NaN"})}},
         "OrbTypes.xml, Zeile 8, OrbTypeId 3: OrbitalDistanceFromSunRatioMaximum 'NaN' ist keine Zahl."},
        {"infinite diameter", {{"OrbTypes.xml", planet_set({.diameter = "inf"})}},
         "OrbTypes.xml, Zeile 9, OrbTypeId 3: DiameterMinimum 'inf' ist keine Zahl."},
        {"infinite factor", {{"OrbTypes.xml", planet_set({.factor = "-Infinity"})}},
         "OrbTypes.xml, Zeile 14, OrbTypeId 3: Factor '-Infinity' ist keine Zahl."},
        {"NaN prevalence", {{"OrbTypes.xml", planet_set({.prevalence = "nan"})}},
         "OrbTypes.xml, Zeile 17, OrbTypeId 6 (Mond-Duplikat von 3): Prevalence 'nan' ist keine Zahl."},
    };
    // The checks are all EXPECT, so one wrong message does not hide the results of the remaining
    // cases.
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.files);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.want), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(SECRET), std::string::npos);
        // The log may hold other lines by then, but not the one that reports a saved file.
        EXPECT_EQ(r.out.find("Gespeichert unter"), std::string::npos);
        EXPECT_EQ(test::read_bytes(target), OLD);
    }
}

// The counterpart to the refusals: each input sits on the permitted side of a limit tested above,
// so a limit set one too tight fails here.
TEST_F(hostile_input, at_the_edges_still_builds_correctly) {
    const fs::path secret = tmp.write("secret.dtd", "<!ENTITY x \"" + SECRET + "\">");
    const std::string planet = body("3", "Rock", "Planet", "0.1", "0.4", "10", "20");
    // The texts in want may come from the mod or from the log, because a new id is reported in the
    // log while the structure shows in the file.
    struct Case { const char* name; Files files; std::vector<std::string> options; std::vector<std::string> want; };
    // Indentation gives the depth away: the root has no tab, so level 1000 has 999 and the end tag
    // of its parent, at level 999, has 998. The external DTD is harmless without a reference to x.
    // The smallest id is the lowest signed 64-bit value, and its duplicate gets 6, one above
    // asteroid 5.
    const Case CASES[] = {
        // Root, OrbType and Deep count too: 1000 levels in all, the most the reader takes.
        {"1000 levels", {{"OrbTypes.xml", orb_file({planet + field("Deep", nested(997))})}}, {},
         {"<a>x</a>\r\n" + std::string(998, '\t') + "</a>", "\r\n\t\t<Deep>\r\n\t\t\t<a>\r\n\t\t\t\t<a>"}},
        {"external DTD that nothing uses", {{"OrbTypes.xml", "<!DOCTYPE r SYSTEM \"" + secret.string() + "\">\n" +
                                                                 orb_file({planet}).substr(39)}}, {},
         {"<Name>Rock</Name>"}},
        {"smallest id", {{"OrbTypes.xml", planet_set({.id = "-9223372036854775808"})}}, {},
         {"Neue Mond-Duplikat-Ids: {-9223372036854775808: 6}"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.files, c.options);
        // An ASSERT, since after a refusal the target would still hold the old text and the
        // searches below would only add misleading failures.
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string mod = test::read_bytes(target);
        // A successful build must not have taken in the external file either.
        EXPECT_EQ(mod.find(SECRET), std::string::npos);
        for (const auto& w : c.want) EXPECT_TRUE(mod.find(w) != std::string::npos || r.out.find(w) != std::string::npos) << w;
    }
}
