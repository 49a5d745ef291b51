#include "project/project_document.h"

#include "project/inputs/orbit_tables.h"
#include "settings/config_values.h"
#include "tests/project/inputs/source_types.h"
#include "project/star_distribution.h"
#include "engine/error.h"

#include <gtest/gtest.h>

using engine::Id;
using settings::Json;
using test::children;
using uitest::bare;

namespace {

std::string orbit(const std::string& min, const std::string& max, const std::string& dmin) {
    return test::field("OrbitalDistanceFromSunRatioMinimum", min) +
           test::field("OrbitalDistanceFromSunRatioMaximum", max) + test::field("DiameterMinimum", dmin) +
           test::field("DiameterMaximum", dmin);
}

// Two stars, two planets (3 lists 4) and an asteroid.
const inputs::SourceTypes TYPES = uitest::types_of({
    bare("1", "Sun", "Star", orbit("0", "0", "500")),
    bare("2", "Dwarf", "Star", orbit("0", "0", "100")),
    bare("3", "Rock", "Planet", orbit("0.1", "0.4", "250") + children({{"4", "0.2"}})),
    bare("4", "Ice", "Planet", orbit("0.2", "0.3", "50")),
    bare("6", "Belt", "Asteroid", orbit("0.6", "0.7", "1")),
});

// A document as the window holds it after "Werte laden".
class ProjectDocumentTest : public ::testing::Test {
protected:
    ProjectDocumentTest() : doc(Json::parse(R"({"orbit_overrides": {"4": {"min": 0.25, "max": 0.3, "dmin": 50.0,
                                                  "dmax": 50.0}}, "child_overrides": {"3": [4, 6]}})")) {
        doc.open_star_fields();
        doc.session().star_criterion_var->set("diameter");
        doc.session().star_min_var->set("0.0");
        doc.session().star_max_var->set("1.0");
        doc.take_types(TYPES);
        load();
        doc.record();
        // A load changes no value the user typed: the window takes it as saved.
        doc.mark_saved();
    }

    // What "Werte laden" and a re-render after a language switch draw.
    void load() { doc.fill_tables(); }

    // Undo or redo as the window does: rows that were replaced come back first.
    void show(const std::optional<project::DocumentSnapshot>& s) {
        ASSERT_TRUE(s);
        if (!doc.same_layout(*s) && !s->rows.empty()) {
            doc.set_config(s->cfg);
            load();
        }
        doc.restore(*s);
    }

    std::string row(Id id, std::size_t field) const { return (*doc.tables().override_vars.find(id))[field]->get(); }
    // The grid that holds a parent's child, and the cell's place in it.
    std::pair<inputs::ChildGrid*, std::size_t> cell_at(Id parent, Id child) const {
        for (const auto& grid : doc.tables().grids)
            if (const auto at = grid ? grid->find(parent, child) : std::nullopt) return {grid.get(), *at};
        throw std::out_of_range("no cell");
    }
    std::string factor(Id parent, Id child) const {
        const auto [grid, at] = cell_at(parent, child);
        return grid->cell(at).factor;
    }
    bool ticked(Id parent, Id child) const {
        const auto [grid, at] = cell_at(parent, child);
        return grid->cell(at).ticked;
    }
    // As the grid's view sets a cell.
    void set_tick(Id parent, Id child, bool value) const {
        const auto [grid, at] = cell_at(parent, child);
        grid->set_tick(at, value);
    }
    void set_factor(Id parent, Id child, std::string text) const {
        const auto [grid, at] = cell_at(parent, child);
        grid->set_factor(at, std::move(text));
    }
    inputs::TextVar& field(const std::string& key) const { return **doc.session().fields.find(key); }

    project::ProjectDocument doc;
};

}  // namespace

TEST_F(ProjectDocumentTest, each_edit_is_a_step_that_undo_and_redo_walk) {
    EXPECT_FALSE(doc.can_redo());
    (*doc.tables().override_vars.find(3))[0]->set("0.15");
    doc.record();
    set_tick(3, 6, false);
    doc.record();
    field("max_id").set("200");
    doc.record();
    doc.session().folder_var->set("/games/dw2");
    doc.record();

    show(doc.undo());
    EXPECT_EQ(doc.session().folder_var->get(), "");
    show(doc.undo());
    EXPECT_EQ(field("max_id").get(), "255");
    show(doc.undo());
    EXPECT_TRUE(ticked(3, 6));
    show(doc.undo());
    EXPECT_EQ(row(3, 0), "0.1");
    show(doc.undo());  // the load
    EXPECT_FALSE(doc.can_undo());
    EXPECT_FALSE(doc.undo());

    show(doc.redo());  // the load
    show(doc.redo());
    EXPECT_EQ(row(3, 0), "0.15");
    // A new edit after an undo ends what could be redone.
    field("max_id").set("100");
    EXPECT_FALSE(doc.redo());
    EXPECT_FALSE(doc.can_redo());
}

TEST_F(ProjectDocumentTest, typing_in_one_field_is_one_step_and_a_change_not_recorded_is_undone_first) {
    for (const char* text : {"0", "0.", "0.0", "0.05"}) {
        set_factor(3, 4, text);
        doc.record("grid 3/4");
    }
    (*doc.tables().override_vars.find(4))[1]->set("0.5");
    doc.record("row 4");
    (*doc.tables().override_vars.find(4))[1]->set("0.55");
    doc.record("row 4");
    doc.seal();
    (*doc.tables().override_vars.find(4))[1]->set("0.6");
    doc.record("row 4");  // sealed: a step of its own

    project::DocumentChange seen;
    doc.on_change([&](const project::DocumentChange& change) { seen = change; });
    show(doc.undo());
    EXPECT_EQ(row(4, 1), "0.55");
    show(doc.undo());
    EXPECT_EQ(row(4, 1), "0.3");
    EXPECT_TRUE(seen.rows && !seen.cells && !seen.fields && !seen.visual);
    show(doc.undo());
    EXPECT_EQ(factor(3, 4), "0.2000");
    EXPECT_TRUE(seen.cells && !seen.rows);

    field("moon_orbit_factor").set("12");  // typed, not recorded yet
    show(doc.undo());
    EXPECT_EQ(field("moon_orbit_factor").get(), "10.0");
}

TEST_F(ProjectDocumentTest, a_bulk_action_is_one_step) {
    struct Case {
        std::string name;
        std::function<void(project::ProjectDocument&)> action;
    };
    const Case CASES[] = {
        {"distribution",
         [](project::ProjectDocument& d) {
             d.session().star_min_var->set("0.2");
             d.session().star_max_var->set("0.8");
             d.distribute();
         }},
        {"restore",
         [this](project::ProjectDocument& d) {
             d.restore_defaults();
             load();
         }},
        {"profile load",
         [this](project::ProjectDocument& d) {
             d.apply_profile(Json::parse(R"({"source_folder": "/p", "factors": {"max_id": "99"}, "star_min": "0,3",
                                             "orbit_overrides": {"1": {"min": 1.0, "max": 2.0, "dmin": 3.0,
                                             "dmax": 4.0}}, "child_factors": {"3": {"4": 0.5}}})"));
             load();
         }},
        {"reload", [this](project::ProjectDocument&) { load(); }},
        {"language switch's reload", [this](project::ProjectDocument& d) {
             d.compose_config();
             d.clear_tables();
             load();
         }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        (*doc.tables().override_vars.find(4))[0]->set("0.21");  // typed since the last save
        field("max_id").set("250");
        doc.record();
        const project::DocumentSnapshot before = doc.snapshot();

        c.action(doc);
        doc.record();
        show(doc.undo());
        EXPECT_EQ(doc.snapshot(), before);
        EXPECT_EQ(row(4, 0), "0.21");
        show(doc.redo());
        show(doc.undo());
        EXPECT_EQ(doc.snapshot(), before);
    }
}

// Between operations a step is made from the values the watch saw set; every state it
// keeps must be the document as a whole look at it finds it.
TEST_F(ProjectDocumentTest, steps_made_from_what_was_typed_are_the_whole_document_in_both_directions) {
    inputs::TextVarPtr replaced = (*doc.tables().override_vars.find(1))[0];
    const std::function<void()> ACTIONS[] = {
        [&] { (*doc.tables().override_vars.find(3))[0]->set("0.12"); },
        [&] {  // two fields of one row and a box in one step
            (*doc.tables().override_vars.find(3))[2]->set("260");
            (*doc.tables().override_vars.find(3))[3]->set("270");
            set_tick(3, 4, false);
        },
        [&] { set_factor(3, 4, "0.7"); },
        [&] {  // a box set back to what its candidate shows by itself
            const auto [grid, at] = cell_at(3, 4);
            set_factor(3, 4, grid->default_cell(at).factor);
            set_tick(3, 4, grid->default_cell(at).ticked);
        },
        [&] {  // a grid made anew: a box of the one it replaced is no step
            const inputs::ChildGridPtr replaced_grid = doc.tables().grids[1];
            doc.make_grid(false);
            replaced_grid->set_tick(0, !replaced_grid->cell(0).ticked);
            set_factor(4, 3, "0.9");
        },
        [&] { field("max_id").set("120"); },
        [&] {  // an operation that keeps every input and sets values of its own
            doc.session().star_max_var->set("0.5");
            doc.distribute();
        },
        [&] { (*doc.tables().override_vars.find(2))[1]->set("0.01"); },
        [&] {  // fresh rows: a value typed into one the document let go of is no step
            load();
            (*doc.tables().override_vars.find(4))[0]->set("0.22");
            replaced->set("9");
        },
        [&] { (*doc.tables().override_vars.find(4))[1]->set("0.33"); },
        [&] { doc.add_visual_resource(3, "7 - Iron", {{"7", "Iron"}}); },
        [&] { (*doc.visual()._visual_res_vars.find(3)->resources.find("7"))->set("0.4"); },
        [&] {  // the configuration changes with a value
            doc.compose_config();
            field("max_id").set("130");
        },
    };
    const auto expect_state = [&](const project::DocumentSnapshot& want) {
        const project::DocumentSnapshot now = doc.snapshot();
        EXPECT_EQ(now.cfg, want.cfg);
        EXPECT_EQ(now.fields, want.fields);
        EXPECT_EQ(now.rows, want.rows);
        EXPECT_EQ(now.cells, want.cells);
        EXPECT_EQ(now.visual, want.visual);
    };
    // A type the editor shows keeps its inputs through undo; a row added to it does not.
    doc.show_visual(3, *TYPES.find(3));
    doc.record();
    std::vector<project::DocumentSnapshot> states = {doc.snapshot()};
    const std::size_t steps_before = doc.history().undo_steps();
    for (const auto& action : ACTIONS) {
        action();
        doc.record();
        states.push_back(doc.snapshot());
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        SCOPED_TRACE(k);
        show(doc.undo());
        expect_state(states[k - 1]);
    }
    EXPECT_EQ(doc.history().undo_steps(), steps_before);
    for (std::size_t k = 1; k < states.size(); ++k) {
        SCOPED_TRACE(k);
        show(doc.redo());
        expect_state(states[k]);
    }
    // Typing after the walk is still seen.
    (*doc.tables().override_vars.find(3))[1]->set("0.45");
    doc.record();
    show(doc.undo());
    expect_state(states.back());
}

TEST_F(ProjectDocumentTest, a_language_switch_that_emptied_the_tables_is_undone_by_drawing_them_again) {
    (*doc.tables().override_vars.find(3))[2]->set("260");
    doc.record();
    doc.compose_config();
    doc.clear_tables();
    doc.record();
    const auto s = doc.undo();
    ASSERT_TRUE(s);
    EXPECT_FALSE(doc.same_layout(*s));
    show(s);
    EXPECT_EQ(row(3, 2), "260");
    EXPECT_TRUE(ticked(3, 6));
}

TEST_F(ProjectDocumentTest, visual_inputs_are_steps_too) {
    doc.show_visual(3, *TYPES.find(3));
    doc.show_visual(4, *TYPES.find(4));
    doc.record();
    // The fixture's planets have no visual tags; a resource added to one is an input.
    ASSERT_NE(doc.visual()._visual_res_vars.find(3), nullptr);
    ASSERT_TRUE(doc.add_visual_resource(3, "7 - Iron", {{"7", "Iron"}}));
    doc.record();
    const project::ResourceEntry& entry = *doc.visual()._visual_res_vars.find(3);
    const std::string start = (*entry.resources.find("7"))->get();
    (*entry.resources.find("7"))->set("0.5");
    doc.record("prevalence");
    show(doc.undo());
    EXPECT_EQ((*entry.resources.find("7"))->get(), start);
    // The row added is taken away by undo and comes back, with its value, by redo.
    project::DocumentChange seen;
    doc.on_change([&](const project::DocumentChange& change) { seen = change; });
    (*entry.resources.find("7"))->set("0.5");
    doc.record("prevalence");
    show(doc.undo());
    show(doc.undo());
    EXPECT_FALSE(doc.visual()._visual_res_vars.find(3)->resources.contains("7"));
    EXPECT_TRUE(seen.resources);
    show(doc.redo());
    show(doc.redo());
    ASSERT_TRUE(doc.visual()._visual_res_vars.find(3)->resources.contains("7"));
    EXPECT_EQ((*doc.visual()._visual_res_vars.find(3)->resources.find("7"))->get(), "0.5");
}

TEST_F(ProjectDocumentTest, saved_forms_and_the_mark_of_unsaved_changes) {
    EXPECT_FALSE(doc.modified());
    // Untouched, the tables and grids store what the configuration holds, every row collected.
    Json saved = doc.compose_saved();
    EXPECT_EQ(saved["child_overrides"], Json::parse(R"({"3": [4, 6]})"));
    EXPECT_FALSE(saved.contains("child_factors"));
    EXPECT_EQ(saved["orbit_overrides"].size(), 5u);

    field("max_id").set("200");
    set_factor(3, 6, "0,02");
    doc.record();
    EXPECT_TRUE(doc.modified());
    saved = doc.compose_saved();
    EXPECT_EQ(saved["factors"]["max_id"], "200");
    EXPECT_EQ(saved["child_factors"], Json::parse(R"({"3": {"6": 0.02}})"));
    // The auto-save: the configuration becomes what it composes, and nothing is a step.
    doc.set_config(saved);
    doc.mark_saved();
    EXPECT_FALSE(doc.modified());
    field("max_id").set("255");
    doc.record();
    field("max_id").set("200");
    doc.record();
    EXPECT_FALSE(doc.modified());

    const Json profile = doc.compose_profile_object();
    EXPECT_EQ(profile["child_factors"], saved["child_factors"]);
    EXPECT_FALSE(profile.contains("visual_overrides"));

    // The grids keep ticks and typed factors across a new order.
    const auto kept = doc.grid_edits();
    doc.open_planet_fields();
    doc.session().planet_sort_var->set("factor");
    doc.make_grid(false);
    EXPECT_NE(factor(3, 6), "0,02");
    doc.restore_grid_edits(kept);
    EXPECT_EQ(factor(3, 6), "0,02");
}

TEST_F(ProjectDocumentTest, a_build_is_planned_from_the_fields_or_stopped_by_the_first_fault) {
    using Kind = project::PlanProblem::Kind;
    const test::TempDir tmp;
    auto problem = [&]() -> std::optional<Kind> {
        const auto plan = doc.plan_build();
        if (const auto* p = std::get_if<project::PlanProblem>(&plan)) return p->kind;
        return std::nullopt;
    };
    EXPECT_EQ(problem(), Kind::folder);
    doc.session().folder_var->set("  " + tmp.path().string() + " ");
    doc.session().output_var->set(" out.xml ");
    field("max_id").set("zwei");
    EXPECT_EQ(problem(), Kind::factor);
    EXPECT_EQ(std::get<project::PlanProblem>(doc.plan_build()).factor, 5u);
    field("max_id").set("300");
    EXPECT_EQ(std::get<project::PlanProblem>(doc.plan_build()).fault_key, "factor_max_id");
    field("max_id").set("255");
    field("planet_diameter_factor").set("-1,5");
    EXPECT_EQ(std::get<project::PlanProblem>(doc.plan_build()).fault_key, "factor_negative_size");
    field("planet_diameter_factor").set("1.0");
    (*doc.tables().override_vars.find(3))[1]->set("0,4x");
    EXPECT_EQ(problem(), Kind::entries);
    (*doc.tables().override_vars.find(3))[1]->set("0,45");

    const auto plan = std::get<project::BuildPlan>(doc.plan_build());
    EXPECT_EQ(plan.folder, tmp.path().string());
    EXPECT_EQ(plan.params.output_path, "out.xml");
    EXPECT_EQ(plan.params.max_id, 255.0);

    // The preview takes the editors only; a generate run the stored visual family too.
    Json cfg = doc.session().cfg;
    cfg["visual_overrides"] = Json::parse(R"({"4": {"CloudDensity": 0.5}})");
    doc.set_config(cfg);
    EXPECT_EQ(*doc.preview_families().orbit_overrides.find(3), (engine::OrbitOverride{0.1, 0.45, 250.0, 250.0}));
    EXPECT_TRUE(doc.preview_families().visual_overrides.empty());
    EXPECT_TRUE(doc.generate_families().visual_overrides.contains(4));

    EXPECT_EQ(doc.type_label(3), "3 Rock");
    EXPECT_EQ(doc.type_label(99), "99 (?)");
    EXPECT_EQ(doc.table_tab_of(1), "tab_stars");
    EXPECT_EQ(doc.table_tab_of(6), "tab_planets");
}

// Entries typed wrong are named, tables first, and can each take back the last text of
// theirs that read: a table field, a grid factor typed over and one never typed before.
TEST_F(ProjectDocumentTest, entries_typed_wrong_are_named_and_take_back_their_last_number) {
    const std::string shown = factor(1, 3);
    (*doc.tables().override_vars.find(3))[1]->set("0,45");
    (*doc.tables().override_vars.find(3))[1]->set("0,4x");
    set_factor(3, 4, "0.3");
    set_factor(3, 4, "");
    set_factor(1, 3, "?");
    doc.record();
    std::vector<std::string> named;
    for (const auto& w : doc.tables().wrong_entries())
        named.push_back(std::to_string(w.id) + (w.child ? "/" + std::to_string(*w.child) : "#" + std::to_string(w.field)) +
                        " '" + w.text + "'");
    EXPECT_EQ(named, (std::vector<std::string>{"3#1 '0,4x'", "1/3 '?'", "3/4 ''"}));

    doc.restore_last_numbers();
    doc.record();
    EXPECT_TRUE(doc.tables().wrong_entries().empty());
    EXPECT_EQ(row(3, 1), "0,45");
    EXPECT_EQ(factor(3, 4), "0.3");
    EXPECT_EQ(factor(1, 3), shown);
    // One step, which undo takes back.
    show(doc.undo());
    EXPECT_EQ(factor(3, 4), "");
    EXPECT_EQ(factor(1, 3), "?");
}

TEST_F(ProjectDocumentTest, distribute_and_restore_change_the_rows_and_the_stored_values) {
    doc.session().star_min_var->set("0.5");
    EXPECT_EQ(doc.distribute(), (std::vector<Id>{2, 1}));  // the larger star gets the outer range
    EXPECT_EQ(row(1, 0), "0.75");
    EXPECT_EQ(doc.session().cfg["orbit_overrides"]["2"]["max"], 0.75);
    doc.session().star_max_var->set("viel");
    EXPECT_THROW(doc.distribute(), engine::Error);

    doc.restore_defaults();
    EXPECT_FALSE(doc.session().cfg.contains("orbit_overrides"));
    EXPECT_FALSE(doc.session().cfg.contains("child_overrides"));
}
