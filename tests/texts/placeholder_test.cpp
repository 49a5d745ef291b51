/*
 * Pins how a placeholder in a text is swapped for a value, first on hand-made cases with exact
 * results, then on the done_msg text of each language code.
 */
#include "texts/placeholder.h"
#include "texts/translations.h"

#include <gtest/gtest.h>

using namespace texts;

TEST(placeholder, replace_placeholder_keeps_the_rest_of_the_text) {
    struct Case { std::string_view text, placeholder, value, want; };
    // An inserted value is not searched again, so a {path} inside it survives, and an empty
    // placeholder leaves the text as it is.
    const Case CASES[] = {
        {"Mod file created:\n{path}", "{path}", "C:/mods/a.xml", "Mod file created:\nC:/mods/a.xml"},
        {"{path} and {path}", "{path}", "x", "x and x"},
        {"Saved to: {path}", "{path}", "/tmp/{path}.xml", "Saved to: /tmp/{path}.xml"},
        {"no placeholder", "{path}", "x", "no placeholder"},
        {"{path}", "{path}", "", ""},
        {"text", "", "x", "text"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(replace_placeholder(c.text, c.placeholder, c.value), c.want);
    }
}

TEST(placeholder, replace_placeholder_fills_the_done_message_in_every_language) {
    for (auto lang : LANGUAGE_CODES) {
        SCOPED_TRACE(lang);
        const std::string msg = replace_placeholder(t(lang, "done_msg"), "{path}", "/m/x.xml");
        EXPECT_EQ(msg.find("{path}"), std::string::npos);
        // done_msg has to end with {path} on a line of its own.
        EXPECT_TRUE(msg.ends_with("\n/m/x.xml"));
    }
}
