#pragma once

#include "engine/overrides.h"
#include "project/visual_entries.h"
#include "project/visual_sources.h"

#include <vector>

namespace project {

// Values closer than this to the source value count as unchanged.
inline constexpr double CHANGE_TOLERANCE = 1e-07;

// The visual changes of every held id, in the map's order: a colour with all four
// channels when one differs from the source, a number rounded to 6 places when it
// differs by more than the tolerance. Inputs that do not read are left out; ids
// without a change are left out.
engine::VisualOverrides collect_visual_changes(const VisualVars& visual_vars);

// The resource and bonus changes of every held id whose element is found: changed
// prevalences and bonus ranges (both bounds) rounded to 6 places, and every resource
// the element lacks. Inputs that do not read are left out; ids without a change too.
engine::ResourceOverrides collect_resource_changes(const ResourceVars& res_vars, const TypeSources& sources);

// The held ids whose stored resource changes the collection replaces: those whose
// element is found. The others keep what is stored, since their inputs cannot be compared.
std::vector<engine::Id> resource_held_ids(const ResourceVars& res_vars, const TypeSources& sources);

}  // namespace project
