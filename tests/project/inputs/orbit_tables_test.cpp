/*
 * Checks how the orbit tables get from loaded types to editable rows and back to overrides. Rows
 * are built from the source types, stored overrides and preview values. Their input variables are
 * then entered into one map by type id, and the overrides are collected from that map. The
 * remaining tests cover preview texts taken from a real build and the removal of stored table
 * families from a configuration. One constant set of types feeds most of the tests, so a change to
 * its factors or empty fields shifts expected values in several of them.
 */
#include "project/inputs/orbit_tables.h"

#include "project/inputs/entry_number.h"
#include "project/inputs/tables.h"
#include "tests/project/inputs/source_types.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;
using test::children;
using test::field;
using uitest::bare;

namespace {

// Child 3 is listed by a star (twice: the later factor counts), a planet and a type of
// another category; the star's entry for 9 has no readable factor and one entry no id.
const inputs::SourceTypes TYPES = uitest::types_of({
    bare("4", "Sun", "Star",
         field("EnergyOutputMinimum", "1.5") + field("DiameterMinimum", "100") +
             children({{"3", "0.1"}, {"5", "0.2"}, {"3", "0.3"}, {"9", "viel"}, {"x", "0.5"}})),
    test::body("5", "Ice", "Planet", "0,2", "0.6", "40", "", children({{"3", "0.1"}})),
    test::body("3", "Rock", "Planet", "0.1", "0.4", "100", "200", children({{"5", "0.35"}})),
    bare("9", "Belt", "Asteroid"),
    bare("7", "Nebula", "Nebula", children({{"3", "0.05"}})),
    bare("1", "Dim", "Star"),
    test::field("OrbTypeId", "8") + field("Category", "Planet"),
});

// Keeps the order of the rows, so comparing the result checks sorting as well as selection.
std::vector<Id> ids_of(const std::vector<inputs::OrbitTableRow>& rows) {
    std::vector<Id> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    return ids;
}

// The four positions are orbit minimum, orbit maximum, diameter minimum and diameter maximum, the
// same order an OrbitOverride is compared in below.
std::array<std::string, 4> texts_of(const inputs::OrbitRowVars& vars) {
    return {vars[0]->get(), vars[1]->get(), vars[2]->get(), vars[3]->get()};
}

// Makes new variables on each call, so rows built from equal texts share no state.
inputs::OrbitRowVars row_vars(const std::array<std::string, 4>& texts) {
    return {inputs::make_number_var(texts[0]), inputs::make_number_var(texts[1]), inputs::make_number_var(texts[2]),
            inputs::make_number_var(texts[3])};
}

}  // namespace

// A stored number wins over the source text, and a field with neither stays empty. Stored id 99
// matches no type and must yield no row.
TEST(orbit_tables, rows_show_stored_values_source_texts_spawn_means_and_preview) {
    const Json stored = Json::parse(R"({"5": {"min": 0.5, "dmax": 12}, "3": {"min": "x"}, "99": {"min": 1}})");
    const inputs::PreviewValues preview = {
        {3, {{"min", "0.01"}, {"max", "0.4"}, {"dmin", "100"}, {"dmax", "200"}, {"name", "Rock"}}},
        {5, {{"min", "0.2"}, {"name", "Ice"}}},
    };
    // The types are declared as 5, 3, 9, 8 among others, but rows come out by ascending id. The
    // asteroid belongs to this table, while the nebula does not, although its child entry still
    // counts towards spawn factors.
    const auto planets = inputs::orbit_table_rows(TYPES, inputs::PLANET_TABLE, false, stored, preview, "de");
    ASSERT_EQ(ids_of(planets), (std::vector<Id>{3, 5, 8, 9}));

    struct Want {
        std::string name;
        std::array<std::string, 4> fields;
        std::string spawn_factor;
        std::string preview;
    };
    // Rock's mean is (0.3 + 0.1 + 0.05) / 3 = 0.15: the star's second entry, the planet Ice and
    // the nebula. Ice's is (0.2 + 0.35) / 2 = 0.275.
    const Want want[] = {
        // A stored value that is no number leaves the source text.
        {"Rock", {"0.1", "0.4", "100", "200"}, "0.1500 (n=3)", "→ 0.01-0.4 / 100-200"},
        // Each stored key on its own; an empty source element stays empty.
        {"Ice", {"0.5", "0.6", "40", "12.0"}, "0.2750 (n=2)", "→ 0.2-? / ?-?"},
        {"(ohne Namen)", {"", "", "", ""}, "–", "(Vorschau aktualisieren klicken)"},
        // Listed only with a factor that does not read.
        {"Belt", {"", "", "", ""}, "–", "(Vorschau aktualisieren klicken)"},
    };
    for (std::size_t i = 0; i < planets.size(); ++i) {
        SCOPED_TRACE(planets[i].id);
        EXPECT_EQ(planets[i].name, want[i].name);
        EXPECT_EQ(texts_of(planets[i].vars), want[i].fields);
        EXPECT_EQ(planets[i].spawn_factor, want[i].spawn_factor);
        EXPECT_EQ(planets[i].preview, want[i].preview);
        // The energy text is filled just when the table is asked for with the flag set, as for the
        // stars below.
        EXPECT_EQ(planets[i].energy, "");
    }

    const auto stars = inputs::orbit_table_rows(TYPES, inputs::STAR_TABLE, true, Json::object(), {}, "en");
    ASSERT_EQ(ids_of(stars), (std::vector<Id>{1, 4}));
    // A missing bound shows as a question mark on its own side, so Sun, with a minimum alone,
    // reads "1.5-?".
    EXPECT_EQ(stars[0].energy, "?-?");
    EXPECT_EQ(stars[1].energy, "1.5-?");
    EXPECT_EQ(stars[1].preview, "(click Refresh preview)");
    EXPECT_EQ(texts_of(stars[1].vars), (std::array<std::string, 4>{"", "", "100", ""}));
}

TEST(orbit_tables, table_rows_show_the_spawn_factors_of_the_set_taken_last) {
    inputs::Tables tables;
    // Rock has the lowest id in both sets, so the front row is Rock's.
    const auto spawn_of_rock = [&] {
        const auto rows = inputs::table_rows(tables, inputs::PLANET_TABLE, false, Json::object(), "de");
        return rows.front().spawn_factor;
    };
    tables.take_types(std::make_shared<const inputs::SourceTypes>(TYPES));
    EXPECT_EQ(spawn_of_rock(), "0.1500 (n=3)");
    // Another set in which one star lists Rock: its factors, not the first set's.
    const auto other = std::make_shared<const inputs::SourceTypes>(uitest::types_of({
        bare("4", "Sun", "Star", children({{"3", "0.5"}})),
        test::body("3", "Rock", "Planet", "0.1", "0.4", "100", "200", ""),
    }));
    tables.take_types(other);
    EXPECT_EQ(spawn_of_rock(), "0.5000 (n=1)");
    // Taking the same pointer a second time must leave the factors as they were.
    tables.take_types(other);
    EXPECT_EQ(spawn_of_rock(), "0.5000 (n=1)");
}

TEST(orbit_tables, collect_overrides_takes_rows_whose_four_fields_read) {
    struct Case {
        std::string text;
        std::optional<double> want;
    };
    // The entry rule, not the factor rule: empty and "auto" do not read.
    const Case cases[] = {
        {"0,5", 0.5},   {" 1 ", 1.0},    {"-2.5e-3", -0.0025}, {"1.", 1.0},  {".5", 0.5},
        {"", {}},       {"auto", {}},    {"1,000.5", {}},      {"0.5x", {}}, {"inf", {}},
        {"nan", {}},    {"1e400", {}},   {"1e-400", 0.0},
    };
    // Each text is read directly and then as the orbit maximum of a row, so both paths must agree
    // on what counts as a number. A comma is a decimal sign, which is why "1,000.5" fails.
    // Overflow as in "1e400" does not read, but underflow as in "1e-400" gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(inputs::read_entry_number(c.text), c.want);
        inputs::OverrideVars vars;
        // Row 6 is always readable and shows that a bad neighbour does not affect it. It goes in
        // before row 2 so that the position check below can tell insertion order from id order.
        vars.insert_or_assign(6, row_vars({"0.1", "0.2", "10", "20"}));
        vars.insert_or_assign(2, row_vars({"0.3", c.text, "30", "40"}));
        const auto collected = inputs::collect_overrides(vars);
        if (c.want) {
            ASSERT_EQ(collected.size(), 2u);
            EXPECT_EQ((collected.begin() + 1)->first, 2);
            EXPECT_EQ((*collected.find(2))[1], *c.want);
        } else {
            // One unreadable field drops the whole row, not just that field.
            EXPECT_EQ(collected.size(), 1u);
            EXPECT_FALSE(collected.contains(2));
        }
        EXPECT_EQ(*collected.find(6), (engine::OrbitOverride{0.1, 0.2, 10.0, 20.0}));
    }
}

TEST(orbit_tables, a_rendered_table_replaces_its_rows_in_place_and_collects_source_values) {
    inputs::OverrideVars vars;
    inputs::enter_row_vars(vars, inputs::orbit_table_rows(TYPES, inputs::STAR_TABLE, true, Json::object(), {}, "de"));
    const auto planets = inputs::orbit_table_rows(TYPES, inputs::PLANET_TABLE, false, Json::object(), {}, "de");
    inputs::enter_row_vars(vars, planets);
    // The text is set through the rendered row after it was entered in the map. The collected 0.25
    // further down shows that both hold the same variable.
    planets[0].vars[0]->set("0,25");

    // Rendering the stars again keeps their place before the planets and drops old variables.
    const inputs::NumberVarPtr old_star_field = vars.find(4)->at(2);
    inputs::enter_row_vars(vars, inputs::orbit_table_rows(TYPES, inputs::STAR_TABLE, true, Json::object(), {}, "de"));
    EXPECT_NE(vars.find(4)->at(2), old_star_field);
    std::vector<Id> order;
    for (const auto& [id, row] : vars) order.push_back(id);
    EXPECT_EQ(order, (std::vector<Id>{1, 4, 3, 5, 8, 9}));

    // Only Rock has four readable fields; Ice's "0,2" reads, its empty DMax does not.
    const auto collected = inputs::collect_overrides(vars);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(*collected.find(3), (engine::OrbitOverride{0.25, 0.4, 100.0, 200.0}));
}

TEST(orbit_tables, preview_values_cover_every_built_type_with_its_texts) {
    test::TempDir tmp;
    tmp.write("OrbTypes.xml", test::orb_file({
                                  test::body("3", "Rock", "Planet", "0.1", "0.4", "100", "200",
                                             children({{"3", "0.5"}})),
                                  bare("5", "Odd", "Nebula"),
                              }));
    // Rock lists itself as a child, so the build adds a moon made from it. With the planet and the
    // nebula that makes three types.
    const engine::Element root = engine::build_mod(tmp.path(), test::default_params(), [](std::string_view) {});
    const inputs::PreviewValues preview = inputs::preview_values_from(root);

    ASSERT_EQ(preview.size(), 3u);
    // The texts are the built values, not the source ones: the orbits 0.1 and 0.4 come out
    // multiplied by 2.5, the diameters unchanged.
    EXPECT_EQ(preview.at(3), (std::map<std::string, std::string>{
                                 {"min", "0.25"}, {"max", "1"}, {"dmin", "100"}, {"dmax", "200"}, {"name", "Rock"}}));
    EXPECT_EQ(preview.at(5), (std::map<std::string, std::string>{{"name", "Odd"}}));
    // The added moon has the highest id, so it is taken from the end instead of by a fixed number.
    // Its orbits are 10 times Rock's source values and its diameters 0.4 times.
    const auto& moon = preview.rbegin()->second;
    EXPECT_EQ(moon.at("name"), "Rock(P)");
    EXPECT_EQ(inputs::preview_after_text(moon), "→ 1-4 / 40-80");
    // A built type without orbit fields shows question marks. The hint to refresh is for ids the
    // preview does not hold.
    EXPECT_EQ(inputs::preview_text(preview, 5, "de"), "→ ?-? / ?-?");
}

TEST(orbit_tables, restore_forgets_orbit_and_child_families_only) {
    Json cfg = Json::parse(R"({"language": "en", "orbit_overrides": {}, "child_overrides": {"4": []}, "star_min": "0"})");
    inputs::remove_table_overrides(cfg);
    EXPECT_EQ(cfg, Json::parse(R"({"language": "en", "star_min": "0"})"));
}
