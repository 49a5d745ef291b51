#include "ui/logic/cell_lines.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(cell_lines, two_lines_break_where_the_lines_come_out_most_even) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // The preview: orbit above, diameters below.
        {"→ 0.192-0.448 / 3500-5500", "→ 0.192-0.448\n/ 3500-5500"},
        {"→ 0-1 / 30000-36000", "→ 0-1\n/ 30000-36000"},  // ranges stay whole even where uneven
        {"0.0035 (n=3)", "0.0035\n(n=3)"},
        {"Ø Spawn-Factor", "Ø Spawn-\nFactor"},
        {"→ (Orbit/Size-Factor)", "→ (Orbit/\nSize-Factor)"},
        {"Орбита мин", "Орбита\nмин"},
        // A minus sign stays with its number.
        {"→ -0.5--0.25", "→ -0.5-\n-0.25"},
        {"–", "–"},
        {"DMin", "DMin"},
    };
    for (const Case& c : cases) EXPECT_EQ(two_lines(c.text), c.expected) << c.text;
}

TEST(cell_lines, wide_characters_count_twice) {
    EXPECT_EQ(text_columns("DMin"), 4);
    EXPECT_EQ(text_columns("Орбита"), 6);
    EXPECT_EQ(text_columns("生成系数"), 8);
    // "Ø 生成" is as wide as "系数": the break is even for the eye, not for the count of letters.
    EXPECT_EQ(two_lines("Ø 生成 系数"), "Ø 生成\n系数");
}

}  // namespace
}  // namespace ui
