#pragma once

#include "engine/core_types.h"

#include <memory>
#include <vector>

namespace inputs {

// The ids a grid's cells stand for: two grids of the same parents and candidates in the
// same order have their cells at the same places. States of the document share it.
struct GridLayout {
    std::vector<engine::Id> parents, candidates;
    bool operator==(const GridLayout&) const = default;
    std::size_t size() const { return parents.size() * candidates.size(); }
};
using GridLayoutPtr = std::shared_ptr<const GridLayout>;

// The same grids, in the same order: compared by address first, then by ids.
inline bool same_layouts(const std::vector<GridLayoutPtr>& a, const std::vector<GridLayoutPtr>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && (!a[i] || !b[i] || *a[i] != *b[i])) return false;
    return true;
}

}  // namespace inputs
