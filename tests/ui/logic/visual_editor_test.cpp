/*
 * Drives the data behind the editor of planet and moon visuals without opening a window: the type
 * list, the input variables of each type, the resource rows and the translated labels.
 * start_entries fills a VisualVars and a ResourceVars for one id from its element and the stored
 * JSON; the tests set those variables as typing would, and the collect functions turn them back
 * into changes, which the settings functions write as JSON. start_entries has to run for an id
 * before its entry is looked up, as the tests dereference what find returns. The expected values
 * rest on the shared fixture with the types 7, 8 and 9 and the moons 41 and 42.
 */
#include "project/visual_entries.h"

#include "settings/stored_families.h"
#include "tests/project/visual_fixture.h"
#include "project/visual_collect.h"
#include "project/visual_copy.h"
#include "ui/logic/visual_resource_panel.h"
#include "ui/logic/visual_type_list.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;

namespace {

// The lookup is dereferenced unchecked, so the id must be one of the fixture's loaded types. It
// returns a reference and no copy, because the get_orb_element test compares addresses.
const engine::Element& type(Id id) { return *uitest::visual_types().find(id); }

// Gives the inputs in the order R, G, B, A, so that one comparison covers a whole colour.
std::array<std::string, 4> channels(const project::ColourInput& input) {
    return {input.channels[0]->get(), input.channels[1]->get(), input.channels[2]->get(), input.channels[3]->get()};
}

// Keeps the order of the list, so comparing the texts checks the sorting too.
std::vector<std::string> texts(const std::vector<ui::TypeListEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.text);
    return out;
}

// Ids 4 and 8 share a name, which shows how ties are ordered. 5 has no entry, so its row reads "Id
// 5", and the entry with an empty id is neither offered nor accepted.
const engine::OrderedMap<std::string, std::string> NAMES = {
    {"3", "Gold"}, {"6", "Zinc"}, {"4", "Argon"}, {"8", "Argon"}, {"", "Nothing"}};

TEST(visual_type_list, lists_planets_ascending_then_the_previews_moon_duplicates) {
    EXPECT_EQ(texts(ui::visual_type_list(uitest::visual_sources(false), "de")),
              (std::vector<std::string>{"7  Terra [Planet]", "8  Terra [Planet]", "9  Ice [Planet]"}));
    EXPECT_EQ(texts(ui::visual_type_list(uitest::visual_sources(), "de")),
              (std::vector<std::string>{"7  Terra [Planet]", "8  Terra [Planet]", "9  Ice [Planet]",
                                        "41  Terra(P) [Mond]", "42  Ghost(P) [Mond]"}));
    // Both pointers may be null: without types and without a preview the list is empty.
    EXPECT_TRUE(ui::visual_type_list({nullptr, nullptr}, "de").empty());

    // A source type whose name happens to end like a moon's is no moon.
    inputs::PreviewValues odd = uitest::visual_preview();
    odd[10] = {{"name", "Odd(P)"}};
    EXPECT_EQ(texts(ui::visual_type_list({&uitest::visual_types(), &odd}, "de")).back(), "42  Ghost(P) [Mond]");
}

TEST(visual_type_list, entry_id_and_selection) {
    // The id is the number at the start of the row's text; an empty text, or one with a letter
    // before the digits, has none.
    EXPECT_EQ(ui::entry_id("41  Terra(P) [Mond]"), 41);
    EXPECT_EQ(ui::entry_id(""), std::nullopt);
    EXPECT_EQ(ui::entry_id("x7  Terra"), std::nullopt);

    const auto list = ui::visual_type_list(uitest::visual_sources(), "de");
    // Index 3 is the first moon, after the three planets. An id that is not listed selects the
    // first row, and so does no id at all.
    EXPECT_EQ(ui::select_index(list, 41), 3u);
    EXPECT_EQ(ui::select_index(list, 99), 0u);
    EXPECT_EQ(ui::select_index(list, std::nullopt), 0u);
}

// A loaded type resolves to its own element, a moon to that of its planet. A null result alone
// therefore does not tell an unknown id (99) from a moon whose planet is absent (42).
TEST(visual_sources, get_orb_element_finds_loaded_types_and_the_planet_a_moon_copies) {
    const auto sources = uitest::visual_sources();
    EXPECT_EQ(project::get_orb_element(sources, 9), &type(9));
    EXPECT_EQ(project::get_orb_element(sources, 41), &type(7));  // by id: 8 is named "Terra" too
    EXPECT_EQ(project::get_orb_element(sources, 42), nullptr);   // its planet is not loaded
    EXPECT_EQ(project::get_orb_element(sources, 99), nullptr);
    EXPECT_FALSE(project::is_moon_entry(sources, 7));
    EXPECT_TRUE(project::is_moon_entry(sources, 41));
}

TEST(visual_entries, first_show_holds_the_element_s_tags_with_source_values) {
    project::VisualVars visual;
    project::ResourceVars res;
    // The empty object means that nothing is stored, so the inputs start from the element's own
    // values.
    project::start_entries(visual, res, 7, type(7), Json::object());

    const project::VisualEntry& entry = *visual.find(7);
    ASSERT_EQ(entry.colours.size(), 2u);  // no CloudColor rows: Terra has none
    EXPECT_EQ(entry.colours.begin()->first, "AtmosphereColor");
    const project::ColourInput& atmosphere = *entry.colours.find("AtmosphereColor");
    EXPECT_EQ(channels(atmosphere), (std::array<std::string, 4>{"108", "160", "224", "255"}));  // no A: 255
    EXPECT_EQ(atmosphere.orig[3], 255);
    EXPECT_EQ(entry.numbers.find("SeaLevelMinimum")->val->get(), "0.3");
    EXPECT_EQ(entry.numbers.find("AtmosphereDensity")->orig_text, "0.5");
    EXPECT_EQ(entry.numbers.find("CloudDensity"), nullptr);

    const project::ResourceEntry& resources = *res.find(7);
    std::vector<std::string> keys;
    for (const auto& [key, var] : resources.resources) keys.push_back(key + "=" + var->get());
    EXPECT_EQ(keys, (std::vector<std::string>{"3=0.8", "5=0.25", "?=0.1"}));
    EXPECT_EQ(resources.bonuses.find("Mining")->max->get(), "10.0");

    // Inputs that still equal their source values yield no change, so just looking at a type
    // stores nothing.
    EXPECT_TRUE(project::collect_visual_changes(visual).empty());
    EXPECT_TRUE(project::collect_resource_changes(res, uitest::visual_sources()).empty());
}

TEST(visual_entries, first_show_starts_from_stored_changes_and_collects_them_again) {
    const Json cfg = Json::parse(R"({
        "visual_overrides": {"9": {"CloudColor": {"R": 200, "G": 200, "B": 200, "A": 255}},
                             "7": {"AtmosphereColor": {"G": 100.9}, "SeaLevelMinimum": -0.25}},
        "resource_overrides": {"7": {"resources": {"5": 0.5, "12": 0.75, "13": "x"},
                                     "bonuses": {"Mining": {"min": 6.0}}}}})");
    project::VisualVars visual;
    project::ResourceVars res;
    // 9 is started before 7, and the JSON expected below keeps this order instead of sorting by
    // id.
    project::start_entries(visual, res, 9, type(9), cfg);
    project::start_entries(visual, res, 7, type(7), cfg);

    const project::ColourInput& cloud = *visual.find(9)->colours.find("CloudColor");
    EXPECT_EQ(channels(cloud), (std::array<std::string, 4>{"200", "200", "200", "255"}));
    // The source colour stays at hand in orig_text while the channels show the stored one.
    EXPECT_EQ(cloud.orig_text, (std::array<std::string, 4>{"224", "224", "255", "128"}));
    const project::ColourInput& atmosphere = *visual.find(7)->colours.find("AtmosphereColor");
    // The stored change names G alone: 100.9 is cut to 100, and the other three channels come from
    // the source.
    EXPECT_EQ(channels(atmosphere), (std::array<std::string, 4>{"108", "100", "224", "255"}));
    EXPECT_EQ(visual.find(7)->numbers.find("SeaLevelMinimum")->val->get(), "-0.25");

    // The stored addition 12 becomes a row after the element's own; "x" is no number.
    std::vector<std::string> keys;
    for (const auto& [key, var] : res.find(7)->resources) keys.push_back(key + "=" + var->get());
    EXPECT_EQ(keys, (std::vector<std::string>{"3=0.8", "5=0.5", "?=0.1", "12=0.75"}));
    EXPECT_EQ(res.find(7)->bonuses.find("Mining")->min->get(), "6.0");
    // The stored bonus has just a min, so max keeps its source value.
    EXPECT_EQ(res.find(7)->bonuses.find("Mining")->max->get(), "10.0");

    const Json visual_json = settings::visual_family_to_json(project::collect_visual_changes(visual));
    // A changed colour is written with all four channels, although only G was stored for 7.
    EXPECT_EQ(visual_json.dump(), R"({"9":{"CloudColor":{"R":200,"G":200,"B":200,"A":255}},)"
                                  R"("7":{"AtmosphereColor":{"R":108,"G":100,"B":224,"A":255},"SeaLevelMinimum":-0.25}})");
    const Json resource_json =
        settings::resource_family_to_json(project::collect_resource_changes(res, uitest::visual_sources()));
    // Row 5 was changed from 0.25 and 12 was added, so both are written; 3 and ? still hold their
    // source values and are left out. The bonus gets both ends, although only min was stored.
    EXPECT_EQ(resource_json.dump(),
              R"({"7":{"resources":{"5":0.5,"12":0.75},"bonuses":{"Mining":{"min":6.0,"max":10.0}}}})");
}

TEST(visual_entries, showing_a_type_again_brings_back_its_inputs_in_place) {
    project::VisualVars visual;
    project::ResourceVars res;
    project::start_entries(visual, res, 7, type(7), Json::object());
    // These stand for typing: a valid channel, a number with a decimal comma and a text that is no
    // number. Each must take its own path when 7 is shown again.
    visual.find(7)->colours.find("AtmosphereColor")->channels[1]->set("99");
    visual.find(7)->numbers.find("AtmosphereDensity")->val->set("1,25");
    visual.find(7)->numbers.find("SeaLevelMinimum")->val->set("abc");
    (*res.find(7)->resources.find("3"))->set("0.9");
    project::add_resource(*res.find(7), "6 - Zinc", NAMES);

    // Showing 9 in between makes sure that the entry of 7 outlives a switch to another type, and
    // that the edit in 9 outlives the switch back.
    project::start_entries(visual, res, 9, type(9), Json::object());
    visual.find(9)->colours.find("CloudColor")->channels[0]->set("1");
    // Now SeaLevelMinimum has a stored change, so the fallback for "abc" can be told apart: 0.4
    // from here, not 0.3 from the source.
    const Json cfg = Json::parse(R"({"visual_overrides": {"7": {"SeaLevelMinimum": 0.4}}})");
    project::start_entries(visual, res, 7, type(7), cfg);

    // 7 keeps its place before 9; showing it again does not move it to the end.
    EXPECT_EQ(project::held_ids(visual), (std::vector<Id>{7, 9}));
    EXPECT_EQ(visual.find(7)->colours.find("AtmosphereColor")->channels[1]->get(), "99");
    // The typed "1,25" was read as a number and written anew, so it returns with a point.
    EXPECT_EQ(visual.find(7)->numbers.find("AtmosphereDensity")->val->get(), "1.25");
    // An input that does not read restarts from the stored change, else the source value.
    EXPECT_EQ(visual.find(7)->numbers.find("SeaLevelMinimum")->val->get(), "0.4");
    EXPECT_EQ(visual.find(9)->colours.find("CloudColor")->channels[0]->get(), "1");
    EXPECT_EQ((*res.find(7)->resources.find("3"))->get(), "0.9");
    EXPECT_EQ((*res.find(7)->resources.find("6"))->get(), "0.25");  // an added row stays
}

TEST(visual_resource_panel, rows_headers_and_add_choices) {
    project::VisualVars visual;
    project::ResourceVars res;
    project::start_entries(visual, res, 7, type(7), Json::object());
    ASSERT_TRUE(project::add_resource(*res.find(7), "6 - Zinc", NAMES));

    // Without a moon factor there is no effective column: its header and all its cells are empty.
    const auto planet = ui::resource_panel(type(7), *res.find(7), NAMES, std::nullopt, "de");
    EXPECT_EQ(planet.effective_header, "");
    EXPECT_EQ(planet.prevalence_header, "Prevalence");
    // Stops on a wrong count, because the loop indexes the four entries of want and row 3 is read
    // directly after it.
    ASSERT_EQ(planet.resources.size(), 4u);
    // An id without a name is labelled "Id 5", and the added Zinc shows "-" because the element
    // has no source value for it.
    const std::pair<std::string, std::string> want[] = {
        {"3 - Gold", "0.8"}, {"Id 5", "0.25"}, {"Id ?", "0.1"}, {"6 - Zinc", "-"}};
    for (std::size_t i = 0; i < planet.resources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(planet.resources[i].label, want[i].first);
        EXPECT_EQ(planet.resources[i].orig, want[i].second);
        EXPECT_EQ(planet.resources[i].effective, "");
    }
    // The row carries the entry's own variable and no copy, so what is typed in the panel reaches
    // the collected changes.
    EXPECT_EQ(planet.resources[3].var, *res.find(7)->resources.find("6"));
    // Sorted by name, equal names in file order; present and id-less resources are not offered.
    EXPECT_EQ(planet.add_choices, (std::vector<std::string>{"4 - Argon", "8 - Argon"}));
    ASSERT_EQ(planet.bonuses.size(), 2u);
    EXPECT_EQ(planet.bonuses[0].type, "Scenery");
    EXPECT_EQ(planet.bonuses[0].orig, "0.03/0.12");

    // With a factor, the source values are scaled: 0.8 x 2.5 = 2, and a bonus from 5 to 10 becomes
    // 12.5/25. Zinc stays "-" although its input holds 0.25, since it has no source value.
    const auto moon = ui::resource_panel(type(7), *res.find(7), NAMES, 2.5, "de");
    EXPECT_EQ(moon.effective_header, "Effektiv (x2.5)");
    EXPECT_EQ(moon.prevalence_header, "Prevalence (manuell)");
    EXPECT_EQ(moon.resources[0].effective, "2");
    EXPECT_EQ(moon.resources[3].effective, "-");
    EXPECT_EQ(moon.bonuses[1].effective, "12.5/25");

    EXPECT_TRUE(ui::resource_panel(type(7), *res.find(7), {}, std::nullopt, "de").add_choices.empty());
}

TEST(visual_entries, add_resource_takes_only_listed_new_resources) {
    project::ResourceEntry entry;  // a type without PossibleResources
    // The result is the id taken from the chosen text, and the new row starts at 0.25. In the
    // refused cases below nullopt tells the caller that no row was added.
    EXPECT_EQ(project::add_resource(entry, "4 - Argon", NAMES), "4");
    EXPECT_EQ((*entry.resources.find("4"))->get(), "0.25");
    EXPECT_EQ(project::add_resource(entry, "4 - Argon", NAMES), std::nullopt);  // already there
    EXPECT_EQ(project::add_resource(entry, " - Nothing", NAMES), std::nullopt);  // no ResourceId
    EXPECT_EQ(project::add_resource(entry, "", NAMES), std::nullopt);
    EXPECT_EQ(entry.resources.size(), 1u);
}

}  // namespace

// The editor's marks, headers and boxes follow the window's language.
TEST(visual_texts, are_looked_up_in_the_language_given) {
    struct Case {
        std::string_view lang, moon_entry, effective, prevalence, moon_prevalence, already_moon_title;
    };
    // The unknown code "xx" gets the German texts, so its row equals the first one.
    const Case CASES[] = {
        {"de", "41  Terra(P) [Mond]", "Effektiv (x2.5)", "Prevalence", "Prevalence (manuell)", "Bereits ein Mond"},
        {"en", "41  Terra(P) [Moon]", "Effective (x2.5)", "Prevalence", "Prevalence (manual)", "Already a moon"},
        {"zh", "41  Terra(P) [卫星]", "实际 (x2.5)", "丰度", "丰度（手动）", "已经是卫星"},
        {"ja", "41  Terra(P) [衛星]", "実効 (x2.5)", "出現率", "出現率（手動）", "すでに衛星です"},
        {"ru", "41  Terra(P) [Луна]", "Итого (x2.5)", "Частота", "Частота (вручную)", "Уже луна"},
        {"xx", "41  Terra(P) [Mond]", "Effektiv (x2.5)", "Prevalence", "Prevalence (manuell)", "Bereits ein Mond"},
    };
    project::VisualVars visual;
    project::ResourceVars res;
    project::start_entries(visual, res, 7, type(7), Json::object());
    project::start_entries(visual, res, 41, type(7), Json::object());
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(ui::visual_type_list(uitest::visual_sources(), c.lang)[3].text, c.moon_entry);
        const auto moon = ui::resource_panel(type(7), *res.find(7), NAMES, 2.5, c.lang);
        EXPECT_EQ(moon.effective_header, c.effective);
        EXPECT_EQ(moon.prevalence_header, c.moon_prevalence);
        const auto planet = ui::resource_panel(type(7), *res.find(7), NAMES, std::nullopt, c.lang);
        EXPECT_EQ(planet.prevalence_header, c.prevalence);
        // 41 already is a moon, so the copy is refused; the title of that refusal is the text
        // under test.
        EXPECT_EQ(project::copy_to_moon(visual, 41, uitest::visual_sources(), c.lang).title, c.already_moon_title);
    }
}
