#pragma once

#include "engine/overrides.h"
#include "settings/json.h"

#include <vector>

namespace settings {

// `stored` (an empty object when it is none) with the entry of every id in `held`,
// taken in that order, replaced by that id's entry in `changes` or removed when
// `changes` has none. A replaced entry keeps its place, a new one goes to the end,
// and entries of ids not in `held` stay as stored, hand-made keys included.
Json merge_changes(const Json& stored, const std::vector<engine::Id>& held, const Json& changes);

// merge_changes with the visual editor's collected changes.
Json merge_visual_changes(const Json& stored, const std::vector<engine::Id>& held,
                          const engine::VisualOverrides& changes);

// merge_changes with the collected resource and bonus changes.
Json merge_resource_changes(const Json& stored, const std::vector<engine::Id>& held,
                            const engine::ResourceOverrides& changes);

}  // namespace settings
