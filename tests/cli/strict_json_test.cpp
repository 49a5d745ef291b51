/*
 * Parses short and very long texts as o.json and compares the outcome: the value when a text is
 * accepted, the exact cli::UsageError message when it is refused. One helper turns the exception
 * into text. Another builds objects whose names fall, so that kept order differs from sorted
 * order.
 */
#include "cli/strict_json.h"

#include "cli/usage_error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// {"m<n-1>": n-1, ..., "m0": 0}.
std::string falling_object(std::size_t members) {
    std::string text = "{";
    // The test runs before the decrement, so the unsigned counter ends at 0: 3 members give m2,
    // m1, m0, and 0 members give {}.
    for (std::size_t i = members; i-- > 0;) {
        text += "\"m" + std::to_string(i) + "\": " + std::to_string(i);
        if (i > 0) text += ", ";
    }
    return text + "}";
}

// Text that parses yields "no error", which then shows up in the failed comparison; exceptions
// other than UsageError pass through.
std::string refusal(const std::string& text) {
    try {
        (void)cli::parse_strict_json(text, "o.json");
    } catch (const cli::UsageError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(strict_json, large_objects_keep_their_order_and_read_fast) {
    const std::string text = falling_object(100'000);
    const auto start = std::chrono::steady_clock::now();
    const cli::Json value = cli::parse_strict_json(text, "o.json");
    // Comparing each new name with all earlier ones would take about 5 billion comparisons here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(value.size(), 100'000u);
    EXPECT_EQ(value.begin().key(), "m99999");
    EXPECT_EQ((--value.end()).key(), "m0");
    EXPECT_EQ(value["m50000"], 50'000);
}

TEST(strict_json, a_name_given_twice_is_refused_with_its_path_in_small_and_large_objects) {
    EXPECT_EQ(refusal(R"({"a": {"b": 1, "c": 2, "b": 3}})"), "o.json: a/b: member given twice in one object");
    std::string text = falling_object(50);
    // Dropping the closing brace lets a second m7 be appended to m49 ... m0.
    text.pop_back();
    EXPECT_EQ(refusal(R"({"x": [0, )" + text + R"(, "m7": 1}]})"), "o.json: x/1/m7: member given twice in one object");
    // The same name in different objects is no repetition.
    EXPECT_EQ(cli::parse_strict_json(R"({"a": {"a": 1}, "b": [{"a": 2}, {"a": 3}]})", "o.json").dump(),
              R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})");
}

TEST(strict_json, faults_of_the_text_name_their_place) {
    // 1e400 lies beyond the largest double, about 1.8e308; array positions in the path count from
    // 0.
    EXPECT_EQ(refusal(R"({"a": [1, {"b": [2, 1e400]}]})"), "o.json: a/1/b/1: number too large");
    EXPECT_EQ(refusal("{\"a\": 1,\n \"b\" 2}"),
              "o.json: invalid JSON at line 2, column 6: syntax error while parsing object separator - unexpected "
              "number literal; expected ':'");
    EXPECT_EQ(refusal(R"({"a": 1} x)"),
              "o.json: invalid JSON at line 1, column 10: syntax error while parsing value - invalid literal; last "
              "read: '1} x'; expected end of input");
}
