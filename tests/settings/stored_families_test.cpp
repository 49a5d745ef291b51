/*
 * Checks the conversions between the override families as stored in JSON and the typed shape the
 * engine builds from. Each family has a reader and a writer, and the tests run them alone, in a
 * round trip and on damaged input, where unusable parts are dropped without an error. `STORED` is
 * the constant sample shared by several tests. The rest covers the typed child factors, the rule
 * for id keys, and looking up a single orbit value straight from the JSON.
 */
#include "settings/stored_families.h"

#include "settings/json_writer.h"

#include <gtest/gtest.h>

using settings::Json;

namespace {

// One entry of each family as the configuration file stores it.
const Json STORED = Json::parse(R"({
  "orbit_overrides": {"12": {"min": 0.35, "max": 12.0, "dmin": 1e-06, "dmax": 250.0}, "3": {"min": 1.0, "max": 2.0, "dmin": 3.0, "dmax": 4.0}},
  "child_overrides": {"5": [2, 9], "4": []},
  "visual_overrides": {"300": {"CloudColor": {"R": 200, "G": 200, "B": 200, "A": 255}, "CloudDensity": 0.5}, "7": {"AtmosphereDensity": 1}},
  "resource_overrides": {"7": {"resources": {"12": 0.25, "3": 1}, "bonuses": {"Mining": {"min": 0.1, "max": 0.5}}}, "8": {"bonuses": {"Energy": {"max": 2.0}}}}
})");

}  // namespace

TEST(stored_families, stored_families_take_the_build_shape) {
    const auto orbit = settings::orbit_family_from_json(STORED["orbit_overrides"]);
    ASSERT_EQ(orbit.size(), 2u);
    // 12 comes first although 3 is smaller: the typed family keeps the stored order and does not
    // sort by id.
    EXPECT_EQ(orbit.begin()->first, 12);
    EXPECT_EQ(*orbit.find(12), (engine::OrbitOverride{0.35, 12.0, 1e-06, 250.0}));

    const auto child = settings::child_family_from_json(STORED["child_overrides"]);
    // The stored list names children without factors, so each child arrives with an empty factor.
    // Typed factors travel separately, through `child_factors_from_json`.
    EXPECT_EQ(*child.find(5), (engine::ChildFactors{{2, std::nullopt}, {9, std::nullopt}}));
    EXPECT_TRUE(child.find(4)->empty());

    const auto visual = settings::visual_family_from_json(STORED["visual_overrides"]);
    // `std::get` throws if the entry holds the other alternative, so this line also checks that an
    // object was read as a colour and not as a single value.
    const auto& cloud = std::get<engine::ColourValue>(*visual.find(300)->find("CloudColor"));
    EXPECT_EQ(*cloud.find("A"), engine::Value(std::int64_t{255}));
    EXPECT_EQ(std::get<engine::Value>(*visual.find(300)->find("CloudDensity")), engine::Value(0.5));
    // An empty entry stays a key, so the build lists its id.
    const auto with_empty = settings::visual_family_from_json(Json::parse(R"({"54": {}, "7": {"CloudDensity": false}})"));
    // 7 counts as well: its `false` is dropped as a wrong type, yet the id stays with no fields.
    // Writing the family back leaves such an entry out, as the visual case further down shows.
    ASSERT_EQ(with_empty.size(), 2u);
    EXPECT_TRUE(with_empty.find(54)->empty());

    const auto resource = settings::resource_family_from_json(STORED["resource_overrides"]);
    EXPECT_EQ(*resource.find(7)->resources.find("12"), engine::Value(0.25));
    EXPECT_EQ(*resource.find(7)->bonuses.find("Mining"), (engine::BonusBounds{engine::Value(0.1), engine::Value(0.5)}));
    // Either bound may be missing on its own; here there is no `min`.
    EXPECT_EQ(*resource.find(8)->bonuses.find("Energy"), (engine::BonusBounds{std::nullopt, engine::Value(2.0)}));
}

TEST(stored_families, stored_to_build_shape_and_back_is_unchanged) {
    const Json back{
        {"orbit_overrides", settings::orbit_family_to_json(settings::orbit_family_from_json(STORED["orbit_overrides"]))},
        {"child_overrides", settings::child_family_to_json(settings::child_family_from_json(STORED["child_overrides"]))},
        {"visual_overrides", settings::visual_family_to_json(settings::visual_family_from_json(STORED["visual_overrides"]))},
        {"resource_overrides",
         settings::resource_family_to_json(settings::resource_family_from_json(STORED["resource_overrides"]))},
    };
    // Comparing texts makes the order of ids and fields count, and also whether a number is an
    // integer: the `1` of `AtmosphereDensity` must not come back as `1.0`.
    EXPECT_EQ(settings::json_text(back), settings::json_text(STORED));
}

TEST(stored_families, child_lists_are_ascending_and_profiles_leave_out_empty_parents) {
    const engine::ChildOverrides collected{{8, {{9, 0.5}, {2, std::nullopt}, {4, 1.0}}}, {3, {}}};
    // The children 9, 2, 4 are sorted and their factors dropped, but the parents keep their order,
    // 8 before 3. The configuration keeps the empty list of 3; the profile form below leaves that
    // parent out.
    EXPECT_EQ(settings::child_family_to_json(collected), Json::parse(R"({"8": [2, 4, 9], "3": []})"));
    EXPECT_EQ(settings::profile_child_family(collected), Json::parse(R"({"8": [2, 4, 9]})"));
}

TEST(stored_families, typed_child_factors_are_ascending_and_read_back_skipping_what_is_no_number) {
    const engine::ChildOverrides typed{{8, {{9, 0.5}, {2, std::nullopt}, {4, 0.00425}}}, {3, {{1, std::nullopt}}}};
    const Json stored = settings::child_factors_to_json(typed);
    // Child 2 has no factor and is skipped. Parent 3 has no child with a factor, so it gets no
    // entry at all, not an empty one.
    EXPECT_EQ(settings::json_text(stored), "{\n  \"8\": {\n    \"4\": 0.00425,\n    \"9\": 0.5\n  }\n}");
    EXPECT_EQ(settings::child_factors_from_json(stored), (engine::ChildOverrides{{8, {{4, 0.00425}, {9, 0.5}}}}));

    // Of this input one number survives, the 0.3 of child 5. `"0.1"` is text, `x` and `07` are no
    // id keys, and the value of 9 is a list where an object is needed.
    const Json hand_made = Json::parse(R"({"8": {"4": "0.1", "x": 0.2, "5": 0.3}, "9": [0.1], "07": {"1": 0.1}})");
    EXPECT_EQ(settings::child_factors_from_json(hand_made), (engine::ChildOverrides{{8, {{5, 0.3}}}}));
}

TEST(stored_families, hand_edited_values_of_the_wrong_type_count_as_absent) {
    using ToJson = Json (*)(const Json&);
    struct Case { const char* name; ToJson round_trip; const char* stored; const char* kept; };
    // An orbit entry needs all four numbers, so 9 without `dmax` is dropped whole; the fields of 2
    // are accepted in any order. The child list `[3, "2", 2.5, true, null, 1, 3]` shrinks to `[1,
    // 3]`: integers only, sorted, without the duplicate. Visual and resource entries are filtered
    // part by part instead: a colour keeps its valid `R`, bounds keep a valid `min` beside a bad
    // `max`, and what ends up empty is not written.
    const Case CASES[] = {
        {"orbit", [](const Json& j) { return settings::orbit_family_to_json(settings::orbit_family_from_json(j)); },
         R"({"07": {"min": 1, "max": 2, "dmin": 3, "dmax": 4}, "x": {}, "5": {"min": "0.1", "max": 2, "dmin": 3, "dmax": 4},
             "6": [1, 2, 3, 4], "9": {"min": 1, "max": 2, "dmin": 3}, "2": {"dmax": 4, "min": 1, "max": 2, "dmin": 3}})",
         R"({"2": {"min": 1.0, "max": 2.0, "dmin": 3.0, "dmax": 4.0}})"},
        {"child", [](const Json& j) { return settings::child_family_to_json(settings::child_family_from_json(j)); },
         R"({"3": "4", " 4": [1], "4": [3, "2", 2.5, true, null, 1, 3]})", R"({"4": [1, 3]})"},
        {"visual", [](const Json& j) { return settings::visual_family_to_json(settings::visual_family_from_json(j)); },
         R"({"1": {"CloudColor": {"R": 1, "Q": 2, "G": "x"}, "AtmosphereDensity": "0.5", "AmbientLightColor": {}, "CloudDensity": 0.5},
             "2": {"CloudDensity": false}, "3": 0.5, "+4": {"CloudDensity": 1.0}})",
         R"({"1": {"CloudColor": {"R": 1}, "CloudDensity": 0.5}})"},
        {"resource", [](const Json& j) { return settings::resource_family_to_json(settings::resource_family_from_json(j)); },
         R"({"2": {"resources": {"7": "0.5", "8": 0.25}, "bonuses": {"x": {}, "y": {"min": 1, "max": "2"}, "z": 3}},
             "3": {"resources": [], "bonuses": {"x": {"min": null}}}, "4": "none"})",
         R"({"2": {"resources": {"8": 0.25}, "bonuses": {"y": {"min": 1}}}})"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.round_trip(Json::parse(c.stored)), Json::parse(c.kept));
        // A family that is itself a list counts as empty and is written as `{}`.
        EXPECT_EQ(c.round_trip(Json::array()), Json::object());
    }
}

TEST(stored_families, only_exact_decimal_texts_are_id_keys) {
    struct Case { const char* key; std::optional<engine::Id> want; };
    // A key counts if it is the very text that printing the id would give. `-0` fails because zero
    // prints as `0`, and the last number is one above the largest 64-bit id. Without this rule `7`
    // and `07` would both claim id 7.
    const Case CASES[] = {
        {"7", 7}, {"-3", -3}, {"0", 0}, {"9223372036854775807", INT64_MAX},
        {"07", std::nullopt}, {" 7", std::nullopt}, {"+7", std::nullopt}, {"-0", std::nullopt},
        {"7.0", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}, {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings::read_id_key(c.key), c.want);
    }
}

TEST(stored_families, stored_orbit_value_looks_up_one_number_alone_and_by_the_index) {
    const Json& orbit = STORED["orbit_overrides"];
    // The id and the field exist here, but the number is stored as text, which counts as no value.
    const Json text_value = Json::parse(R"({"1": {"min": "0.5"}})");
    const Json not_an_object = Json::array({1, 2});
    const struct {
        const Json& family;
        engine::Id id;
        std::string_view field;
        std::optional<double> want;
    } cases[] = {
        {orbit, 12, "dmax", 250.0},
        {orbit, 12, "depth", std::nullopt},
        {orbit, 99, "min", std::nullopt},
        {text_value, 1, "min", std::nullopt},
        {not_an_object, 1, "min", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::stored_orbit_value(c.family, c.id, c.field), c.want) << c.id << " " << c.field;
        // The index must agree with the direct lookup in every case, including an unknown id, an
        // unknown field and a family that is no object.
        EXPECT_EQ(settings::StoredOrbitIndex(c.family).value(c.id, c.field), c.want) << c.id << " " << c.field;
    }
}
