/*
 * Checks how stars share out an orbital range and how the result reaches the table rows and the
 * configuration. The computing step sorts the stars by one criterion and gives each an equal,
 * adjoining slice. The applying step reads the typed limits, runs that computation, then writes
 * the slices to the stars' rows and stores them under `orbit_overrides`. The last test pins down
 * that a text which does not read stops it before either target changes.
 */
#include "project/star_distribution.h"

#include "engine/error.h"
#include "tests/project/inputs/source_types.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;
using test::field;
using uitest::bare;

namespace {

using Ranges = std::vector<std::tuple<Id, double, double>>;

// Flattens the result into tuples in its own order, so one comparison covers the sorting and both
// limits. The limits are compared exactly, which works for thirds because they come rounded to
// four decimals.
Ranges ranges_of(const project::StarDistribution& d) {
    Ranges out;
    for (const auto& [id, range] : d) out.emplace_back(id, range.first, range.second);
    return out;
}

// An empty argument leaves the field out of the type altogether, rather than adding a field with
// empty text.
std::string star(int id, const std::string& diameter, const std::string& energy = "") {
    std::string extra;
    if (!diameter.empty()) extra += field("DiameterMinimum", diameter);
    if (!energy.empty()) extra += field("EnergyOutputMinimum", energy);
    return bare(std::to_string(id), "Star " + std::to_string(id), "Star", extra);
}

// Stars in source order 20, 10, 30, 40 with a planet between them.
const inputs::SourceTypes FOUR_STARS = uitest::types_of({
    star(20, "300", "5"),
    star(10, "100", "9"),
    test::body("11", "Rock", "Planet", "0.1", "0.4", "10", "20"),
    star(30, "100", ""),
    star(40, "", "1"),
});

inputs::OrbitRowVars row_vars(const std::array<std::string, 4>& texts) {
    return {project::make_number_var(texts[0]), project::make_number_var(texts[1]), project::make_number_var(texts[2]),
            project::make_number_var(texts[3])};
}

}  // namespace

TEST(star_distribution, spreads_stars_evenly_over_the_range) {
    std::vector<std::string> eight;
    // Diameter equals id here, so the expected order is simply 1 to 8.
    for (int id = 1; id <= 8; ++id) eight.push_back(star(id, std::to_string(id)));
    const auto three = uitest::types_of({star(1, "1"), star(2, "2"), star(3, "3")});
    struct Case {
        std::string name;
        inputs::SourceTypes types;
        double min, max;
        Ranges want;
    };
    // Each slice is (max - min) / count wide. For three stars from 1.0 to 0.4 that is -0.2, giving
    // 1.0-0.8, 0.8-0.6 and 0.6-0.4.
    const Case cases[] = {
        {"three", three, 0.0, 1.0, {{1, 0.0, 0.3333}, {2, 0.3333, 0.6667}, {3, 0.6667, 1.0}}},
        {"eight",
         uitest::types_of(eight),
         0.0,
         1.0,
         {{1, 0.0, 0.125}, {2, 0.125, 0.25}, {3, 0.25, 0.375}, {4, 0.375, 0.5}, {5, 0.5, 0.625}, {6, 0.625, 0.75},
          {7, 0.75, 0.875}, {8, 0.875, 1.0}}},
        // A minimum above the maximum gives downward ranges.
        {"min above max", three, 1.0, 0.4, {{1, 1.0, 0.8}, {2, 0.8, 0.6}, {3, 0.6, 0.4}}},
        {"offset", three, 0.5, 2.0, {{1, 0.5, 1.0}, {2, 1.0, 1.5}, {3, 1.5, 2.0}}},
        {"no stars", uitest::types_of({test::body("11", "Rock", "Planet", "0.1", "0.4", "10", "20")}), 0.0, 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ranges_of(project::compute_star_distribution(c.types, "diameter", c.min, c.max)), c.want);
    }
}

TEST(star_distribution, sorts_stably_by_diameter_or_else_energy) {
    // Missing values count as 0; equal keys keep the source order.
    struct Case {
        std::string criterion;
        std::vector<Id> want;
    };
    // By diameter, 40 has none and counts as 0, 10 and 30 tie at 100 and stay in source order, and
    // 20 has 300. By energy, 30 counts as 0, followed by 1, 5 and 9.
    const Case cases[] = {
        {"diameter", {40, 10, 30, 20}},
        {"energy", {30, 40, 20, 10}},
        {"Diameter", {30, 40, 20, 10}},  // anything but "diameter" sorts by energy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        std::vector<Id> order;
        for (const auto& [id, range] : project::compute_star_distribution(FOUR_STARS, c.criterion, 0.0, 1.0))
            order.push_back(id);
        EXPECT_EQ(order, c.want);
    }
}

TEST(star_distribution, a_sort_value_that_does_not_read_names_the_star) {
    const auto types = uitest::types_of({star(1, "1"), star(2, "gross")});
    try {
        project::compute_star_distribution(types, "diameter", 0.0, 1.0);
        ADD_FAILURE() << "no error";
    } catch (const engine::Error& e) {
        // The message quotes the raw text and the line in the parsed source, so this expectation
        // also depends on how the test file is laid out.
        EXPECT_STREQ(e.what(), "Zeile 13, OrbTypeId 2: DiameterMinimum 'gross' ist keine Zahl.");
    }
    // The other criterion does not read the bad field.
    EXPECT_EQ(project::compute_star_distribution(types, "energy", 0.0, 1.0).size(), 2u);
}

// Four stars share 0.5 to 1, so each slice is 0.125 wide: 40 starts at 0.5, 10 at 0.625, 30 at
// 0.75 and 20 at 0.875. Star 40 uses up its slice although it has no row, and gets no stored
// entry.
TEST(star_distribution, apply_sets_star_rows_and_stored_entries) {
    inputs::OverrideVars vars;
    vars.insert_or_assign(10, row_vars({"0.0", "0.0", "1,5", " 2 "}));
    vars.insert_or_assign(11, row_vars({"0.1", "0.4", "10", "20"}));
    vars.insert_or_assign(20, row_vars({"0.0", "0.0", "300", "400"}));
    vars.insert_or_assign(30, row_vars({"0.0", "0.0", "100", "200"}));
    // Star 40 has no row; an earlier entry of star 20 keeps its place and other members.
    Json cfg = Json::parse(R"({"orbit_overrides": {"11": {"min": 0.1}, "20": {"dmax": 1.0, "note": 1}}})");

    // Star 30's row already holds its new range: it is not reported as changed.
    vars.find(30)->at(0)->set("0.75");
    vars.find(30)->at(1)->set("0.875");
    const std::vector<Id> changed = project::apply_star_auto_distribution(FOUR_STARS, "diameter", " 0,5 ", "1", vars, cfg);

    // Changed ids come in distribution order. Star 30 is missing here, yet its entry is still
    // stored below.
    EXPECT_EQ(changed, (std::vector<Id>{10, 20}));
    EXPECT_EQ(vars.find(10)->at(0)->get(), "0.625");
    EXPECT_EQ(vars.find(10)->at(1)->get(), "0.75");
    // The diameter text stays as typed in the row, while the stored entry gets the number read
    // from it: "1,5" becomes 1.5 and " 2 " becomes 2.0.
    EXPECT_EQ(vars.find(10)->at(2)->get(), "1,5");
    EXPECT_EQ(vars.find(30)->at(0)->get(), "0.75");
    EXPECT_EQ(vars.find(20)->at(1)->get(), "1.0");
    EXPECT_EQ(vars.find(11)->at(0)->get(), "0.1");
    // Comparing the dumped text makes the form of the numbers count too, so 2.0 must not turn into
    // 2.
    EXPECT_EQ(cfg.dump(), Json::parse(R"({"orbit_overrides": {
        "11": {"min": 0.1},
        "20": {"dmax": 400.0, "note": 1, "min": 0.875, "max": 1.0, "dmin": 300.0},
        "10": {"min": 0.625, "max": 0.75, "dmin": 1.5, "dmax": 2.0},
        "30": {"min": 0.75, "max": 0.875, "dmin": 100.0, "dmax": 200.0}}})").dump());

    // Without stars the family is only created.
    Json empty = Json::object();
    project::apply_star_auto_distribution(uitest::types_of({}), "diameter", "0", "1", {}, empty);
    EXPECT_EQ(empty, Json::parse(R"({"orbit_overrides": {}})"));
}

TEST(star_distribution, apply_changes_nothing_when_a_value_does_not_read) {
    struct Case {
        std::string min, max, dmax_of_30;
        std::string message;
    };
    // The first two cases fail on the typed limits, the third on a row's own diameter text.
    const Case cases[] = {
        {"0.0", "x", "200", "Stern-Verteilung: Max 'x' ist keine Zahl."},
        {"", "1", "200", "Stern-Verteilung: Min '' ist keine Zahl."},
        {"0.0", "1", "", "OrbTypeId 30: DMax '' ist keine Zahl."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        inputs::OverrideVars vars;
        vars.insert_or_assign(10, row_vars({"0.0", "0.0", "100", "200"}));
        vars.insert_or_assign(30, row_vars({"0.0", "0.0", "100", c.dmax_of_30}));
        Json cfg = Json::object();
        try {
            project::apply_star_auto_distribution(FOUR_STARS, "diameter", c.min, c.max, vars, cfg);
            ADD_FAILURE() << "no error";
        } catch (const engine::Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // In the third case star 10 comes before star 30 and its row reads well, yet it keeps
        // "0.0". The rows must therefore all be read before the first one is written.
        EXPECT_EQ(cfg, Json::object());
        EXPECT_EQ(vars.find(10)->at(0)->get(), "0.0");
    }
}
