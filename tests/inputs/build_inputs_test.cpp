/*
 * Checks how factor texts become build parameters, and how a stored configuration becomes the
 * override families of a build. The first test starts from the default texts and spoils or changes
 * single entries, so the result can be traced to those entries. The second writes a source folder
 * of two types and asks twice with the same values object, before and after a child override is
 * added to it.
 */
#include "inputs/build_inputs.h"

#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

using settings::Json;

namespace {

std::array<std::string, 7> defaults() { return settings::default_factor_texts(); }

}  // namespace

TEST(build_inputs, params_from_texts_reads_each_factor_or_names_the_first_that_does_not_read) {
    auto texts = defaults();
    texts[0] = " 1,5 ";
    const auto read = inputs::params_from_texts(texts, "(M)");
    ASSERT_TRUE(std::holds_alternative<engine::BuildParams>(read));
    const auto& p = std::get<engine::BuildParams>(read);
    EXPECT_EQ(p.target_max_orbit, 1.5);
    EXPECT_EQ(p.moon_resource_factor, -1.0);  // "auto"
    EXPECT_EQ(p.moon_suffix, "(M)");

    // Entries 3 and 5 are both unreadable; the expected index 3 shows that the first by position
    // is reported.
    texts[3] = "x";
    texts[5] = "2a";
    const auto bad = inputs::params_from_texts(texts, "(P)");
    ASSERT_TRUE(std::holds_alternative<inputs::UnreadableFactor>(bad));
    EXPECT_EQ(std::get<inputs::UnreadableFactor>(bad).index, 3u);
}

TEST(build_inputs, families_after_restart_fill_the_tables_only_for_stored_orbit_or_child_overrides) {
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "src");
    tmp.write("src/OrbTypes.xml",
              test::orb_file({test::body("3", "Rock", "Planet", "0.1", "0.4", "250", "375", test::children({{"4", "0.5"}})),
                              test::body("4", "Ice", "Planet", "0.2", "0.3", "50", "80")}));
    const auto folder = tmp.path() / "src";
    settings::ConfigValues values;
    values.visual_overrides = Json::parse(R"({"54": {}})");

    // Nothing stored for the tables: they stay empty, as in the window after a restart.
    engine::Overrides families = inputs::families_after_restart(folder, values, {});
    EXPECT_TRUE(families.orbit_overrides.empty());
    EXPECT_TRUE(families.child_overrides.empty());
    EXPECT_TRUE(families.visual_overrides.contains(54));

    // A stored child choice fills both: every readable row, and the parent that differs.
    values.child_overrides = Json::parse(R"({"3": []})");
    // Rock's source lists Ice as a child, so the stored empty list differs and is kept as an empty
    // entry. No orbit override is stored, yet both types appear because all four of their source
    // fields read.
    families = inputs::families_after_restart(folder, values, {});
    EXPECT_EQ(families.orbit_overrides.size(), 2u);
    EXPECT_EQ(*families.orbit_overrides.find(3), (engine::OrbitOverride{0.1, 0.4, 250.0, 375.0}));
    ASSERT_TRUE(families.child_overrides.contains(3));
    EXPECT_TRUE(families.child_overrides.find(3)->empty());
}
