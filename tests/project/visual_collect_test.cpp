/*
 * Checks how typed visual and resource inputs become stored changes, and how a planet's visual
 * inputs are copied to its moon. Inputs are started from the fixture's source types, some are
 * overwritten, and the collect functions then compare them with the source values and keep what
 * differs. Results are mostly compared as dumped JSON, so that order and number format count as
 * well. The moon cases depend on the preview, which links a moon to its base planet. Without that
 * link resource inputs cannot be compared and are skipped.
 */
#include "project/visual_collect.h"

#include "settings/stored_families.h"
#include "tests/project/visual_fixture.h"
#include "project/visual_copy.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;

namespace {

// The id must be one of visual_types(), as the result of find is dereferenced unchecked. A moon
// such as 41 is not among them and borrows the element of its planet.
const engine::Element& type(Id id) { return *uitest::visual_types().find(id); }

// Holds the inputs as they stand after the given ids were shown one after another. The accessors
// dereference what they find, so the id must have been shown and the tag or resource must exist
// for it.
struct Shown {
    project::VisualVars visual;
    project::ResourceVars res;
    explicit Shown(std::initializer_list<Id> ids, const Json& cfg = Json::object()) {
        // A moon id gets the element of its base planet here, which is why 41 can be shown without
        // a type of its own.
        const auto sources = uitest::visual_sources();
        for (const Id id : ids) project::start_entries(visual, res, id, *project::get_orb_element(sources, id), cfg);
    }
    project::ColourInput& colour(Id id, const std::string& tag) { return *visual.find(id)->colours.find(tag); }
    inputs::TextVar& number(Id id, const std::string& tag) { return *visual.find(id)->numbers.find(tag)->val; }
    inputs::TextVar& prevalence(Id id, const std::string& rid) { return **res.find(id)->resources.find(rid); }
    // Collects afresh at each call and so reflects what is typed at that moment. Visual inputs are
    // compared without the sources, whereas resource inputs need them.
    Json visual_json() const { return settings::visual_family_to_json(project::collect_visual_changes(visual)); }
    Json resource_json() const {
        return settings::resource_family_to_json(project::collect_resource_changes(res, uitest::visual_sources()));
    }
};

TEST(visual_collect, colour_changes_carry_all_four_channels) {
    struct Case {
        const char* label;
        std::array<const char*, 4> typed;  // Terra's atmosphere: source 108, 160, 224 and no A (255)
        const char* want;                  // the stored form of the change, or "" for none
    };
    // One changed channel brings the unchanged ones along, but those that do not read are dropped:
    // an empty R and an x for A leave just G and B. 108.9 is cut to 108 and so equals the source,
    // while 300 is kept although it is above 255.
    const Case cases[] = {
        {"unchanged", {"108", "160", "224", "255"}, ""},
        {"away and back", {"108", "160", "224", "255"}, ""},
        {"only G", {"108", "161", "224", "255"}, R"({"R":108,"G":161,"B":224,"A":255})"},
        {"A against 255", {"108", "160", "224", "254"}, R"({"R":108,"G":160,"B":224,"A":254})"},
        {"fraction truncated", {"108.9", "160", "224", "255"}, ""},
        {"no range check", {"300", "160", "224", "255"}, R"({"R":300,"G":160,"B":224,"A":255})"},
        {"unreadable left out", {"", "161", "224", "x"}, R"({"G":161,"B":224})"},
        {"unreadable, rest unchanged", {"108", "abc", "224", "255"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Shown shown({7});
        auto& atmosphere = shown.colour(7, "AtmosphereColor");
        // Moves R to 20 before the loop sets it back to 108. The final value decides, not the fact
        // that the input was touched.
        if (std::string(c.label) == "away and back") atmosphere.channels[0]->set("20");
        for (std::size_t ch = 0; ch < 4; ++ch) atmosphere.channels[ch]->set(c.typed[ch]);
        const Json got = shown.visual_json();
        // No change means that the id is missing too, not that it is present with an empty entry.
        if (std::string(c.want).empty())
            EXPECT_EQ(got, Json::object());
        else
            EXPECT_EQ(got["7"]["AtmosphereColor"].dump(), c.want);
    }
}

TEST(visual_collect, numbers_are_rounded_to_six_places_and_compared_with_a_tolerance) {
    struct Case {
        const char* typed;  // Terra's SeaLevelMinimum: source 0.3
        std::optional<double> want;
    };
    // Rounding comes first: 0.3000004 becomes 0.3 and is no change, while 0.300002 keeps its sixth
    // place and is one. 7e-7 rounds up to 0.000001, and text that does not read gives no entry.
    const Case cases[] = {{"0.3", std::nullopt},     {"0.3000004", std::nullopt}, {"0,3", std::nullopt},
                          {"0.300002", 0.300002},    {"0.1234567", 0.123457},     {"-1.5", -1.5},
                          {"abc", std::nullopt},     {"", std::nullopt},          {"7e-7", 1e-06}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Shown shown({7});
        shown.number(7, "SeaLevelMinimum").set(c.typed);
        const auto family = project::collect_visual_changes(shown.visual);
        if (!c.want) {
            EXPECT_TRUE(family.empty());
            continue;
        }
        // The entry is a variant. std::get throws if it does not hold a plain value, which fails
        // the case.
        const auto& value = std::get<engine::Value>(*family.find(7)->find("SeaLevelMinimum"));
        EXPECT_EQ(std::get<double>(value), *c.want);
    }
}

TEST(visual_collect, ids_and_tags_keep_the_editor_s_order) {
    // Ice is shown before Terra, so 9 must come before 7 in the result.
    Shown shown({9, 7});
    shown.number(7, "SeaLevelMinimum").set("0.5");
    shown.colour(7, "AmbientLightColor").channels[2]->set("0");
    shown.number(7, "AtmosphereDensity").set("1");
    shown.colour(9, "CloudColor").channels[3]->set("200");
    // The tags follow neither the order of typing nor that of the source, where AmbientLightColor
    // stands behind both numbers. CloudColor is given as B, G, R, A in the source but stored as R,
    // G, B, A.
    EXPECT_EQ(shown.visual_json().dump(),
              R"({"9":{"CloudColor":{"R":224,"G":224,"B":255,"A":200}},)"
              R"("7":{"AmbientLightColor":{"R":218,"G":232,"B":0,"A":255},"AtmosphereDensity":1.0,"SeaLevelMinimum":0.5}})");
}

TEST(visual_collect, resource_changes_added_resources_and_bonus_ranges) {
    // The label passed to add_resource below joins id and name from this map.
    const engine::OrderedMap<std::string, std::string> names = {{"12", "Neon"}};
    Shown shown({7});
    shown.prevalence(7, "3").set("0.8000001");  // within the tolerance
    shown.prevalence(7, "5").set("0.3333333");
    shown.prevalence(7, "?").set("0.9");        // a row without ResourceId is never collected
    // An added resource is a change by itself: it starts at 0.25 and is collected without anything
    // being typed.
    project::add_resource(*shown.res.find(7), "12 - Neon", names);
    // Only the maximum is changed, from 10 to 12, yet the stored range carries the source minimum
    // of 5 as well.
    shown.res.find(7)->bonuses.find("Mining")->max->set("12");
    EXPECT_EQ(shown.resource_json().dump(),
              R"({"7":{"resources":{"5":0.333333,"12":0.25},"bonuses":{"Mining":{"min":5.0,"max":12.0}}}})");

    // Unreadable inputs are left out; an added resource that does not read too.
    shown.prevalence(7, "5").set("viel");
    shown.prevalence(7, "12").set("");
    shown.res.find(7)->bonuses.find("Mining")->min->set("-");
    // With both prevalences unreadable the resources member disappears altogether, and the range
    // keeps just the side that reads.
    EXPECT_EQ(shown.resource_json().dump(), R"({"7":{"bonuses":{"Mining":{"max":12.0}}}})");
}

TEST(visual_collect, moon_inputs_compare_with_the_base_planet_and_lost_elements_are_not_replaced) {
    Shown shown({7, 41});
    // Untouched moon inputs equal the values of Terra, so they are no change.
    EXPECT_TRUE(project::collect_resource_changes(shown.res, uitest::visual_sources()).empty());
    shown.prevalence(41, "3").set("2");
    EXPECT_EQ(shown.resource_json().dump(), R"({"41":{"resources":{"3":2.0}}})");

    // After a preview without the moon its inputs cannot be compared: the collection
    // skips the id and the merge must keep what is stored for it.
    const inputs::PreviewValues later = {{7, {{"name", "Terra"}}}};
    const project::TypeSources sources{&uitest::visual_types(), &later};
    EXPECT_TRUE(project::collect_resource_changes(shown.res, sources).empty());
    // The id missing here but present in held_ids tells a caller that 41 was not compared, as
    // opposed to compared and found unchanged. The value 2 typed above is still in its input.
    EXPECT_EQ(project::resource_held_ids(shown.res, sources), (std::vector<Id>{7}));
    EXPECT_EQ(project::held_ids(shown.res), (std::vector<Id>{7, 41}));
}

TEST(visual_copy, copies_current_values_to_the_moon_of_the_preview) {
    Shown shown({7});
    shown.colour(7, "AtmosphereColor").channels[0]->set("50");
    shown.number(7, "AtmosphereDensity").set("x");  // does not read: the moon gets the source value
    shown.number(7, "SeaLevelMinimum").set("0.45");
    auto sources = uitest::visual_sources();

    const auto outcome = project::copy_to_moon(shown.visual, 7, sources, "de");
    EXPECT_EQ(outcome.kind, project::CopyOutcome::Kind::copied);
    EXPECT_EQ(outcome.title, "Kopiert");
    EXPECT_EQ(outcome.text, "'Terra' → 'Terra(P)' (Id 41)");
    // The copy makes the entry for 41, which was never shown, and puts it behind 7.
    EXPECT_EQ(project::held_ids(shown.visual), (std::vector<Id>{7, 41}));
    EXPECT_EQ(shown.res.find(41), nullptr);  // resource inputs are not copied

    // The copy holds its own variables.
    shown.colour(7, "AtmosphereColor").channels[0]->set("60");
    EXPECT_EQ(shown.colour(41, "AtmosphereColor").channels[0]->get(), "50");
    EXPECT_EQ(shown.number(41, "AtmosphereDensity").get(), "0.5");
    // The copy is compared with the source values of Terra, not with what is typed there. The
    // density fell back to 0.5 and is therefore no change.
    EXPECT_EQ(shown.visual_json()["41"].dump(),
              R"({"AtmosphereColor":{"R":50,"G":160,"B":224,"A":255},"SeaLevelMinimum":0.45})");

    // Showing the moon later starts from the copied values.
    project::start_entries(shown.visual, shown.res, 41, type(7), Json::object());
    // Starting an id that already has inputs must not overwrite them, or the copied colour would
    // be back at 108.
    EXPECT_EQ(shown.colour(41, "AtmosphereColor").channels[0]->get(), "50");
}

TEST(visual_copy, refuses_moons_and_types_without_a_moon_and_ignores_nothing_shown) {
    Shown shown({9, 41});
    const auto sources = uitest::visual_sources();

    const auto moon = project::copy_to_moon(shown.visual, 41, sources, "de");
    EXPECT_EQ(moon.kind, project::CopyOutcome::Kind::already_moon);
    EXPECT_EQ(moon.title, "Bereits ein Mond");
    EXPECT_EQ(moon.text,
              "'Terra(P)' ist bereits ein Mond-Duplikat.\nEin Mond kann nicht erneut zu einem Mond kopiert werden.");

    // Ice is in the preview, but no entry there names 9 as its base planet.
    const auto none = project::copy_to_moon(shown.visual, 9, sources, "de");
    EXPECT_EQ(none.kind, project::CopyOutcome::Kind::no_moon);
    EXPECT_EQ(none.title, "Kein Mond");
    EXPECT_EQ(none.text, "Kein Mond für 'Ice' in Vorschau.\nBitte erst 'Vorschau aktualisieren' klicken.");

    EXPECT_EQ(project::copy_to_moon(shown.visual, std::nullopt, sources, "de").kind, project::CopyOutcome::Kind::nothing);
    EXPECT_EQ(project::copy_to_moon(shown.visual, 8, sources, "de").kind, project::CopyOutcome::Kind::nothing);  // not shown
    // None of the refused calls has added or removed an entry.
    EXPECT_EQ(project::held_ids(shown.visual), (std::vector<Id>{9, 41}));
}

}  // namespace
