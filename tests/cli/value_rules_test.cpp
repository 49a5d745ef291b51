// The game's value rules through the command line: fields the rules must know, whole
// numbers written plain, factors that would make sizes or orbits negative, a carriage
// return in a text, and which files count as this program's own output.
#include "cli/run.h"

#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using test::body;
using test::field;
using test::read_bytes;

namespace {

// A planet with one resource and a name holding a carriage return, and an asteroid.
const std::string SOURCE = test::orb_file({
    body("3", "Rock&#13;Dust", "Planet", "0.1", "0.4", "100", "200",
         test::children({{"3", "0.5"}}) +
             "\t\t<PossibleResources>\n\t\t\t<ResourcePrevalence>\n\t\t\t\t<ResourceId>7</ResourceId>\n"
             "\t\t\t\t<Prevalence>0.3</Prevalence>\n\t\t\t</ResourcePrevalence>\n\t\t</PossibleResources>\n"),
    body("5", "Ice", "Asteroid", "0.2", "0.8", "10", "20"),
});

// Another mod's file whose root comment only looks like the writer's.
const std::string LOOKALIKE = "<?xml version=\"1.0\"?>\n<ArrayOfOrbType>\n\t<!-- === OrbTypes for my mod.xml === -->\n"
                              "\t<OrbType>\n" +
                              body("9", "Mine", "Asteroid", "0.1", "0.2", "5", "6") + "\t</OrbType>\n</ArrayOfOrbType>\n";

}  // namespace

// Each case is one full run: write the source folder, build the arguments, call the command line,
// then check the exit code, the texts and the target file. Refused input is expected to end with
// code 2, while the refusal to overwrite another mod's file ends with code 1.
TEST(value_rules, the_command_line_refuses_what_the_game_cannot_read_and_writes_what_it_reads) {
    struct Case {
        std::string name;
        std::string overrides;           // the --overrides file; empty for none
        std::vector<std::string> extra;  // further arguments
        bool lookalike_as_source = false;
        bool lookalike_as_target = false;
        // No default here, unlike the two flags above, so each case has to state its expected exit
        // code.
        int code;
        std::vector<std::string> has;  // texts of the error output (code != 0) or of the mod file
    };
    // The whole-number case pins the normal form: "+5" is written as 5, " -4" as -4, "2 " as 2 and
    // "007" as 7, and the resource key " 12" becomes id 12. Decimals get no such leniency over the
    // separator, so "0,5" is refused.
    const Case cases[] = {
        {"decimal the rules lacked", R"({"visual_overrides": {"3": {"QualityRangeMedian": "abc"}}})", {}, false, false,
         2, {"visual_overrides/3/QualityRangeMedian: 'abc' is not a decimal number"}},
        {"another decimal", R"({"visual_overrides": {"3": {"LatitudeColorPerturbationHeightFactor": "0,5"}}})", {},
         false, false, 2, {"LatitudeColorPerturbationHeightFactor: '0,5' is not a decimal number"}},
        {"colour the rules lacked", R"({"visual_overrides": {"3": {"CityLightUnderOceanColor": 5}}})", {}, false,
         false, 2, {"visual_overrides/3/CityLightUnderOceanColor: is a colour: give its channels R, G, B and A"}},
        {"whole numbers typed with a sign or blanks",
         R"({"visual_overrides": {"3": {"AsteroidFieldOrbTypeId": "+5", "LocationEffectId": " -4",
             "ChildCountMinimum": "2 ", "ResourceCountMaximum": "007"}},
             "resource_overrides": {"3": {"resources": {" 12": 0.25}}}})",
         {}, false, false, 0,
         {"<AsteroidFieldOrbTypeId>5</AsteroidFieldOrbTypeId>", "<LocationEffectId>-4</LocationEffectId>",
          "<ChildCountMinimum>2</ChildCountMinimum>", "<ResourceCountMaximum>7</ResourceCountMaximum>",
          "<ResourceId>12</ResourceId>\r\n\t\t\t\t<Prevalence>0.25</Prevalence>"}},
        {"negative planet diameters", "", {"--planet-diameter-factor", "-2"}, false, false, 2,
         {"--planet-diameter-factor '-2' would make diameters negative; the factor must not be below 0"}},
        {"negative star diameters", "", {"--star-diameter-factor", "-0.5"}, false, false, 2,
         {"--star-diameter-factor '-0.5' would make diameters negative"}},
        {"negative moon diameters", "", {"--moon-diameter-factor", "auto"}, false, false, 2,
         {"--moon-diameter-factor 'auto' would make diameters negative"}},
        {"negative moon orbits", "", {"--moon-orbit-factor", "-10"}, false, false, 2,
         {"--moon-orbit-factor '-10' would make orbits negative; the factor must not be below 0"}},
        {"carriage return in a name", "", {}, false, false, 0, {"<Name>Rock&#13;Dust</Name>", "<Name>Ice</Name>"}},
        {"another mod's file that looks like ours is read", "", {}, true, false, 0, {"<Name>Mine</Name>"}},
        {"and never replaced", "", {}, true, true, 1, {"OrbTypes_mine.xml", "nicht von Lunavex"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps a mod file or lookalike from one run out of the next.
        test::TempDir tmp;
        fs::create_directories(tmp.path() / "src");
        tmp.write("src/OrbTypes.xml", SOURCE);
        // The lookalike lies beside OrbTypes.xml in the source folder, so its type 9, "Mine", has
        // to reach the mod file. If it were taken for this program's own output and passed over,
        // that name would be absent.
        if (c.lookalike_as_source) tmp.write("src/OrbTypes_mine.xml", LOOKALIKE);
        // With lookalike_as_target the output path is the very file that was just written as a
        // source, which is why that case sets both flags. The other cases write to mod.xml outside
        // the source folder.
        const fs::path target = c.lookalike_as_target ? tmp.path() / "src" / "OrbTypes_mine.xml" : tmp.path() / "mod.xml";
        std::vector<std::string> args = {"--source", (tmp.path() / "src").string(), "--out", target.string()};
        // An empty overrides text means the option is left out altogether, not that an empty file
        // is passed.
        if (!c.overrides.empty()) args.insert(args.end(), {"--overrides", tmp.write("o.json", c.overrides).string()});
        args.insert(args.end(), c.extra.begin(), c.extra.end());

        const test::CliResult r = test::run(args);
        // A wrong exit code ends the whole test, not just this case, because the text checks below
        // depend on it to choose where to look.
        ASSERT_EQ(r.code, c.code) << r.err;
        // Success is judged by the written mod file and refusal by the error output. The target is
        // read only after code 0, since a refused run is expected to leave none.
        const std::string where = c.code == 0 ? read_bytes(target) : r.err;
        for (const auto& text : c.has) EXPECT_NE(where.find(text), std::string::npos) << text << " in\n" << where;
        if (c.lookalike_as_target) {
            // The refusal must come before the file is opened for writing: its bytes have to be
            // the same as before the run.
            EXPECT_EQ(read_bytes(target), LOOKALIKE);
        } else if (c.code != 0) {
            // Bad input must not leave a new or half-written mod file behind.
            EXPECT_FALSE(fs::exists(target));
        }
    }
}
