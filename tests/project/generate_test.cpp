#include "project/generate.h"

#include "engine/error.h"
#include "engine/mod_folder.h"
#include "engine/mod_writer.h"
#include "engine/utf8_path.h"
#include "project/inputs/build_inputs.h"
#include "project/project_document.h"
#include "settings/config_values.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

using settings::Json;
namespace fs = std::filesystem;

namespace {

// Rock (3) lists Ice (4) as a moon.
fs::path source_folder(const test::TempDir& tmp) {
    fs::create_directories(tmp.path() / "src");
    tmp.write("src/OrbTypes.xml",
              test::orb_file({test::body("3", "Rock", "Planet", "0.1", "0.4", "250", "375", test::children({{"4", "0.5"}})),
                              test::body("4", "Ice", "Planet", "0.2", "0.3", "50", "80")}));
    return tmp.path() / "src";
}

std::optional<engine::ExportLock> lock_at_once(const fs::path& mods_folder) { return engine::ExportLock::take(mods_folder); }

}  // namespace

TEST(generate, families_from_a_configuration_fill_tables_only_for_stored_orbit_or_child_overrides) {
    test::TempDir tmp;
    const fs::path folder = source_folder(tmp);
    settings::ConfigValues values;
    values.visual_overrides = Json::parse(R"({"54": {}})");

    // Nothing stored for the tables: they stay empty, as in the window after a restart.
    engine::Overrides families = project::families_from_config(folder, values, {});
    EXPECT_TRUE(families.orbit_overrides.empty());
    EXPECT_TRUE(families.child_overrides.empty());
    EXPECT_TRUE(families.visual_overrides.contains(54));

    // A stored child choice fills both: every readable row, and the parent that differs.
    values.child_overrides = Json::parse(R"({"3": []})");
    families = project::families_from_config(folder, values, {});
    EXPECT_EQ(families.orbit_overrides.size(), 2u);
    EXPECT_EQ(*families.orbit_overrides.find(3), (engine::OrbitOverride{0.1, 0.4, 250.0, 375.0}));
    ASSERT_TRUE(families.child_overrides.contains(3));
    EXPECT_TRUE(families.child_overrides.find(3)->empty());
}

// The whole of a modder's session, with no window: the document loads, takes two edits
// and an undo, and what it generates and exports is what the command line makes of the
// configuration the document saves.
TEST(generate, load_edit_undo_generate_and_export_through_the_project_alone) {
    test::TempDir tmp;
    const fs::path folder = source_folder(tmp);
    const fs::path out = tmp.path() / "OrbTypes_mine.xml";
    fs::create_directories(tmp.path() / "mods");

    project::ProjectDocument doc(Json::object());
    doc.session().folder_var->set(engine::utf8_of(folder));
    doc.session().output_var->set(engine::utf8_of(out));
    doc.load_types(engine::utf8_of(folder));
    doc.fill_tables();
    doc.start_history();
    auto& rock_max = (*doc.tables().override_vars.find(3))[1];
    rock_max->set("0.5");
    doc.record();
    rock_max->set("0.9");
    doc.record();
    const auto back = doc.undo();
    ASSERT_TRUE(back);
    doc.restore(*back);
    ASSERT_EQ(rock_max->get(), "0.5");

    auto plan = doc.plan_build();
    ASSERT_TRUE(std::holds_alternative<project::BuildPlan>(plan));
    project::GenerateJob job{std::get<project::BuildPlan>(plan).folder, std::get<project::BuildPlan>(plan).params,
                             doc.generate_families()};
    EXPECT_EQ((*job.families.orbit_overrides.find(3))[1], 0.5);
    project::check_target(job);
    EXPECT_TRUE(project::value_problems(job).empty());
    engine::BuiltMod mod = project::build(job, {});
    const auto bytes = project::write(mod, out, lock_at_once);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(test::read_bytes(out), *bytes);

    // The command line, from the configuration the document saves, builds the same bytes.
    const settings::ConfigValues saved = settings::start_values(doc.compose_saved());
    project::GenerateJob cli_job{engine::utf8_of(folder), job.params, project::families_from_config(folder, saved, out)};
    engine::BuiltMod cli_mod = project::build(cli_job, {});
    EXPECT_EQ(engine::serialize_mod(cli_mod.root), *bytes);

    const engine::ModInfo info{"Mine", "Wider orbits", "1.0.0"};
    project::check_export(tmp.path() / "mods", info, job, out);
    const auto exported = project::export_mod(tmp.path() / "mods", info, job, mod, *bytes, out, lock_at_once);
    ASSERT_TRUE(exported);
    EXPECT_EQ(test::read_bytes(exported->folder / "OrbTypes_mine.xml"), *bytes);
    EXPECT_TRUE(fs::exists(exported->folder / "mod.json"));
}

TEST(generate, steps_refuse_a_source_file_as_target_and_a_stopped_wait_writes_nothing) {
    test::TempDir tmp;
    const fs::path folder = source_folder(tmp);
    project::GenerateJob job{engine::utf8_of(folder), test::default_params(), {}};
    job.params.output_path = folder / "OrbTypes.xml";
    EXPECT_THROW(project::check_target(job), engine::Error);

    job.params.output_path.clear();
    project::check_target(job);  // nothing chosen yet: nothing to refuse
    EXPECT_TRUE(project::output_was_a_source(job, folder / "OrbTypes.xml"));
    EXPECT_FALSE(project::output_was_a_source(job, tmp.path() / "OrbTypes_mine.xml"));

    // A file inside an exported mod waits for that mods folder; a wait the user stopped writes nothing.
    fs::create_directories(tmp.path() / "mods" / "Mine");
    tmp.write("mods/Mine/mod.json", "{}");
    tmp.write("mods/Mine/" + std::string(engine::MARKER), engine::marker_text("Mine", {"mod.json"}));
    engine::BuiltMod mod = project::build(job, {});
    const fs::path inside = tmp.path() / "mods" / "Mine" / "OrbTypes_mine.xml";
    const auto stopped = [](const fs::path&) { return std::optional<engine::ExportLock>(); };
    ASSERT_TRUE(engine::export_lock_folder_for(inside));
    EXPECT_FALSE(project::write(mod, inside, stopped));
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_EQ(project::mod_file_name({}), "OrbTypes_zorvek.xml");
    EXPECT_EQ(project::mod_file_name(inside), "OrbTypes_mine.xml");
}
