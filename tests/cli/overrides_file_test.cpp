/*
 * Checks the reader of the overrides JSON: what it refuses, what it keeps, and how it names the
 * place of a fault. A message consists of the file name handed to the parser, the path of members
 * joined by slashes, and the reason, so the tables pair a JSON text with the start of such a
 * message. The first two tests cover refusals, of ill-shaped files and then of values the game
 * cannot read. The third compares one large accepted file with the containers it must produce, and
 * the last goes through the disk for paths that cannot be read as a file.
 */
#include "cli/overrides_file.h"

#include "cli/usage_error.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using cli::parse_overrides;
using engine::Value;

namespace {

// Parses under the fixed name overrides.json and returns the text of the UsageError. An accepted
// file yields "no error", which matches no expected message, so the caller's check fails as it
// should. An exception of another type passes through and fails the test.
std::string usage_error_of(std::string_view json) {
    try {
        parse_overrides(json, "overrides.json");
    } catch (const cli::UsageError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// Places are given with the keys as written, and inside a list by the index counted from zero: in
// [4, 5, 4] under 3 the repeated child is child_overrides/3/2. Id keys are compared as numbers, so
// 07 clashes with 7, and the later spelling is the one named.
TEST(overrides_file, parse_overrides_refuses_ill_shaped_files_naming_the_place) {
    struct Case {
        std::string_view json;
        // Only the start of the expected text. Rows for broken JSON stop after the position or the
        // line, which leaves the wording of the reason open.
        std::string_view message;
    };
    const Case cases[] = {
        // Not a JSON object at all.
        {"", "overrides.json: invalid JSON at line 1, column 1: "},
        {"{\n\"orbit_overrides\":\n  tru }", "overrides.json: invalid JSON at line 3, column 6: "},
        {"{\"resource_overrides\": {\"3\": {\"resources\": {\"\xff\": 1}}}}", "overrides.json: invalid JSON at line 1"},
        {"[]", "overrides.json: the top level is not a JSON object"},
        {"null", "overrides.json: the top level is not a JSON object"},
        // Unknown members.
        {R"({"orbit": {}})", "overrides.json: orbit: unknown member"},
        {R"({"orbit_overrides": {"3": {"min": 1, "max": 2, "dmin": 3, "dmax": 4, "d": 5}}})",
         "overrides.json: orbit_overrides/3/d: unknown member"},
        {R"({"resource_overrides": {"3": {"resources": {}, "prevalence": {}}}})",
         "overrides.json: resource_overrides/3/prevalence: unknown member"},
        {R"({"resource_overrides": {"3": {"bonuses": {"Mining": {"min": 1, "avg": 2}}}}})",
         "overrides.json: resource_overrides/3/bonuses/Mining/avg: unknown member"},
        {R"({"visual_overrides": {"12": {"CloudColor": {"R": 1, "X": 2}}}})",
         "overrides.json: visual_overrides/12/CloudColor/X: unknown colour channel"},
        {R"({"visual_overrides": {"12": {"CloudColor": {"r": 1}}}})",
         "overrides.json: visual_overrides/12/CloudColor/r: unknown colour channel"},
        // Wrong JSON types, null and booleans.
        {R"({"orbit_overrides": []})", "overrides.json: orbit_overrides: expected an object, found array"},
        {R"({"orbit_overrides": {"3": {"min": "1", "max": 2, "dmin": 3, "dmax": 4}}})",
         "overrides.json: orbit_overrides/3/min: expected a number, found string"},
        {R"({"child_overrides": {"3": 5}})",
         "overrides.json: child_overrides/3: expected a list of child ids or an object, found number"},
        {R"({"child_overrides": {"3": {"4": false}}})",
         "overrides.json: child_overrides/3/4: expected a number, found boolean"},
        {R"({"visual_overrides": {"3": {"Scale": true}}})",
         "overrides.json: visual_overrides/3/Scale: expected a number or a text, found boolean"},
        {R"({"visual_overrides": {"3": {"CloudColor": {"G": [1]}}}})",
         "overrides.json: visual_overrides/3/CloudColor/G: expected a number or a text, found array"},
        {R"({"resource_overrides": {"3": {"resources": []}}})",
         "overrides.json: resource_overrides/3/resources: expected an object, found array"},
        {R"({"resource_overrides": {"3": {"bonuses": {"Mining": 1}}}})",
         "overrides.json: resource_overrides/3/bonuses/Mining: expected an object, found number"},
        {R"({"child_overrides": null})", "overrides.json: child_overrides: null is allowed only as a child factor"},
        {R"({"visual_overrides": {"3": {"Scale": null}}})",
         "overrides.json: visual_overrides/3/Scale: null is allowed only as a child factor"},
        {R"({"resource_overrides": {"3": {"bonuses": {"Mining": {"min": null}}}}})",
         "overrides.json: resource_overrides/3/bonuses/Mining/min: null is allowed only as a child factor"},
        {R"({"child_overrides": {"3": [4, null]}})",
         "overrides.json: child_overrides/3/1: a child id must be an integer within 64 bits"},
        // Incomplete orbit entries.
        {R"({"orbit_overrides": {"3": {"min": 1, "max": 2, "dmin": 3}}})",
         "overrides.json: orbit_overrides/3: orbit entry lacks \"dmax\""},
        {R"({"orbit_overrides": {"3": {}}})", "overrides.json: orbit_overrides/3: orbit entry lacks \"min\""},
        // Numbers beyond a double or beyond 64 bits.
        {R"({"visual_overrides": {"3": {"Scale": 1e400}}})", "overrides.json: visual_overrides/3/Scale: number too large"},
        {R"({"child_overrides": {"3": [4, -1e400]}})", "overrides.json: child_overrides/3/1: number too large"},
        {R"({"visual_overrides": {"3": {"Scale": 9223372036854775808}}})",
         "overrides.json: visual_overrides/3/Scale: integer out of 64-bit range"},
        // Keys given twice, also as two texts of one id.
        {R"({"orbit_overrides": {}, "orbit_overrides": {}})",
         "overrides.json: orbit_overrides: member given twice in one object"},
        {R"({"visual_overrides": {"3": {"Scale": 1, "Scale": 2}}})",
         "overrides.json: visual_overrides/3/Scale: member given twice in one object"},
        {R"({"child_overrides": {"7": [], "07": []}})",
         "overrides.json: child_overrides/07: names the same id as an earlier member"},
        {R"({"child_overrides": {"1": {"7": 0.5, "+7": null}}})",
         "overrides.json: child_overrides/1/+7: names the same id as an earlier member"},
        {R"({"child_overrides": {"3": [4, 5, 4]}})", "overrides.json: child_overrides/3/2: child id listed twice"},
        // Id keys and listed child ids.
        {R"({"orbit_overrides": {"x7": {}}})", "overrides.json: orbit_overrides/x7: not an id (decimal digits within 64 bits)"},
        {R"({"visual_overrides": {" 7": {}}})", "overrides.json: visual_overrides/ 7: not an id"},
        {R"({"visual_overrides": {"7.0": {}}})", "overrides.json: visual_overrides/7.0: not an id"},
        {R"({"visual_overrides": {"-": {}}})", "overrides.json: visual_overrides/-: not an id"},
        {R"({"visual_overrides": {"": {}}})", "overrides.json: visual_overrides/: not an id"},
        {R"({"resource_overrides": {"9223372036854775808": {}}})",
         "overrides.json: resource_overrides/9223372036854775808: not an id"},
        {R"({"child_overrides": {"3": {"4x": 1}}})", "overrides.json: child_overrides/3/4x: not an id"},
        {R"({"child_overrides": {"3": [4, 5.0]}})",
         "overrides.json: child_overrides/3/1: a child id must be an integer within 64 bits"},
        {R"({"child_overrides": {"3": ["4"]}})",
         "overrides.json: child_overrides/3/0: a child id must be an integer within 64 bits"},
        {R"({"child_overrides": {"3": [18446744073709551615]}})",
         "overrides.json: child_overrides/3/0: a child id must be an integer within 64 bits"},
        // Names that would break the mod file.
        {R"({"visual_overrides": {"3": {"1Scale": 1}}})",
         "overrides.json: visual_overrides/3/1Scale: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"-x": 1}}})", "overrides.json: visual_overrides/3/-x: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {".x": 1}}})", "overrides.json: visual_overrides/3/.x: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"a:b": 1}}})", "overrides.json: visual_overrides/3/a:b: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"a b": 1}}})", "overrides.json: visual_overrides/3/a b: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"<x>": 1}}})", "overrides.json: visual_overrides/3/<x>: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"": 1}}})", "overrides.json: visual_overrides/3/: not a valid XML element name"},
        {R"({"visual_overrides": {"3": {"Tint": "a\u0001"}}})",
         "overrides.json: visual_overrides/3/Tint: contains a control character"},
        {R"({"resource_overrides": {"3": {"resources": {"a\tb": 1}}}})",
         "overrides.json: resource_overrides/3/resources/a\tb: contains a control character"},
        {R"({"resource_overrides": {"3": {"bonuses": {"": {}}}}})",
         "overrides.json: resource_overrides/3/bonuses/: empty name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The text streamed after the macro is evaluated only on a failure, so the parser runs a
        // second time just to show the message it really gave.
        EXPECT_TRUE(usage_error_of(c.json).starts_with(c.message)) << usage_error_of(c.json);
    }
}

// The first value the game could not read, with the text the build would write.
TEST(overrides_file, parse_overrides_refuses_values_the_game_cannot_read) {
    struct Case {
        std::string_view json;
        std::string_view message;
    };
    // These files are well shaped; which check a value meets depends on the member's name.
    // AtmosphereDrawType takes one of a list of names, HasGasSurface a truth value, and a colour
    // channel a whole number from 0 to 255. The text 12.0 fails for a channel because of its
    // point, although the JSON number 128.0 is accepted for one in the next test. A listed child
    // is named here by its id, so 400 in [7, 400] appears as child_overrides/3/400 and not under
    // its index 1.
    const Case cases[] = {
        {R"({"visual_overrides": {"3": {"CloudColor": {"R": 12, "G": 300}}}})",
         "o.json: visual_overrides/3/CloudColor/G: '300' is not a whole number from 0 to 255"},
        {R"({"visual_overrides": {"3": {"CloudColor": {"B": -3}}}})",
         "o.json: visual_overrides/3/CloudColor/B: '-3' is not a whole number from 0 to 255"},
        {R"({"visual_overrides": {"3": {"CloudColor": {"A": "12.0"}}}})",
         "o.json: visual_overrides/3/CloudColor/A: '12.0' is not a whole number from 0 to 255"},
        {R"({"visual_overrides": {"3": {"MountainGainFactor": "abc"}}})",
         "o.json: visual_overrides/3/MountainGainFactor: 'abc' is not a decimal number (with a point, optionally an "
         "exponent)"},
        {R"({"visual_overrides": {"3": {"AtmosphereDrawType": "haze"}}})",
         "o.json: visual_overrides/3/AtmosphereDrawType: 'haze' is not one of Undefined, StaticMaterial, Haze, Corona, "
         "BlackHole"},
        {R"({"visual_overrides": {"3": {"HasGasSurface": "yes"}}})",
         "o.json: visual_overrides/3/HasGasSurface: 'yes' is neither true nor false"},
        {R"({"visual_overrides": {"3": {"OrbTypeId": 0}}})",
         "o.json: visual_overrides/3/OrbTypeId: a type's own id cannot be overridden"},
        {R"({"visual_overrides": {"3": {"AtmosphereColor": 5}}})",
         "o.json: visual_overrides/3/AtmosphereColor: is a colour: give its channels R, G, B and A"},
        {R"({"child_overrides": {"3": [7, 400]}})",
         "o.json: child_overrides/3/400: '400' is not a whole number from 0 to 255"},
        {R"({"resource_overrides": {"3": {"resources": {"7": "viel"}}}})",
         "o.json: resource_overrides/3/resources/7: 'viel' is not a decimal number"},
        {R"({"resource_overrides": {"3": {"bonuses": {"Scenery": {"max": "x"}}}}})",
         "o.json: resource_overrides/3/bonuses/Scenery/max: 'x' is not a decimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            parse_overrides(c.json, "o.json");
            ADD_FAILURE() << "no error";
        } catch (const cli::UsageError& e) {
            // A prefix is enough, since some rows leave out the explanation that follows the
            // reason. The view borrows the exception's own text and must not be kept beyond this
            // handler.
            EXPECT_TRUE(std::string_view(e.what()).starts_with(c.message)) << e.what();
        }
    }
}

TEST(overrides_file, parse_overrides_keeps_order_and_integer_double_text_kinds) {
    // One file fills all four sections. Id keys are read as numbers, so -4, +8 and 004 become -4,
    // 8 and 4, while the keys below resources stay texts, and " 3" keeps its blank.
    const auto o = parse_overrides(R"({
        "visual_overrides": {
            "12": {"Scale": 1, "Glow": 1.0, "Tint": "0,5", "CloudColor": {"B": 9, "R": "200", "A": 128.0}},
            "3": {}
        },
        "orbit_overrides": {
            "12": {"dmax": 40, "min": 0.1, "max": 0.35, "dmin": 12.0},
            "-4": {"min": 0, "max": 1, "dmin": 2, "dmax": 3}
        },
        "child_overrides": {"12": [9, 7], "5": {"9": 0.2, "7": null, "8": 0}, "+8": {}, "6": []},
        "resource_overrides": {
            "12": {"bonuses": {"Mining": {"max": "0.5"}, "Energy": {"min": 1, "max": 2.5}},
                   "resources": {"7": 0.5, "12": "0.25", " 3": 1}},
            "004": {}
        }
    })",
                                   "o.json");

    // The expected containers are filled in the order in which the members stand in the JSON, not
    // sorted: Scale, Glow, Tint, CloudColor, and within the colour B, R, A. Keep to that when
    // adding members.
    engine::OrderedMap<std::string, engine::VisualValue> v12;
    // Three kinds have to stay apart: 1 is an integer, 1.0 a double, and "0,5" a text that is not
    // turned into a number despite its look. The type is spelled out in each Value so that the
    // intended kind is plain.
    v12.insert_or_assign("Scale", Value{std::int64_t{1}});
    v12.insert_or_assign("Glow", Value{1.0});
    v12.insert_or_assign("Tint", Value{std::string("0,5")});
    engine::ColourValue cloud;
    cloud.insert_or_assign("B", Value{std::int64_t{9}});
    cloud.insert_or_assign("R", Value{std::string("200")});
    cloud.insert_or_assign("A", Value{128.0});
    v12.insert_or_assign("CloudColor", cloud);
    engine::VisualOverrides visual;
    visual.insert_or_assign(12, v12);
    // An id with an empty object still gets an entry; it is not dropped for having nothing to
    // override.
    visual.insert_or_assign(3, {});
    EXPECT_EQ(o.visual_overrides, visual);

    // The bounds stand as min, max, dmin, dmax whatever their order in the file: for id 12 the
    // file begins with dmax 40, which ends up last. Integers become doubles here, unlike in the
    // visual values, so min 0 is expected as 0.0.
    EXPECT_EQ(o.orbit_overrides, (engine::OrbitOverrides{{12, {0.1, 0.35, 12.0, 40.0}}, {-4, {0.0, 1.0, 2.0, 3.0}}}));

    // No factor is expressed as nullopt, which is what both the list form [9, 7] and a null in the
    // object form produce. A factor of 0 is a real factor and stays 0.0, so the two must not be
    // merged. An empty object and an empty list both give an entry without children, as for 8 and
    // 6.
    const engine::ChildOverrides child{
        {12, {{9, std::nullopt}, {7, std::nullopt}}},
        {5, {{9, 0.2}, {7, std::nullopt}, {8, 0.0}}},
        {8, {}},
        {6, {}},
    };
    EXPECT_EQ(o.child_overrides, child);

    engine::ResourceOverride r12;
    r12.resources.insert_or_assign("7", Value{0.5});
    r12.resources.insert_or_assign("12", Value{std::string("0.25")});
    r12.resources.insert_or_assign(" 3", Value{std::int64_t{1}});
    // BonusBounds holds min and then max. Mining gives only max, so its min stays nullopt, and
    // unlike an orbit entry a bonus may leave a bound out. The bounds keep their kind as well:
    // "0.5" remains a text, 1 an integer and 2.5 a double.
    r12.bonuses.insert_or_assign("Mining", engine::BonusBounds{std::nullopt, Value{std::string("0.5")}});
    r12.bonuses.insert_or_assign("Energy", engine::BonusBounds{Value{std::int64_t{1}}, Value{2.5}});
    EXPECT_EQ(o.resource_overrides, (engine::ResourceOverrides{{12, r12}, {4, {}}}));

    // Each section may be left out, so an empty object is a valid file that overrides nothing.
    const auto none = parse_overrides("{}", "o.json");
    EXPECT_TRUE(none.orbit_overrides.empty() && none.child_overrides.empty() && none.visual_overrides.empty() &&
                none.resource_overrides.empty());
}

// Trouble with the file itself is reported as a UsageError too, with the path in front as it was
// passed in. A folder has to be told apart from a missing file and gets a message of its own.
TEST(overrides_file, read_overrides_file_names_a_file_it_cannot_read) {
    const auto dir = std::filesystem::path(TEST_DATA_DIR);
    // This name must never be added to the test data, as the first row depends on the file being
    // absent.
    const auto missing = (dir / "no-such-overrides.json").string();
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": cannot be read (" + test::no_such_file() + ")"},
        {dir.string(), dir.string() + ": is a folder, not an overrides file"},
    };
    for (const auto& [path, message] : cases) {
        try {
            cli::read_overrides_file(path);
            ADD_FAILURE() << path;
        } catch (const cli::UsageError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}
