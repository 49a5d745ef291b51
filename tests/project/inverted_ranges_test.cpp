/*
 * Checks how a row of four typed texts is judged for ranges whose minimum reads higher than the
 * maximum. The first test asks about single fields of one row, the second collects the findings
 * from a whole set of rows.
 */
#include "project/inverted_ranges.h"

#include <gtest/gtest.h>

namespace project {
namespace {

// The argument order fixes the field numbers used below: 0 and 1 form one range, 2 and 3 the
// other.
inputs::OrbitRowVars row(const char* min, const char* max, const char* dmin, const char* dmax) {
    return {inputs::make_number_var(min), inputs::make_number_var(max), inputs::make_number_var(dmin),
            inputs::make_number_var(dmax)};
}

TEST(inverted_ranges, a_minimum_above_its_maximum_marks_both_ends_of_that_range_only) {
    struct Case {
        const char* min;
        const char* max;
        bool inverted;
    };
    const Case cases[] = {
        {"0.25", "0.224", true},
        {"0,3", "0.2", true},     // a comma reads as the point, as the build reads it
        {"0.25", "0.25", false},  // an empty range is the game's, not a mistake
        {"0.1", "0.4", false},
        {"-0.1", "-0.2", true},
        {"abc", "0.2", false},    // a text that does not read is the wrong-entry check's
        {"0.3", "", false},
    };
    for (const Case& c : cases) {
        // The second pair stays in order in each case, so a mark on field 2 or 3 could only have
        // spilled over from the first.
        const inputs::OrbitRowVars vars = row(c.min, c.max, "3500", "5500");
        EXPECT_EQ(range_inverted(vars, 0), c.inverted) << c.min << " " << c.max;
        EXPECT_EQ(field_in_inverted_range(vars, 0), c.inverted);
        EXPECT_EQ(field_in_inverted_range(vars, 1), c.inverted);
        EXPECT_FALSE(field_in_inverted_range(vars, 2));
        EXPECT_FALSE(field_in_inverted_range(vars, 3));
    }
}

TEST(inverted_ranges, lists_every_inverted_range_in_row_order_with_its_typed_texts) {
    inputs::OverrideVars vars;
    vars.insert_or_assign(9, row("0.1", "0.2", "5500", "3500"));
    vars.insert_or_assign(7, row("0.25", "0.224", "3500", "5500"));
    vars.insert_or_assign(8, row("0.1", "0.2", "3500", "5500"));
    // Both ranges are inverted as numbers, 0.5 > 0.4 and 6000 > 1000, so this row gives two
    // findings.
    vars.insert_or_assign(3, row("0,5", "0.4", "6000", "1e3"));
    const std::vector<InvertedRange> found = inverted_ranges(vars);
    // Findings follow insertion order (9, 7, 3), not the id; row 8 gives none.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].id, 9);
    EXPECT_EQ(found[0].min_field, 2u);
    EXPECT_EQ(found[0].min_text, "5500");
    EXPECT_EQ(found[1].id, 7);
    EXPECT_EQ(found[1].min_text, "0.25");
    EXPECT_EQ(found[1].max_text, "0.224");
    EXPECT_EQ(found[2].id, 3);
    EXPECT_EQ(found[2].min_field, 0u);
    EXPECT_EQ(found[3].id, 3);
    EXPECT_EQ(found[3].max_text, "1e3");
}

}  // namespace
}  // namespace project
