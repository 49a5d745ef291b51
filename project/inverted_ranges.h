#pragma once

#include "project/inputs/orbit_tables.h"

#include <optional>
#include <string>
#include <vector>

namespace project {

// The two ranges of an orbit table row: orbit (fields 0, 1) and diameter (fields 2, 3).
inline constexpr std::size_t RANGE_COUNT = 2;

// True when range `range` of `vars` reads a minimum above its maximum. A field that
// does not read is the wrong-entry check's, not this one's.
bool range_inverted(const inputs::OrbitRowVars& vars, std::size_t range);

// True when `field` (0 to 3) is one end of an inverted range of its row.
bool field_in_inverted_range(const inputs::OrbitRowVars& vars, std::size_t field);

// One inverted range of a shown row, with its texts as typed.
struct InvertedRange {
    engine::Id id = 0;
    std::size_t min_field = 0;  // 0 (orbit) or 2 (diameter); the maximum is the next field
    std::string min_text;
    std::string max_text;
};

// The inverted ranges of every row of `vars`, in the rows' order, orbit before diameter.
std::vector<InvertedRange> inverted_ranges(const inputs::OverrideVars& vars);

}  // namespace project
