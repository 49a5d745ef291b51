#pragma once

#include "project/inputs/orbit_tables.h"
#include "project/inputs/type_fields.h"
#include "settings/json.h"
#include "project/input_names.h"

#include <string_view>
#include <utility>
#include <vector>

namespace project {

// star id -> (low, high) orbit range, in the order of the distribution.
using StarDistribution = engine::OrderedMap<engine::Id, std::pair<double, double>>;

// Spreads the Star types of `current` evenly over star_min..star_max, sorted stably by
// DiameterMinimum ("diameter") or else EnergyOutputMinimum, an absent or empty one
// counting as 0; bounds rounded to 4 places. Empty without stars; star_min > star_max
// gives downward ranges. Throws engine::Error naming the star whose sort value does not read.
StarDistribution compute_star_distribution(const SourceTypes& current, std::string_view criterion, double star_min,
                                           double star_max);

// Reads the bounds as typed (comma accepted), distributes, and for every star with a
// row in `override_vars` sets the row's min and max fields and the id's entry in
// cfg's `orbit_overrides` (created when absent) with the row's DMin and DMax. Throws
// engine::Error naming the bound, star or field that does not read; nothing is
// changed then. Returns the stars whose min or max field now reads differently.
std::vector<engine::Id> apply_star_auto_distribution(const SourceTypes& current, std::string_view criterion,
                                  std::string_view star_min_text, std::string_view star_max_text,
                                  const OverrideVars& override_vars, settings::Json& cfg);

}  // namespace project
