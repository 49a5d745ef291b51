/*
 * Runs one table of byte strings through both the name check and the text check, since many
 * strings pass only as text.
 */
#include "engine/xml_chars.h"

#include <gtest/gtest.h>

#include <string>

TEST(xml_chars, names_and_texts_the_mod_file_can_hold) {
    struct Case { std::string text; bool name; bool text_ok; };
    // Names are ASCII here, so the two bytes of U+00E4 pass only as text. The last rows are
    // malformed UTF-8: a cut sequence, an overlong form, a surrogate and a value above U+10FFFF.
    const Case CASES[] = {
        {"CloudColor", true, true},     {"_x-1.b", true, true},         {"", false, true},
        {"1st", false, true},           {"a/b", false, true},           {"a b", false, true},
        {"x:y", false, true},           {"\xc3\xa4", false, true},      {"tab\there\r\n", false, true},
        {"\x01", false, false},         {"\x7f", false, true},          {"\xef\xbf\xbd", false, true},
        {"\xef\xbf\xbe", false, false}, {"\xef\xbf\xbf", false, false}, {"\xf0\x9f\x98\x80", false, true},
        {"\xff", false, false},         {"\xc3", false, false},         {"\xc0\xaf", false, false},
        {"\xed\xa0\x80", false, false}, {"\xf4\x90\x80\x80", false, false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::is_xml_name(c.text), c.name);
        EXPECT_EQ(engine::is_xml_text(c.text), c.text_ok);
    }
}
