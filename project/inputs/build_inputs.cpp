/*
 * Makes the build parameters from typed texts and gathers the override families from filled tables
 * and stored JSON. The two functions are independent of each other: both read their arguments and
 * return fresh values, leaving the tables as they were.
 */
#include "project/inputs/build_inputs.h"

#include "engine/text_forms.h"
#include "project/inputs/value_checks.h"
#include "settings/factors.h"
#include "settings/stored_families.h"

#include <string>

namespace inputs {

std::variant<engine::BuildParams, UnreadableFactor> params_from_texts(const std::array<std::string, 7>& factors,
                                                                      std::string moon_suffix) {
    std::array<double, 7> values{};
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const auto v = settings::parse_factor_text(factors[i]);
        // No fault key means the text is no number; the case below has a number that
        // factor_fault_key objects to. The order matters, as that check needs the value read.
        if (!v) return UnreadableFactor{i, {}};
        if (const auto fault = factor_fault_key(i, *v)) return UnreadableFactor{i, *fault};
        values[i] = *v;
    }
    return settings::make_build_params(values, std::move(moon_suffix));
}

engine::Overrides generate_families(const Tables& tables, const settings::Json& stored_visual,
                                    const settings::Json& stored_resource) {
    engine::Overrides families;
    families.orbit_overrides = tables.collect_overrides();
    families.child_overrides = tables.collect_child_overrides();
    families.visual_overrides = settings::visual_family_from_json(stored_visual);
    families.resource_overrides = settings::resource_family_from_json(stored_resource);
    return families;
}

}  // namespace inputs
