/*
 * Checks how the changes collected in an editor are merged into a stored override family.
 * `merge_changes` gets the stored object, the ids the editor held and the changes: a held id takes
 * its changed entry or, without one, loses its stored entry, and everything else stays. The typed
 * merges accept the engine's override types and give results by the same rule.
 */
#include "settings/family_merge.h"

#include <gtest/gtest.h>

using settings::Json;

TEST(family_merge, merge_changes_replaces_in_place_appends_new_and_keeps_what_is_not_held) {
    const Json stored = Json::parse(R"({"1": {"a": 1}, "2": {"b": 2}, "x7": {"c": 3}, "3": {"d": 4}, "07": {"e": 5}})");
    const Json changes = Json::parse(R"({"3": {"d": 40}, "9": {"f": 6}, "5": {"g": 7}})");
    // Editor order: 3 changed, 2 back at source values, 5 and 9 new, 7 shown without change.
    const std::vector<engine::Id> held = {3, 2, 5, 7, 9};
    // Traced: `2` is held without a change and disappears, `3` is replaced where it stood, and `5`
    // and `9` go to the end in the order of `held`, not that of `changes`. `07` survives although
    // 7 is held, since it is not the exact text of that id.
    EXPECT_EQ(settings::merge_changes(stored, held, changes),
              Json::parse(R"({"1": {"a": 1}, "x7": {"c": 3}, "3": {"d": 40}, "07": {"e": 5}, "5": {"g": 7}, "9": {"f": 6}})"));
}

TEST(family_merge, merge_changes_edge_cases) {
    struct Case { const char* name; Json stored; std::vector<engine::Id> held; Json changes; Json want; };
    // An empty `held` means that nothing may be removed, which protects the stored family when the
    // editor was never filled. A stored null or list counts as an empty family, and the result is
    // an object even when no entry is left.
    const Case CASES[] = {
        {"editor not filled: stored unchanged", Json::parse(R"({"4": 1, "2": 2})"), {}, Json::object(),
         Json::parse(R"({"4": 1, "2": 2})")},
        {"nothing stored (after a profile load)", Json(), {6, 5}, Json::parse(R"({"5": 1})"), Json::parse(R"({"5": 1})")},
        {"stored family of the wrong type", Json::array({1}), {5}, Json::object(), Json::object()},
        {"every held id back at source values", Json::parse(R"({"5": 1, "6": 2})"), {6, 5}, Json::object(),
         Json::object()},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings::merge_changes(c.stored, c.held, c.changes), c.want);
    }
}

TEST(family_merge, typed_merges_store_the_collected_changes) {
    const Json stored = Json::parse(R"({"7": {"CloudDensity": 0.5}, "8": {"AtmosphereDensity": 1.5}})");
    engine::VisualOverrides visual;
    visual.insert_or_assign(8, {{"CloudColor", engine::ColourValue{{"R", std::int64_t{200}}, {"G", std::int64_t{200}},
                                                                  {"B", std::int64_t{200}}, {"A", std::int64_t{255}}}}});
    // The entry of a held id is replaced whole, not field by field: the old `AtmosphereDensity` of
    // 8 is gone, while 7 was not held and stays.
    EXPECT_EQ(settings::merge_visual_changes(stored, {8}, visual),
              Json::parse(R"({"7": {"CloudDensity": 0.5}, "8": {"CloudColor": {"R": 200, "G": 200, "B": 200, "A": 255}}})"));

    engine::ResourceOverrides resources;
    resources.insert_or_assign(301, engine::ResourceOverride{{{"12", 0.25}}, {{"Mining", {0.1, 0.5}}}});
    EXPECT_EQ(settings::merge_resource_changes(Json::object(), {301}, resources),
              Json::parse(R"({"301": {"resources": {"12": 0.25}, "bonuses": {"Mining": {"min": 0.1, "max": 0.5}}}})"));
}
