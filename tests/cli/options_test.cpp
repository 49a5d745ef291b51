/*
 * Feeds word lists to the command-line parser and compares the outcome with a hand-built Options
 * or with the exact text of the UsageError it throws. Accepted calls run through one table and
 * refused ones through another, each row labelled with its arguments by SCOPED_TRACE so that a
 * failure can be traced to its row. The last two tests search the usage text for fixed fragments,
 * so a changed option name, default or note on --config has to be matched here.
 */
#include "cli/options.h"

#include "cli/usage_error.h"

#include <gtest/gtest.h>

using cli::Options;
using cli::parse_options;
using Args = std::vector<std::string>;

namespace {

// Expected result when only the two paths are given. The factors are addressed by position in the
// rows below: slot 5 is set by --max-id and slot 6 by --moon-resource-factor, where -1.0 stands
// for auto.
Options with_defaults(std::string source, std::string out) {
    Options o;
    o.source = std::move(source);
    o.out = std::move(out);
    o.factors = {1.0, 10.0, 0.4, 1.0, 1.0, 255.0, -1.0};
    return o;
}

}  // namespace

TEST(options, parse_options_reads_both_value_forms_repeats_and_flags) {
    struct Case {
        Args args;
        Options want;
    };
    std::vector<Case> cases;
    cases.push_back({{"--source=src", "--out=mod.xml"}, with_defaults("src", "mod.xml")});

    Options all = with_defaults("src", "mod.xml");
    // The values are spelled in different ways below: 3,5 with a decimal comma gives 3.5, blanks
    // around 0.25 are ignored, and 5e-1 gives 0.5. All seven differ from the defaults and from
    // each other, so a value stored in the wrong slot shows up.
    all.factors = {2.0, 3.5, 0.25, 1.5, 0.5, -1.0, 2.5};
    all.moon_suffix = " [M]";
    all.overrides = "o.json";
    cases.push_back({{"--source", "src", "--out", "mod.xml", "--target-max-orbit", "2", "--moon-orbit-factor=3,5",
                      "--moon-diameter-factor", " 0.25 ", "--planet-diameter-factor=1.5", "--star-diameter-factor",
                      "5e-1", "--max-id", "-1", "--moon-resource-factor", "2,5", "--moon-suffix", " [M]",
                      "--overrides", "o.json"},
                     all});

    // A repeated option keeps its last value, even when the two use different forms: source a
    // gives way to b, and the 7 to AUTO, which is read without regard to letter case.
    Options last = with_defaults("b", "y.xml");
    last.factors[6] = -1.0;
    cases.push_back({{"--source", "a", "--out=x.xml", "--source=b", "--out", "y.xml", "--moon-resource-factor", "7",
                      "--moon-resource-factor=AUTO"},
                     last});

    // The word after an option is its value, whatever it looks like; "" reads as auto.
    Options words = with_defaults("--out", "--help");
    words.factors[5] = -1.0;
    // Nothing after the equals sign is still a value: the suffix becomes empty and does not fall
    // back to its default.
    words.moon_suffix = "";
    cases.push_back({{"--source", "--out", "--out", "--help", "--max-id", "", "--moon-suffix="}, words});

    // With --config the paths are optional and nothing else is required.
    Options config;
    config.config = "c.json";
    // The leading blank belongs to the path and must survive, unlike the blanks around a number.
    config.out = " x.xml";
    cases.push_back({{"--config", "c.json", "--out", " x.xml"}, config});

    // Help overrides the rest of the line: the --out before it is dropped from the result, and the
    // unreadable --max-id after it raises no error.
    Options help;
    help.help = true;
    cases.push_back({{"--help"}, help});
    cases.push_back({{"--out", "x", "--help", "--max-id", "nonsense"}, help});
    Options version;
    version.version = true;
    cases.push_back({{"--version"}, version});

    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(parse_options(c.args), c.want);
    }
}

// Messages are compared in full, so each row fixes the wording as well as the refusal. Option
// names are matched with their letter case, and inf is refused as not being a number.
TEST(options, parse_options_refuses_bad_calls_with_a_clear_message) {
    struct Case {
        Args args;
        std::string message;
    };
    const Case cases[] = {
        {{"--source", "s", "--out", "o", "--bogus", "1"}, "unknown option '--bogus'"},
        {{"--source", "s", "--out", "o", "--Max-Id=3"}, "unknown option '--Max-Id'"},
        {{"--source", "s", "--out"}, "--out needs a value"},
        {{"--source", "s", "--out", "o", "--max-id"}, "--max-id needs a value"},
        {{"--out", "o"}, "--source is missing"},
        {{"--source", "s"}, "--out is missing"},
        {{"--source", "s", "--out="}, "--out is empty"},
        {{"--source", "s", "--out", "o", "stray"}, "unexpected argument 'stray'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--source", "s", "--out", "o", "--max-id", "x1"}, "--max-id 'x1' is not a number"},
        {{"--source", "s", "--out", "o", "--moon-orbit-factor=inf"}, "--moon-orbit-factor 'inf' is not a number"},
        {{"--source", "s", "--out", "o", "--moon-resource-factor", "1.2.3"},
         "--moon-resource-factor '1.2.3' is not a number"},
        // Values the game cannot use; 255.9 is cut to 255 as the build does.
        {{"--source", "s", "--out", "o", "--max-id", "256"},
         "--max-id '256' is above 255, the highest OrbTypeId the game reads"},
        {{"--source", "s", "--out", "o", "--target-max-orbit="},
         "--target-max-orbit '' is not above 0; the farthest orbit needs a positive target"},
        {{"--source", "s", "--out", "o", "--target-max-orbit", "auto"},
         "--target-max-orbit 'auto' is not above 0; the farthest orbit needs a positive target"},
        {{"--source", "s", "--out", "o", "--target-max-orbit", "0,0"},
         "--target-max-orbit '0,0' is not above 0; the farthest orbit needs a positive target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            parse_options(c.args);
            // Reached only if the call was accepted; without it, a row that stopped throwing would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const cli::UsageError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(options, usage_text_lists_every_option_with_its_default) {
    const std::string text = cli::usage_text();
    for (const char* want : {"--source DIR", "--out FILE", "--target-max-orbit X", "(default 10.0)", "--max-id X",
                             "(default 255)", "(default auto)", "--moon-suffix TEXT", "(default \"(P)\")",
                             "--overrides FILE", "--config FILE", "--help", "--version"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
}

TEST(options, usage_text_says_when_config_fills_the_tables_first) {
    // The tables are filled from the source folder only for stored orbit or child
    // overrides (inputs::families_after_restart), not at every --config run.
    const std::string text = cli::usage_text();
    EXPECT_EQ(text.find("after loading the values"), std::string::npos);
    // The fragment spans a line break of the wrapped text, so wrapping that paragraph differently
    // breaks this check even if the words stay the same.
    EXPECT_NE(text.find("only when the file stores\norbit or child overrides are the tables first filled"),
              std::string::npos)
        << text;
}
