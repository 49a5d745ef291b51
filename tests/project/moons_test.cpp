/*
 * Checks the text that marks a duplicated planet as a moon, and the rows that show such duplicates
 * next to their base planet. Rows are made from preview values, where `moon_of` links a duplicate
 * to the id it copies. The base side is read from the loaded types when they are given; without
 * them the preview still supplies the base's name.
 */
#include "project/moons.h"

#include "tests/project/inputs/source_types.h"

#include <gtest/gtest.h>

using settings::Json;
using test::field;
using uitest::bare;

namespace {

std::string orbit(const std::string& omin, const std::string& omax, const std::string& dmin, const std::string& dmax) {
    return field("OrbitalDistanceFromSunRatioMinimum", omin) + field("OrbitalDistanceFromSunRatioMaximum", omax) +
           field("DiameterMinimum", dmin) + field("DiameterMaximum", dmax);
}

// An existing entry wins over the configuration even when it is empty: typed "" with a stored
// "[x]" gives "(P)", not "[x]". Text that is not empty is kept as typed, spaces included.
TEST(moons, get_moon_suffix_takes_entry_then_stored_text_and_never_empty) {
    struct Case {
        const char* label;
        std::optional<std::string> entry;  // nullopt: the tab is not built yet
        Json cfg;
        std::string want;
    };
    const Case cases[] = {
        {"typed", std::string(" [M] "), Json::object(), " [M] "},
        {"typed empty", std::string(""), Json{{"moon_suffix", "[x]"}}, "(P)"},
        {"stored", std::nullopt, Json{{"moon_suffix", "[x]"}}, "[x]"},
        {"stored empty", std::nullopt, Json{{"moon_suffix", ""}}, "(P)"},
        {"stored no text", std::nullopt, Json{{"moon_suffix", 5}}, "(P)"},
        {"nothing", std::nullopt, Json::object(), "(P)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A null pointer stands for the missing entry, which is the one case where the stored
        // value is consulted.
        const auto var = c.entry ? project::make_text_var(*c.entry) : nullptr;
        EXPECT_EQ(project::get_moon_suffix(var.get(), c.cfg), c.want);
    }
}

TEST(moons, moon_rows_list_the_moon_duplicates_beside_the_planet_they_copy) {
    // Two types are named "Rock": the duplicate's own planet gives the base values.
    const inputs::SourceTypes loaded = uitest::types_of({
        bare("3", "Rock", "Planet", orbit("0.1", "0.4", "100", "200")),
        bare("5", "Ice", "Planet", field("OrbitalDistanceFromSunRatioMinimum", "0.2") + field("DiameterMinimum", "")),
        bare("2", "Rock", "Planet", orbit("0.5", "0.9", "300", "400")),
        bare("6", "Odd(P)", "Planet", orbit("1", "2", "3", "4")),
    });
    // Only entries with `moon_of` become rows, so 3 and 6 drop out and four of the six remain. 41
    // is listed before 40 to show that the rows come out by ascending id.
    const inputs::PreviewValues preview = {
        {3, {{"name", "Rock"}, {"min", "0.1"}, {"max", "0.4"}, {"dmin", "100"}, {"dmax", "200"}}},
        {41, {{"name", "Rock(P)"}, {"min", "1.0"}, {"max", "4.0"}, {"dmin", "40"}, {"dmax", "80"}, {"moon_of", "2"}}},
        {40, {{"name", "Ice(P)"}, {"min", "2.0"}, {"dmin", "16"}, {"moon_of", "5"}}},
        {42, {{"name", "Ghost(P)"}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}, {"moon_of", "17"}}},
        {6, {{"name", "Odd(P)"}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}}},
        {43, {{"min", "1"}, {"moon_of", "3"}}},
    };

    const auto rows = project::moon_rows(preview, &loaded, "");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, 40);  // a source type named like a moon is none
    EXPECT_EQ(rows[0].base, ": Ice (0.2-?)");
    // A field that is present but empty stays empty, while an absent one, like the maximum below,
    // shows as "?".
    EXPECT_EQ(rows[0].base_dmin, "");
    EXPECT_EQ(rows[0].base_dmax, "?");
    EXPECT_EQ(rows[0].after, "→ 2.0-? / 16-?");
    EXPECT_EQ(rows[1].id, 41);
    EXPECT_EQ(rows[1].name, "Rock(P)");
    // The link goes by id, not by name: `moon_of` 2 picks the Rock with 0.5-0.9, although type 3
    // is also called Rock and has 0.1-0.4.
    EXPECT_EQ(rows[1].base, ": Rock (0.5-0.9)");
    EXPECT_EQ(rows[1].base_dmin, "300");
    EXPECT_EQ(rows[1].base_dmax, "400");
    EXPECT_EQ(rows[1].after, "→ 1.0-4.0 / 40-80");
    EXPECT_EQ(rows[2].id, 42);
    EXPECT_EQ(rows[2].base, ": ? (?)");  // its planet is neither loaded nor in the preview
    EXPECT_EQ(rows[2].base_dmin, "?");
    EXPECT_EQ(rows[3].id, 43);
    // A preview entry without a name still gives a row, and its base is found through `moon_of`
    // alone.
    EXPECT_EQ(rows[3].name, "");
    EXPECT_EQ(rows[3].base, ": Rock (0.1-0.4)");
}

TEST(moons, moon_rows_without_loaded_types_name_the_base_from_the_preview) {
    const inputs::PreviewValues preview = {
        {3, {{"name", "Rock"}}},
        {41, {{"name", "Rock (M) "}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}, {"moon_of", "3"}}},
        {42, {{"name", "Rock(M)"}}},
    };
    const auto rows = project::moon_rows(preview, nullptr, "Base");
    // 42 is named like a moon but has no `moon_of`, so only 41 counts.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].base, "Base: Rock (?)");
    EXPECT_EQ(rows[0].base_dmin, "?");
    EXPECT_EQ(rows[0].base_dmax, "?");
}

}  // namespace
