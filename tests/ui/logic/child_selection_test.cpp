#include "project/inputs/child_selection.h"

#include "settings/stored_families.h"
#include "tests/project/inputs/source_types.h"
#include "ui/logic/child_grid_layout.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;
using test::children;
using uitest::bare;

namespace {

// Every planet is a parent of the planet grid: 3, 5, 6, 8, 9. Parent 5 lists 9 twice
// (0.1, then 0.3) and 12, which no type defines; parent 3 lists 9 with 0.2 and 5 with
// 0.12345. Planet 6 is listed only by a star, asteroid 7 by nobody.
const inputs::SourceTypes TYPES = uitest::types_of({
    bare("5", "Ice", "Planet", children({{"9", "0.1"}, {"12", "0.4"}, {"9", "0.3"}})),
    bare("1", "Sun", "Star", children({{"6", "0.7"}, {"9", "0.5"}})),
    bare("3", "Rock", "Planet", children({{"9", "0.2"}, {"5", "0.12345"}})),
    bare("9", "Moon", "Planet"),
    bare("7", "Belt", "Asteroid"),
    bare("8", "Bare", "Planet"),
    bare("6", "Far", "Planet"),
});

std::vector<Id> candidate_ids(const ui::ChildGrid& grid) {
    std::vector<Id> ids;
    for (const auto& c : grid.candidates()) ids.push_back(c.id);
    return ids;
}

// Every cell of a parent as "label | factor | ticked".
std::vector<std::string> cells(const ui::ChildGrid& grid, std::size_t parent) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < grid.candidates().size(); ++i)
        out.push_back(ui::candidate_label(grid, parent, i) + " | " + grid.cell(parent, i).factor + " | " +
                      (grid.cell(parent, i).ticked ? "x" : "-"));
    return out;
}

// The planets' grid alone, as the document holds it.
ui::ChildGrids planets_only(ui::ChildGridPtr grid) { return {nullptr, std::move(grid)}; }

// Sets the tick or factor of a parent's child, as a view does.
void tick(const ui::ChildGrids& grids, Id parent, Id child, bool ticked) {
    for (const auto& grid : grids)
        if (const auto at = grid ? grid->find(parent, child) : std::nullopt) return grid->set_tick(*at, ticked);
    FAIL() << "no cell " << parent << "/" << child;
}
void type(const ui::ChildGrids& grids, Id parent, Id child, std::string factor) {
    for (const auto& grid : grids)
        if (const auto at = grid ? grid->find(parent, child) : std::nullopt) return grid->set_factor(*at, std::move(factor));
    FAIL() << "no cell " << parent << "/" << child;
}
const std::string& factor_of(const ui::ChildGrid& grid, Id parent, Id child) {
    return grid.cell(grid.find(parent, child).value()).factor;
}

// child id -> factor as text ("keep" for an absent factor), for comparing results.
std::map<Id, std::map<Id, std::string>> shown(const engine::ChildOverrides& family) {
    std::map<Id, std::map<Id, std::string>> out;
    for (const auto& [parent, factors] : family) {
        auto& row = out[parent];
        for (const auto& [child, f] : factors) row[child] = f ? engine::double_text(*f) : "keep";
    }
    return out;
}

}  // namespace

TEST(child_selection, grid_lists_candidates_marks_defaults_and_ticks) {
    const ui::ChildGridPtr made = ui::make_child_grid(TYPES, ui::PLANET_GRID, "id", Json::object(), Json::object());
    const ui::ChildGrid& grid = *made;

    EXPECT_EQ(candidate_ids(grid), (std::vector<Id>{3, 5, 6, 7, 8, 9, 12}));
    ASSERT_EQ(grid.parents().size(), 5u);
    EXPECT_EQ(grid.parents()[0].heading, "3  Rock");

    EXPECT_EQ(cells(grid, 0), (std::vector<std::string>{
                                  "  3 Rock | 0.0500 | -",
                                  "* 5 Ice | 0.1235 | x",
                                  "  6 Far | 0.0500 | -",  // a star's child has no average here
                                  "  7 Belt | 0.0500 | -",
                                  "  8 Bare | 0.0500 | -",
                                  "* 9 Moon | 0.2000 | x",
                                  "  12 Id 12 (?) | 0.4000 | -",  // the average of the grid's lists
                              }));
    EXPECT_EQ(cells(grid, 1), (std::vector<std::string>{
                                  "  3 Rock | 0.0500 | -",
                                  "  5 Ice | 0.1235 | -",
                                  "  6 Far | 0.0500 | -",
                                  "  7 Belt | 0.0500 | -",
                                  "  8 Bare | 0.0500 | -",
                                  "* 9 Moon | 0.3000 | x",  // the later of two entries
                                  "* 12 Id 12 (?) | 0.4000 | x",
                              }));
    // Every entry counts for the average, also a repeat: (0.1 + 0.3 + 0.2) / 3.
    EXPECT_DOUBLE_EQ(grid.candidates()[5].average, 0.2);
    EXPECT_EQ(grid.candidates()[2].average, 0.0);
}

TEST(child_selection, grid_sorts_by_descending_average_keeping_ties_in_candidate_order) {
    struct Case {
        std::string sort_by;
        std::vector<Id> want;
    };
    const Case cases[] = {
        // 0.4, 0.2, 0.12345, then the unlisted ones (0) in source order
        {"factor", {12, 9, 5, 3, 7, 8, 6}},
        {"id", {3, 5, 6, 7, 8, 9, 12}},
        {"", {3, 5, 6, 7, 8, 9, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort_by);
        EXPECT_EQ(candidate_ids(*ui::make_child_grid(TYPES, ui::PLANET_GRID, c.sort_by, Json::object(), Json::object())), c.want);
    }
    // The stars grid: the star's own children, then every other planet and asteroid.
    EXPECT_EQ(candidate_ids(*ui::make_child_grid(TYPES, ui::STAR_GRID, "factor", Json::object(), Json::object())),
              (std::vector<Id>{6, 9, 5, 3, 7, 8}));
}

TEST(child_selection, stored_choice_replaces_own_list_ticks) {
    // Parent 5 stored with nothing ticked, 8 with an extra child; bad entries are skipped.
    const Json stored = Json::parse(R"({"5": [], "8": [7, 99], "3": "nonsense", "03": [7]})");
    const ui::ChildGridPtr made = ui::make_child_grid(TYPES, ui::PLANET_GRID, "id", stored, Json::object());
    const ui::ChildGrid& grid = *made;
    auto ticked = [&](std::size_t parent) {
        std::vector<Id> ids;
        for (std::size_t i = 0; i < grid.candidates().size(); ++i)
            if (grid.cell(parent, i).ticked) ids.push_back(grid.candidates()[i].id);
        return ids;
    };
    EXPECT_EQ(ticked(0), (std::vector<Id>{5, 9}));
    EXPECT_EQ(ticked(1), (std::vector<Id>{}));
    EXPECT_EQ(ticked(3), (std::vector<Id>{7}));

    // Collected again, such a grid reports exactly the stored parents.
    const auto family = ui::collect_child_overrides(planets_only(made));
    EXPECT_EQ(settings::child_family_to_json(family).dump(), R"({"3":[5,9],"5":[],"8":[7]})");
}

TEST(child_selection, collect_reports_parents_whose_choice_differs_from_the_source) {
    struct Edit {
        Id parent, child;
        std::optional<bool> tick;
        std::optional<std::string> factor;
    };
    struct Case {
        std::string name;
        std::vector<Edit> edits;
        std::map<Id, std::map<Id, std::string>> want;
    };
    // Untouched, parent 3 is reported: its 0.12345 shows as 0.1235.
    const std::map<Id, std::string> rock = {{5, "0.1235"}, {9, "0.2"}};
    const Case cases[] = {
        {"untouched", {}, {{3, rock}}},
        {"comma factor", {{5, 9, {}, "0,25"}}, {{3, rock}, {5, {{9, "0.25"}, {12, "0.4"}}}}},
        {"factor within 1e-06", {{5, 9, {}, "0.3000004"}, {3, 5, {}, "0.12345"}}, {}},
        // A factor that does not read falls back to the own one, not to the shown average.
        {"bad own factor", {{5, 9, {}, "viel"}, {3, 5, {}, "0.12345"}}, {}},
        {"tick unlisted", {{8, 12, true, "x"}, {3, 5, {}, "0.12345"}}, {{8, {{12, "0.05"}}}}},
        {"tick and type", {{8, 7, true, " 0.5 "}, {3, 5, {}, "0.12345"}}, {{8, {{7, "0.5"}}}}},
        {"untick all", {{5, 9, false, {}}, {5, 12, false, {}}, {3, 5, {}, "0.12345"}}, {{5, {}}}},
        {"swap child", {{5, 12, false, {}}, {5, 7, true, {}}, {3, 5, {}, "0.12345"}}, {{5, {{7, "0.05"}, {9, "0.3"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::ChildGrids v =
            planets_only(ui::make_child_grid(TYPES, ui::PLANET_GRID, "id", Json::object(), Json::object()));
        for (const Edit& e : c.edits) {
            if (e.tick) tick(v, e.parent, e.child, *e.tick);
            if (e.factor) type(v, e.parent, e.child, *e.factor);
        }
        EXPECT_EQ(shown(ui::collect_child_overrides(v)), c.want);
    }
}

TEST(child_selection, typed_factors_are_those_that_differ_from_the_shown_ones_and_come_back_when_stored) {
    const ui::ChildGrids v =
        planets_only(ui::make_child_grid(TYPES, ui::PLANET_GRID, "id", Json::object(), Json::object()));
    // Untouched: parent 3 is reported with its shown 0.1235, which nobody typed.
    EXPECT_TRUE(ui::typed_child_factors(v).empty());

    auto edit = [&](Id parent, Id child, bool ticked, std::string factor) {
        tick(v, parent, child, ticked);
        type(v, parent, child, std::move(factor));
    };
    edit(5, 9, true, "0,25");     // own 0.3
    edit(8, 12, true, "0.4");     // newly ticked at its shown average
    edit(8, 9, true, "0.00425");  // newly ticked, typed
    edit(8, 7, true, "0.0500");   // newly ticked at the shown 0.05
    edit(3, 9, false, "0.7");     // typed, then unticked
    edit(8, 6, false, "0.9");     // typed and never ticked
    const engine::ChildOverrides collected = ui::collect_child_overrides(v);
    const engine::ChildOverrides typed = ui::typed_child_factors(v);
    EXPECT_EQ(shown(typed), (std::map<Id, std::map<Id, std::string>>{
                                {3, {{9, "0.7"}}}, {5, {{9, "0.25"}}}, {8, {{6, "0.9"}, {9, "0.00425"}}}}));

    // Rendered again from the stored forms (a restart), the grid shows and reports the
    // same; the unticked children show their typed factors and bring them when ticked.
    const ui::ChildGrids w = planets_only(ui::make_child_grid(TYPES, ui::PLANET_GRID, "factor",
                                                              settings::child_family_to_json(collected),
                                                              settings::child_factors_to_json(typed)));
    EXPECT_EQ(factor_of(*w[1], 5, 9), "0.2500");
    EXPECT_EQ(factor_of(*w[1], 8, 9), "0.00425");
    EXPECT_EQ(factor_of(*w[1], 8, 12), "0.4000");
    EXPECT_EQ(shown(ui::collect_child_overrides(w)), shown(collected));
    EXPECT_EQ(shown(ui::typed_child_factors(w)), shown(typed));
    tick(w, 3, 9, true);
    EXPECT_EQ(shown(ui::collect_child_overrides(w))[3][9], "0.7");

    // A factor typed wrong keeps what was stored for it; one stored for nothing is dropped.
    type(w, 8, 6, "0,9x");
    type(w, 5, 9, "");
    type(w, 8, 7, "x");
    EXPECT_EQ(shown(ui::typed_child_factors(w, typed)), shown(typed));
}

TEST(child_selection, a_source_factor_that_does_not_read_is_kept_by_the_build) {
    const auto types = uitest::types_of({
        bare("3", "Rock", "Planet", children({{"9", "viel"}, {"7", "0.5"}})),
        bare("9", "Moon", "Planet"),
        bare("7", "Belt", "Asteroid"),
    });
    const ui::ChildGrids v =
        planets_only(ui::make_child_grid(types, ui::PLANET_GRID, "id", Json::object(), Json::object()));
    EXPECT_EQ(cells(*v[1], 0), (std::vector<std::string>{"  3 Rock | 0.0500 | -", "* 7 Belt | 0.5000 | x",
                                                             "* 9 Moon | ? | x"}));

    EXPECT_TRUE(ui::collect_child_overrides(v).empty());
    tick(v, 3, 7, false);
    EXPECT_EQ(shown(ui::collect_child_overrides(v)),
              (std::map<Id, std::map<Id, std::string>>{{3, {{9, "keep"}}}}));
}

TEST(child_selection, stored_forms_of_the_auto_save_and_the_profile) {
    const ui::ChildGrids v = {ui::make_child_grid(TYPES, ui::STAR_GRID, "factor", Json::object(), Json::object()),
                              ui::make_child_grid(TYPES, ui::PLANET_GRID, "factor", Json::object(), Json::object())};
    tick(v, 1, 3, true);
    for (const Id child : {9, 12}) tick(v, 5, child, false);

    const auto collected = ui::collect_child_overrides(v);
    EXPECT_EQ(settings::child_family_to_json(collected).dump(), R"({"1":[3,6,9],"3":[5,9],"5":[]})");
    // The profile holds every parent with a ticked child, in the order the grids made them.
    EXPECT_EQ(settings::profile_child_family(ui::ticked_children(v)).dump(), R"({"1":[3,6,9],"3":[5,9]})");
}

TEST(child_selection, grid_rows_lay_out_parents_and_candidates_down_the_columns) {
    const ui::ChildGridPtr made = ui::make_child_grid(TYPES, ui::PLANET_GRID, "id", Json::object(), Json::object());
    const ui::ChildGrid& grid = *made;
    ASSERT_EQ(grid.candidates().size(), 7u);
    // Legend, then per parent: heading, header and the candidate rows.
    struct Want {
        std::size_t per_row, rows;
        std::vector<std::vector<long>> first_block;  // candidate per slot, row by row
    };
    const Want want[] = {
        {1, 1 + 5 * 9, {{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
        {2, 1 + 5 * 6, {{0, 4}, {1, 5}, {2, 6}, {3, -1}}},
        {3, 1 + 5 * 5, {{0, 3, 6}, {1, 4, -1}, {2, 5, -1}}},
        {9, 1 + 5 * 3, {{0, 1, 2, 3, 4, 5, 6, -1, -1}}},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(w.per_row);
        ASSERT_EQ(ui::grid_row_count(grid, w.per_row), w.rows);
        EXPECT_EQ(ui::grid_row(grid, 0, w.per_row).kind, ui::GridRowKind::legend);
        EXPECT_EQ(ui::grid_row(grid, 1, w.per_row).kind, ui::GridRowKind::heading);
        EXPECT_EQ(ui::grid_row(grid, 2, w.per_row).kind, ui::GridRowKind::header);
        for (std::size_t line = 0; line < w.first_block.size(); ++line) {
            const ui::GridRow r = ui::grid_row(grid, 3 + line, w.per_row);
            ASSERT_EQ(r.kind, ui::GridRowKind::candidates);
            std::vector<long> slots;
            for (std::size_t slot = 0; slot < w.per_row; ++slot)
                slots.push_back(ui::grid_candidate(grid, r, slot, w.per_row));
            EXPECT_EQ(slots, w.first_block[line]) << "line " << line;
        }
        // The last parent's heading starts its block.
        const ui::GridRow last = ui::grid_row(grid, 1 + 4 * (w.rows - 1) / 5, w.per_row);
        EXPECT_EQ(last.kind, ui::GridRowKind::heading);
        EXPECT_EQ(last.parent, 4u);
    }
    EXPECT_EQ(ui::grid_row_count(*ui::make_child_grid(uitest::types_of({}), ui::STAR_GRID, "id", Json::object(), Json::object())), 1u);
}
