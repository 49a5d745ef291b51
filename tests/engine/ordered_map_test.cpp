/*
 * Checks that the map keeps the order of first insertion while keys are replaced, looked up,
 * copied and cleared, with key counts from none to 1000 so that lookups with and without an index
 * are covered.
 */
#include "engine/ordered_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Sizes on both sides of the point where the map starts its index, keys in a shuffled
// order with negative and very large ones among them.
TEST(OrderedMap, keeps_first_insertion_order_and_finds_every_key_at_any_size) {
    for (const std::size_t n : {0u, 1u, 8u, 9u, 17u, 1000u}) {
        SCOPED_TRACE(n);
        std::vector<std::int64_t> keys;
        for (std::size_t i = 0; i < n; ++i) {
            const auto k = static_cast<std::int64_t>(i);
            // Positive keys are multiples of 2 to the 40th, so i = 1 gives 1099511627776, while i
            // = 3 gives -3.
            keys.push_back(i % 3 == 0 ? -k : k << 40);
        }
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
        engine::OrderedMap<std::int64_t, int> map;
        for (std::size_t i = 0; i < n; ++i) map.insert_or_assign(keys[i], static_cast<int>(i));
        // Assigning again replaces in place: the order stays that of first insertion.
        for (std::size_t i = 0; i < n; i += 2) map.insert_or_assign(keys[i], -1);
        ASSERT_EQ(map.size(), n);
        std::size_t i = 0;
        for (const auto& [key, value] : map) {
            EXPECT_EQ(key, keys[i]);
            // The second pass overwrote every other entry, so even positions hold -1 and odd ones
            // their first value.
            EXPECT_EQ(value, i % 2 == 0 ? -1 : static_cast<int>(i));
            ++i;
        }
        for (std::size_t k = 0; k < n; ++k)
            ASSERT_EQ(map.find(keys[k]), &(map.begin() + static_cast<std::ptrdiff_t>(k))->second);
        // Neither 12345 nor 1 can be a key, since no positive key is that small.
        EXPECT_FALSE(map.contains(12345));
        EXPECT_EQ(map.find(1), nullptr);
    }
}

TEST(OrderedMap, string_keys_survive_copies_clearing_and_reserving) {
    engine::OrderedMap<std::string, std::string> map;
    map.reserve(100);
    for (int i = 0; i < 40; ++i) map.insert_or_assign("key " + std::to_string(i), std::to_string(i));
    // The copy must stand on its own: it is searched again after the original has been cleared and
    // refilled.
    const engine::OrderedMap<std::string, std::string> copy = map;
    EXPECT_EQ(copy, map);
    ASSERT_NE(copy.find("key 39"), nullptr);
    EXPECT_EQ(*copy.find("key 39"), "39");
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find("key 1"), nullptr);
    map.insert_or_assign("again", "1");
    EXPECT_EQ(*map.find("again"), "1");
    EXPECT_EQ(*copy.find("key 0"), "0");
}
