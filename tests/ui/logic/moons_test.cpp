/*
 * Checks how the moon suffix is chosen and removed, and how the moon rows are built from it. A
 * preview type belongs in the list when its name carries the suffix; the name without it is then
 * looked up among the loaded types to give the base planet's values. What cannot be found is shown
 * as a question mark, so a row is never dropped for lack of a base.
 */
#include "ui/logic/moons.h"

#include "tests/inputs/source_types.h"

#include <gtest/gtest.h>

using settings::Json;
using test::field;
using uitest::bare;

namespace {

std::string orbit(const std::string& omin, const std::string& omax, const std::string& dmin, const std::string& dmax) {
    return field("OrbitalDistanceFromSunRatioMinimum", omin) + field("OrbitalDistanceFromSunRatioMaximum", omax) +
           field("DiameterMinimum", dmin) + field("DiameterMaximum", dmax);
}

TEST(moons, get_moon_suffix_takes_entry_then_stored_text_and_never_empty) {
    struct Case {
        const char* label;
        std::optional<std::string> entry;  // nullopt: the tab is not built yet
        Json cfg;
        std::string want;
    };
    // The entry wins over the stored text even when it is empty: the second case gives the
    // default, not \"[x]\". Spaces are part of the suffix and are kept.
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
        const auto var = c.entry ? ui::make_text_var(*c.entry) : nullptr;
        EXPECT_EQ(ui::get_moon_suffix(var.get(), c.cfg), c.want);
    }
}

TEST(moons, remove_suffix_removes_every_occurrence) {
    EXPECT_EQ(ui::remove_suffix("Rock(P)", "(P)"), "Rock");
    EXPECT_EQ(ui::remove_suffix("(P)Ro(P)ck(P)", "(P)"), "Rock");
    // The spaces around (M) must match too, and they go together with it.
    EXPECT_EQ(ui::remove_suffix("Rock (M) ", " (M) "), "Rock");
    EXPECT_EQ(ui::remove_suffix("Rock", "(P)"), "Rock");
}

TEST(moons, moon_rows_list_suffixed_preview_types_beside_their_base_planet) {
    // Two types are named "Rock": the later one in load order gives the base values.
    const ui::SourceTypes loaded = uitest::types_of({
        bare("3", "Rock", "Planet", orbit("0.1", "0.4", "100", "200")),
        bare("5", "Ice", "Planet", field("OrbitalDistanceFromSunRatioMinimum", "0.2") + field("DiameterMinimum", "")),
        bare("2", "Rock", "Planet", orbit("0.5", "0.9", "300", "400")),
        bare("6", "Odd(P)", "Planet", orbit("1", "2", "3", "4")),
    });
    // Type 3 has no suffix and 43 has no name, so neither makes a row. The rows come in id order,
    // although 41 is written before 40.
    const ui::PreviewValues preview = {
        {3, {{"name", "Rock"}, {"min", "0.1"}, {"max", "0.4"}, {"dmin", "100"}, {"dmax", "200"}}},
        {41, {{"name", "Rock(P)"}, {"min", "1.0"}, {"max", "4.0"}, {"dmin", "40"}, {"dmax", "80"}}},
        {40, {{"name", "Ice(P)"}, {"min", "2.0"}, {"dmin", "16"}}},
        {42, {{"name", "Ghost(P)"}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}}},
        {6, {{"name", "Odd(P)"}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}}},
        {43, {{"min", "1"}}},
    };

    const auto rows = ui::moon_rows(preview, &loaded, "(P)", "");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, 6);
    EXPECT_EQ(rows[0].base, ": Odd (?)");  // a source type named with the suffix is listed too
    EXPECT_EQ(rows[1].id, 40);
    EXPECT_EQ(rows[1].base, ": Ice (0.2-?)");
    // A tag that is present but empty stays empty, while a missing one becomes a question mark.
    EXPECT_EQ(rows[1].base_dmin, "");
    EXPECT_EQ(rows[1].base_dmax, "?");
    EXPECT_EQ(rows[1].after, "→ 2.0-? / 16-?");
    EXPECT_EQ(rows[2].id, 41);
    EXPECT_EQ(rows[2].name, "Rock(P)");
    // These are the values of type 2, loaded after type 3 of the same name.
    EXPECT_EQ(rows[2].base, ": Rock (0.5-0.9)");
    EXPECT_EQ(rows[2].base_dmin, "300");
    EXPECT_EQ(rows[2].base_dmax, "400");
    // The texts are passed on as they are, so 1.0 does not turn into 1.
    EXPECT_EQ(rows[2].after, "→ 1.0-4.0 / 40-80");
    EXPECT_EQ(rows[3].id, 42);
    EXPECT_EQ(rows[3].base, ": Ghost (?)");
    EXPECT_EQ(rows[3].base_dmin, "?");
}

TEST(moons, moon_rows_without_loaded_types_show_unknown_base_and_use_the_suffix_as_given) {
    const ui::PreviewValues preview = {
        {41, {{"name", "Rock (M) "}, {"min", "1"}, {"max", "2"}, {"dmin", "3"}, {"dmax", "4"}}},
        {42, {{"name", "Rock(M)"}}},
    };
    const auto rows = ui::moon_rows(preview, nullptr, " (M) ", "Base");
    // \"Rock(M)\" lacks the spaces of the suffix and is left out.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].base, "Base: Rock (?)");
    EXPECT_EQ(rows[0].base_dmin, "?");
    EXPECT_EQ(rows[0].base_dmax, "?");
}

}  // namespace
