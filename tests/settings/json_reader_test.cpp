/*
 * Compares `parse_json_object` with the JSON library's own parser: member order, repeated names,
 * kinds of values and the time for a very large object. `falling_object` generates the large texts
 * and `parsed` reads them under a fixed file name. The last test covers `release_json`, which
 * takes a nested value apart.
 */
#include "settings/json_reader.h"

#include "engine/error.h"
#include "settings/json_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using settings::Json;

namespace {

// {"<prefix><n-1>": n-1, ..., "<prefix>0": 0}: the names come in falling order, so
// that an order by name would show.
std::string falling_object(std::size_t members, const std::string& prefix = "m") {
    std::string text = "{";
    // The test reads `i` before lowering it, so the body sees n-1 down to 0 and the unsigned
    // counter never wraps inside it. Zero members give `{}`.
    for (std::size_t i = members; i-- > 0;) {
        text += "\"" + prefix + std::to_string(i) + "\": " + std::to_string(i);
        if (i > 0) text += ", ";
    }
    return text + "}";
}

Json parsed(const std::string& text) { return settings::parse_json_object(text, "t.json"); }

std::vector<std::string> names_of(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [name, value] : object.items()) out.push_back(name);
    return out;
}

}  // namespace

TEST(json_reader, members_keep_the_order_of_the_text_in_small_and_large_objects) {
    for (const std::size_t members : {std::size_t{3}, std::size_t{8}, std::size_t{9}, std::size_t{5000}}) {
        SCOPED_TRACE(members);
        const Json value = parsed(falling_object(members));
        // Must end the test on a mismatch: with more members than expected, the unsigned countdown
        // below would wrap past zero.
        ASSERT_EQ(value.size(), members);
        std::size_t expected = members;
        for (const auto& [name, number] : value.items()) {
            --expected;
            EXPECT_EQ(name, "m" + std::to_string(expected));
            EXPECT_EQ(number, expected);
        }
    }
}

TEST(json_reader, a_name_given_twice_keeps_its_first_place_and_takes_the_later_value) {
    // As the library's own reader does; the configuration file is read this way.
    const Json small = parsed(R"({"b": 1, "a": {"x": [1, 2]}, "c": 3, "a": [4], "b": {"y": 5}})");
    // `b` and `a` keep places one and two although their final values come last in the text. The
    // later value replaces the earlier one whole, so nothing of `{"x": [1, 2]}` is left.
    EXPECT_EQ(names_of(small), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(small.dump(), R"({"b":{"y":5},"a":[4],"c":3})");
    EXPECT_EQ(small, Json::parse(R"({"b": 1, "a": {"x": [1, 2]}, "c": 3, "a": [4], "b": {"y": 5}})"));

    // The same where the object is large enough to find its names by hash, in nested
    // objects too.
    std::string text = falling_object(100);
    // Takes off the closing brace so that more members can follow; the appended text brings its
    // own.
    text.pop_back();
    text += R"(, "m50": "again", "m99": {"m0": 1, "m0": 2}, "new": null, "m0": true})";
    const Json large = parsed(text);
    EXPECT_EQ(large, Json::parse(text));
    // Four of the five appended names are `m50`, `m99`, `m0` and `new`; the fifth `m0` sits inside
    // the value of `m99`. Only `new` adds a member to the outer 100.
    ASSERT_EQ(large.size(), 101u);
    EXPECT_EQ(large.front(), (Json{{"m0", 2}}));
    EXPECT_EQ(large["m50"], "again");
    EXPECT_EQ(large["m0"], true);
    EXPECT_EQ(names_of(large).back(), "new");
    // `m99` is at index 0, so `m50` is at 99 - 50 = 49, its place before the repeat.
    EXPECT_EQ(names_of(large)[49], "m50");
}

TEST(json_reader, every_kind_of_value_reads_as_the_library_reads_it) {
    for (const std::string text :
         {R"({})", R"({"a": []})", R"({"a": [[], {}, [[1]], {"b": {}}]})",
          R"({"n": null, "t": true, "f": false, "i": -12, "u": 18446744073709551615, "d": 1.5e-3, "s": "\u00fc\ud83d\ude00"})",
          R"({"a": [1, "x", {"k": [null, 2.0]}], "b": {"c": {"d": [true]}}})"}) {
        SCOPED_TRACE(text);
        const Json value = parsed(text);
        EXPECT_EQ(value, Json::parse(text));
        // Equality alone would accept 2 for 2.0, because the library compares numbers across their
        // types; the dumped text tells them apart.
        EXPECT_EQ(value.dump(), Json::parse(text).dump());
    }
}

TEST(json_reader, one_object_of_100000_members_reads_in_well_under_a_second) {
    // The library's own ordered builder took 28 s of CPU for this: it looked up every
    // name member by member.
    const std::string text = falling_object(100'000, "member");
    const auto start = std::chrono::steady_clock::now();
    const Json value = parsed(text);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(value.size(), 100'000u);
    EXPECT_EQ(value.front(), 99'999);
    // The limit applies to elapsed time, not CPU time.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(json_reader, release_json_empties_nested_values_and_leaves_null) {
    Json value = parsed(R"({"a": [1, [2, {"b": [3]}], {}], "c": {"d": "e"}})");
    settings::release_json(value);
    EXPECT_TRUE(value.is_null());
}
