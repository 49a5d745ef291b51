/*
 * Checks which message explains an empty moon list or visual list. A note is a text key with an
 * optional placeholder and the value to put there; no note means the list has something to show.
 * The visual list has two notes of its own and otherwise gives the same answer as the moon list.
 */
#include "ui/logic/empty_notes.h"

#include "tests/project/inputs/source_types.h"

#include <gtest/gtest.h>

using uitest::bare;

namespace {

// Planet 3 lists planet 4 as a moon; planet 5 lists nothing.
const inputs::SourceTypes& with_moons() {
    // Static, because the test cases keep pointers to these types and the reference must outlive
    // the call.
    static const inputs::SourceTypes types =
        uitest::types_of({bare("3", "Rock", "Planet", test::children({{"4", "0.5"}})), bare("4", "Ice", "Planet")});
    return types;
}

const inputs::SourceTypes& without_moons() {
    static const inputs::SourceTypes types = uitest::types_of({bare("5", "Sand", "Planet")});
    return types;
}

TEST(empty_notes, the_moon_list_says_why_it_is_empty) {
    const inputs::PreviewValues no_duplicates = {{3, {{"name", "Rock"}}}, {255, {{"name", "Ice"}}}};
    const inputs::PreviewValues duplicate = {{3, {{"name", "Rock"}}}, {256, {{"name", "Ice(P)"}, {"moon_of", "4"}}}};
    const ui::EmptyNote no_preview{"moons_empty_no_preview", {}, {}};
    const ui::EmptyNote used_up{"moons_empty_max_id", "{max_id}", "255"};
    const ui::EmptyNote no_targets{"moons_empty_no_targets", {}, {}};
    struct Case {
        const char* label;
        const inputs::PreviewValues* preview;
        const inputs::SourceTypes* loaded;
        std::optional<double> max_id;
        std::optional<ui::EmptyNote> want;
    };
    // The order of the checks matters: a source without moons wins over used-up ids, as the same
    // preview and max_id show. Ids count as used up once the preview reaches max_id, although just
    // 3 and 255 are present here; 255.9 is cut to 255.
    const Case cases[] = {
        {"no preview yet", nullptr, &with_moons(), 255.0, no_preview},
        {"a moon listed", &duplicate, &with_moons(), 255.0, std::nullopt},
        {"every id up to max_id taken", &no_duplicates, &with_moons(), 255.9, used_up},
        {"not loaded: the ids tell", &no_duplicates, nullptr, 255.0, used_up},
        {"ids left: nothing listed as a moon", &no_duplicates, nullptr, 300.0, no_targets},
        {"the source lists no moons", &no_duplicates, &without_moons(), 255.0, no_targets},
        {"max_id that does not read", &no_duplicates, &with_moons(), std::nullopt, no_targets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ui::moon_list_note(c.preview, c.loaded, c.max_id), c.want);
    }
}

TEST(empty_notes, the_visual_list_says_what_it_lacks) {
    const inputs::PreviewValues no_duplicates = {{3, {{"name", "Rock"}}}, {255, {{"name", "Ice"}}}};
    EXPECT_EQ(ui::visual_list_note(false, nullptr, nullptr, 255.0)->key, "visual_empty");
    // With the flag set, a missing preview has its own key; once there is a preview, the moon
    // list's note is passed on.
    EXPECT_EQ(ui::visual_list_note(true, nullptr, &with_moons(), 255.0)->key, "visual_no_moons");
    EXPECT_EQ(ui::visual_list_note(true, &no_duplicates, &with_moons(), 255.0)->key, "moons_empty_max_id");
}

}  // namespace
