/*
 * Finds ranges whose typed minimum lies above the maximum: range_inverted compares one pair, and
 * the other two functions ask it about a single field or about every row.
 */
#include "project/inverted_ranges.h"

#include "project/inputs/entry_number.h"

namespace project {

bool range_inverted(const inputs::OrbitRowVars& vars, std::size_t range) {
    const std::optional<double> min = vars[2 * range]->number();
    const std::optional<double> max = vars[2 * range + 1]->number();
    return min && max && *min > *max;
}

bool field_in_inverted_range(const inputs::OrbitRowVars& vars, std::size_t field) {
    // Fields 2 and 3 both divide to range 1; the bound is tested first, so field 4 or above never
    // indexes the row.
    return field < 2 * RANGE_COUNT && range_inverted(vars, field / 2);
}

std::vector<InvertedRange> inverted_ranges(const inputs::OverrideVars& vars) {
    std::vector<InvertedRange> found;
    for (const auto& [id, row] : vars)
        for (std::size_t range = 0; range < RANGE_COUNT; ++range)
            if (range_inverted(row, range))
                found.push_back({id, 2 * range, row[2 * range]->get(), row[2 * range + 1]->get()});
    return found;
}

}  // namespace project
