#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// One expected field text of a written mod file.
struct FieldCase {
    const char* id;
    const char* tag;
    const char* want;
};

// Checks every field of `cases` in `bytes`, naming the failing one.
template <std::size_t N>
void expect_fields(const std::string& bytes, const FieldCase (&cases)[N]) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.tag);
        EXPECT_EQ(field_of(bytes, c.id, c.tag), c.want);
    }
}

}  // namespace test
