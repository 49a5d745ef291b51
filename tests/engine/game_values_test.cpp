/*
 * Checks the rules that say which text a field of the game's data may hold: first one value at a
 * time, then over the tags of two fixture source sets, and last over whole Overrides objects.
 * game_value finds the rule for a tag, judge_value holds a text against that rule and gives a
 * ValueFault or nothing, and override_value_problems does the same for overrides and reports where
 * each fault sits. The helpers flatten such reports to strings, so one vector comparison covers
 * place, text, fault and order.
 */
#include "engine/game_values.h"

#include "engine/source_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::ValueFault;

namespace {

using F = ValueFault;

// "family/id/path: text fault" of every problem, for comparing in one line.
std::vector<std::string> described(const engine::Overrides& o) {
    std::vector<std::string> out;
    for (const auto& p : engine::override_value_problems(o)) {
        // Family and id come first and each path piece follows after a slash, so channel R of
        // AtmosphereColor on type 0 becomes visual_overrides/0/AtmosphereColor/R. The fault is
        // appended as the number of its enumerator.
        std::string where = std::string(p.family) + "/" + std::to_string(p.id);
        for (const auto& piece : p.path) where += "/" + piece;
        out.push_back(where + ": '" + p.text + "' " + std::to_string(static_cast<int>(p.fault)));
    }
    return out;
}

// Must print the fault exactly as described() does. Expected strings built with it name the
// enumerator, so they still match if the enumerators change their order.
std::string fault(ValueFault f) { return std::to_string(static_cast<int>(f)); }

}  // namespace

// One row per kind of field, with its edges.
TEST(game_values, judge_value_reads_each_kind_as_the_game_does) {
    struct Case {
        std::string_view tag;
        std::string_view text;
        // Empty when the text is accepted.
        std::optional<ValueFault> want;
    };
    // The whole-number rows sit on the edges of each field's range: 255 passes and 256 fails,
    // -32768 passes and -32769 fails, 2147483647 passes and 2147483648 fails. A fraction such as
    // 12.0 is not whole even though its value is. Choices and booleans depend on case, so planet
    // and True are refused. An unknown tag takes ordinary text, but not the control character 7,
    // which XML 1.0 cannot hold.
    const Case CASES[] = {
        {"AsteroidFieldOrbTypeId", "0", std::nullopt},
        {"AsteroidFieldOrbTypeId", "255", std::nullopt},
        {"AsteroidFieldOrbTypeId", "256", F::not_whole},
        {"AsteroidFieldOrbTypeId", "-1", F::not_whole},
        {"AsteroidFieldOrbTypeId", "12.0", F::not_whole},
        {"ResourceId", "-32768", std::nullopt},
        {"ResourceId", "32768", F::not_whole},
        {"LocationEffectId", "-32769", F::not_whole},
        {"ChildCountMaximum", "2147483647", std::nullopt},
        {"ChildCountMaximum", "2147483648", F::not_whole},
        {"ResourceCountMinimum", "", F::not_whole},
        {"MountainGainFactor", "0.59", std::nullopt},
        {"MountainGainFactor", "-2.5E+2", std::nullopt},
        {"MountainGainFactor", "abc", F::not_decimal},
        {"MountainGainFactor", "0,5", F::not_decimal},
        {"MountainGainFactor", "inf", F::not_decimal},
        {"Category", "Moon", std::nullopt},
        {"Category", "planet", F::not_choice},
        {"SurfaceDrawType", "PlanetSolidEmissiveOceans", std::nullopt},
        {"SurfaceDrawType", "12.0", F::not_choice},
        {"AtmosphereDrawType", "BlackHole", std::nullopt},
        {"AtmosphereDrawType", "Star", F::not_choice},
        {"HasGasSurface", "false", std::nullopt},
        {"HasGasSurface", "True", F::not_boolean},
        {"Name", "Rocky Desert (P)", std::nullopt},
        {"NoSuchTag", "anything", std::nullopt},
        {"NoSuchTag", "bell\x07", F::not_xml_text},
        {"OrbTypeId", "0", F::identity},
        {"CloudColor", "12", F::needs_channels},
        {"CityLightUnderOceanColor", "12", F::needs_channels},
        {"QualityRangeMedian", "abc", F::not_decimal},
        {"LatitudeColorPerturbationHeightFactor", "0,5", F::not_decimal},
        {"LatitudeColorPerturbationHeightFactor", "0.5", std::nullopt},
        {"ChildTypes", "", F::container},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::string(c.tag) + " '" + std::string(c.text) + "'");
        // game_value also answers for a tag it does not know, as the NoSuchTag rows need, so its
        // result goes to judge_value without a check in between.
        EXPECT_EQ(engine::judge_value(engine::game_value(c.tag), c.text), c.want);
    }
    // A colour's channels share one rule that is fetched directly and not by tag. It takes 255,
    // and 300 counts as not whole because it is out of range.
    EXPECT_EQ(engine::judge_value(engine::colour_channel(), "255"), std::nullopt);
    EXPECT_EQ(engine::judge_value(engine::colour_channel(), "300"), F::not_whole);
}

// A field of the game's own data that the table lacks would take any text.
TEST(game_values, every_field_the_game_data_holds_has_a_rule) {
    // A set names each missing tag once, however many types hold it, and a failure then prints the
    // complete list instead of stopping at the first.
    std::set<std::string> without_rule;
    for (const char* set : {"dw2", "dw2-terraformingxl"}) {
        const engine::SourceSet sources = engine::load_sources(std::filesystem::path(TEST_DATA_DIR) / "fixtures" / set);
        // Only the direct children of a type are looked up. Comment nodes are passed over because
        // they are no fields, and a rule with an empty tag is how game_value signals an unknown
        // name.
        for (const auto& [id, type] : sources.current)
            for (const engine::Element& f : type.children)
                if (!f.comment && engine::game_value(f.tag).tag.empty()) without_rule.insert(f.tag);
    }
    EXPECT_EQ(without_rule, std::set<std::string>{});
}

TEST(game_values, written_override_text_writes_whole_numbers_plain) {
    const engine::GameValue& whole = engine::game_value("ChildCountMinimum");
    // The plus sign, leading zeros and surrounding white space go, while a minus sign stays: "
    // -05\t" becomes "-5".
    EXPECT_EQ(engine::written_override_text(whole, "+5"), "5");
    EXPECT_EQ(engine::written_override_text(whole, " -05\t"), "-5");
    EXPECT_EQ(engine::written_override_text(whole, "5.0"), "5.0");  // no whole number: refused elsewhere
    // Other kinds keep their text untouched: spaces can belong to a name, and a decimal field
    // keeps its plus sign.
    EXPECT_EQ(engine::written_override_text(engine::game_value("Name"), " +5 "), " +5 ");
    EXPECT_EQ(engine::written_override_text(engine::game_value("CloudDensity"), "+0.5"), "+0.5");
}

TEST(game_values, override_value_problems_name_family_id_path_and_written_text) {
    engine::Overrides o;
    // This one colour is used three times below: under a colour field, under a number field and
    // under an unknown tag. Its channels R, G and A are faulty and B is fine, so a walk through
    // the channels gives three problems.
    engine::ColourValue colour;
    colour.insert_or_assign("R", engine::Value(std::int64_t{300}));
    // Written "-3" without a fraction, so it fails for being below the range.
    colour.insert_or_assign("G", engine::Value(-3.0));
    colour.insert_or_assign("B", engine::Value(12.0));  // written "12": a whole number
    // A string is judged as it stands, so this 12.0 fails although the number 12.0 in B passes.
    colour.insert_or_assign("A", engine::Value(std::string("12.0")));
    auto& visual = o.visual_overrides.insert_or_assign(0, {});
    visual.insert_or_assign("AtmosphereColor", colour);
    visual.insert_or_assign("MountainGainFactor", engine::Value(std::string("abc")));
    visual.insert_or_assign("SurfaceDrawType", engine::Value(12.0));
    visual.insert_or_assign("ChildCountMinimum", engine::Value(12.0));  // written "12.0"
    visual.insert_or_assign("ChildCountMaximum", engine::Value(std::int64_t{12}));
    // Reported whatever its value, and with an empty text, because the id of a type cannot be
    // overridden.
    visual.insert_or_assign("OrbTypeId", engine::Value(std::int64_t{0}));
    // A colour on a field without channels gives a single problem with empty text, not one for
    // each channel.
    visual.insert_or_assign("MountainFactorMinimum", colour);
    visual.insert_or_assign("Mood", colour);  // unknown: its channels are judged
    o.orbit_overrides.insert_or_assign(3, engine::OrbitOverride{0.1, 0.4, 100, 200});
    auto& children = o.child_overrides.insert_or_assign(3, {});
    // Here the key is what gets judged: 400 is beyond 255, and the missing value adds no problem
    // of its own.
    children.insert_or_assign(400, std::nullopt);
    children.insert_or_assign(7, 0.5);
    auto& res = o.resource_overrides.insert_or_assign(3, {});
    // The resource id is judged apart from its amount, so 40000 is reported while 0.5 passes. The
    // next entry is the reverse: id 7 passes and its amount x does not.
    res.resources.insert_or_assign("40000", engine::Value(0.5));
    res.resources.insert_or_assign("7", engine::Value(std::string("x")));
    // A bonus Type only picks a range the source lists, so any key is taken.
    res.bonuses.insert_or_assign("AnyType", engine::BonusBounds{engine::Value(0.1), engine::Value(std::string("y"))});

    // The vector comparison also fixes the order: visual, child, then resource overrides, and
    // inside each the order of insertion. The orbit override and ChildCountMaximum appear nowhere
    // because their values are accepted.
    const std::vector<std::string> want = {
        "visual_overrides/0/AtmosphereColor/R: '300' " + fault(F::not_whole),
        "visual_overrides/0/AtmosphereColor/G: '-3' " + fault(F::not_whole),
        "visual_overrides/0/AtmosphereColor/A: '12.0' " + fault(F::not_whole),
        "visual_overrides/0/MountainGainFactor: 'abc' " + fault(F::not_decimal),
        "visual_overrides/0/SurfaceDrawType: '12.0' " + fault(F::not_choice),
        "visual_overrides/0/ChildCountMinimum: '12.0' " + fault(F::not_whole),
        "visual_overrides/0/OrbTypeId: '' " + fault(F::identity),
        "visual_overrides/0/MountainFactorMinimum: '' " + fault(F::takes_no_channels),
        "visual_overrides/0/Mood/R: '300' " + fault(F::not_whole),
        "visual_overrides/0/Mood/G: '-3' " + fault(F::not_whole),
        "visual_overrides/0/Mood/A: '12.0' " + fault(F::not_whole),
        "child_overrides/3/400: '400' " + fault(F::not_whole),
        "resource_overrides/3/resources/40000: '40000' " + fault(F::not_whole),
        "resource_overrides/3/resources/7: 'x' " + fault(F::not_decimal),
        "resource_overrides/3/bonuses/AnyType/max: 'y' " + fault(F::not_decimal),
    };
    EXPECT_EQ(described(o), want);
}

TEST(game_values, values_the_game_reads_give_no_problem) {
    engine::Overrides o;
    engine::ColourValue colour;
    for (const char* c : {"R", "G", "B", "A"}) colour.insert_or_assign(c, engine::Value(std::int64_t{255}));
    auto& visual = o.visual_overrides.insert_or_assign(7, {});
    visual.insert_or_assign("CloudColor", colour);
    visual.insert_or_assign("HasGasSurface", engine::Value(std::string("true")));
    visual.insert_or_assign("Category", engine::Value(std::string("Planet")));
    visual.insert_or_assign("CloudDensity", engine::Value(0.5));
    visual.insert_or_assign("AsteroidFieldOrbTypeId", engine::Value(std::int64_t{255}));
    auto& children = o.child_overrides.insert_or_assign(3, {});
    // 0 and 255 are the two ends of the range for a child's id, here once without a value and once
    // with one.
    children.insert_or_assign(0, std::nullopt);
    children.insert_or_assign(255, 0.05);
    o.resource_overrides.insert_or_assign(3, {}).resources.insert_or_assign("-32768", engine::Value(std::int64_t{2}));
    EXPECT_EQ(described(o), std::vector<std::string>{});
}
