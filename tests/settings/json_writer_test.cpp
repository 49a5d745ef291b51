/*
 * Checks how `json_text` lays out a value, what it refuses, and how `write_json_file` puts the
 * result on disk. Accepted values are compared with the exact text and then parsed again, so the
 * layout must not lose anything. Refusals and failed writes arrive as `engine::Error`, whose
 * message is compared word for word. The file tests work in a temporary folder of their own.
 */
#include "settings/json_writer.h"

#include "engine/error.h"

#include "../engine/test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

using settings::Json;

TEST(json_writer, json_text_follows_the_file_layout) {
    struct Case { const char* name; Json value; std::string want; };
    const Case CASES[] = {
        {"empty object", Json::object(), "{}"},
        {"empty list", Json::array(), "[]"},
        {"numbers",
         Json{{"a", 1.0}, {"b", 0.4}, {"c", 1e-06}, {"d", 1e16}, {"e", 12.0}, {"f", 250}, {"g", -3}, {"h", 0.35}},
         "{\n  \"a\": 1.0,\n  \"b\": 0.4,\n  \"c\": 1e-06,\n  \"d\": 1e+16,\n  \"e\": 12.0,\n  \"f\": 250,\n"
         "  \"g\": -3,\n  \"h\": 0.35\n}"},
        {"texts",
         Json{{"source_folder", "/home/j\xc3\xbcrgen/DW2"}, {"k\xc3\xbc", "\xf0\x9f\x98\x80"},
              {"escapes", "a\"b\\c/d\n\t\r\b\f\x01\x7f"}, {"cjk", "\xe6\x98\x9f"}},
         "{\n  \"source_folder\": \"/home/j\\u00fcrgen/DW2\",\n  \"k\\u00fc\": \"\\ud83d\\ude00\",\n"
         "  \"escapes\": \"a\\\"b\\\\c/d\\n\\t\\r\\b\\f\\u0001\\u007f\",\n  \"cjk\": \"\\u661f\"\n}"},
        {"nested",
         Json{{"orbit_overrides", {{"7", {{"min", 0.35}, {"max", 12.0}}}}},
              {"child_overrides", {{"3", {4, 5}}, {"9", Json::array()}}},
              {"visual_overrides", Json::object()},
              {"flags", {true, false, nullptr}}},
         R"({
  "orbit_overrides": {
    "7": {
      "min": 0.35,
      "max": 12.0
    }
  },
  "child_overrides": {
    "3": [
      4,
      5
    ],
    "9": []
  },
  "visual_overrides": {},
  "flags": [
    true,
    false,
    null
  ]
})"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::string got = settings::json_text(c.value);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(Json::parse(got), c.value);
    }
}

TEST(json_writer, json_text_refuses_what_json_cannot_hold) {
    struct Case { const char* name; Json value; const char* message; };
    // The message gives the path to the value, joined by slashes, with list positions counted from
    // 0: `l/1` is the second element. Bytes count from 1 and point to the start of the bad
    // sequence, so `ab\xff` reports byte 3 and the three-byte surrogate byte 1. Keys are checked
    // like values, and a bad key appears raw in the path.
    const Case CASES[] = {
        {"infinity", Json{{"a", {{"b", std::numeric_limits<double>::infinity()}}}}, "JSON-Wert 'a/b': Zahl ist nicht endlich"},
        {"nan", Json{{"l", {1.0, std::numeric_limits<double>::quiet_NaN()}}}, "JSON-Wert 'l/1': Zahl ist nicht endlich"},
        {"stray byte", Json{{"p", "ab\xff"}}, "JSON-Wert 'p': Text ist kein gültiges UTF-8 (Byte 3)"},
        {"cut off", Json{{"p", "\xc3"}}, "JSON-Wert 'p': Text ist kein gültiges UTF-8 (Byte 1)"},
        {"overlong", Json{{"p", "\xc0\xaf"}}, "JSON-Wert 'p': Text ist kein gültiges UTF-8 (Byte 1)"},
        {"surrogate", Json{{"p", "\xed\xa0\x80"}}, "JSON-Wert 'p': Text ist kein gültiges UTF-8 (Byte 1)"},
        {"beyond U+10FFFF", Json{{"p", "\xf4\x90\x80\x80"}}, "JSON-Wert 'p': Text ist kein gültiges UTF-8 (Byte 1)"},
        {"bad key", Json{{"k\xff", 1}}, "JSON-Wert 'k\xff': Text ist kein gültiges UTF-8 (Byte 2)"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        try {
            (void)settings::json_text(c.value);
            // Records the failure and goes on, so the remaining cases still run; `FAIL` would
            // leave the test here.
            ADD_FAILURE() << "no error";
        } catch (const engine::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(json_writer, write_json_file_replaces_the_file_whole_and_leaves_no_temp_file) {
    test::TempDir dir;
    // The longer old content matters: writing over it without cutting the file would leave its
    // tail behind the new text.
    dir.write("p.json", "old content that is longer than the new one");
    const Json profile{{"language", "en"}};
    settings::write_json_file(dir.path() / "p.json", profile);
    EXPECT_EQ(test::read_bytes(dir.path() / "p.json"), "{\n  \"language\": \"en\"\n}");
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(json_writer, write_json_file_failure_names_the_file_and_the_reason) {
    test::TempDir dir;
    // The parent folder does not exist. `write_json_file` reports that instead of creating the
    // folder.
    const auto target = dir.path() / "missing" / "p.json";
    try {
        settings::write_json_file(target, Json::object());
        FAIL() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Datei '" + target.string() + "' kann nicht geschrieben werden: " + test::no_such_folder());
    }
}
