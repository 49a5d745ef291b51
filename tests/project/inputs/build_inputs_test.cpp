/*
 * Checks that factor texts, taken from the defaults with single entries changed, become build
 * parameters, or that the first unreadable one is named by its index.
 */
#include "project/inputs/build_inputs.h"

#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

using settings::Json;

namespace {

std::array<std::string, 7> defaults() { return settings::default_factor_texts(); }

}  // namespace

TEST(build_inputs, params_from_texts_reads_each_factor_or_names_the_first_that_does_not_read) {
    auto texts = defaults();
    // Spaces around the number and a decimal comma are both accepted, so this text reads as 1.5.
    texts[0] = " 1,5 ";
    const auto read = inputs::params_from_texts(texts, "(M)");
    ASSERT_TRUE(std::holds_alternative<engine::BuildParams>(read));
    const auto& p = std::get<engine::BuildParams>(read);
    EXPECT_EQ(p.target_max_orbit, 1.5);
    EXPECT_EQ(p.moon_resource_factor, -1.0);  // "auto"
    EXPECT_EQ(p.moon_suffix, "(M)");

    texts[3] = "x";
    texts[5] = "2a";
    const auto bad = inputs::params_from_texts(texts, "(P)");
    ASSERT_TRUE(std::holds_alternative<inputs::UnreadableFactor>(bad));
    EXPECT_EQ(std::get<inputs::UnreadableFactor>(bad).index, 3u);
}
