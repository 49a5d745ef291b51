#include "inputs/build_inputs.h"

#include "inputs/value_checks.h"
#include "settings/factors.h"
#include "settings/stored_families.h"

namespace inputs {

std::variant<engine::BuildParams, UnreadableFactor> params_from_texts(const std::array<std::string, 7>& factors,
                                                                      std::string moon_suffix) {
    std::array<double, 7> values{};
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const auto v = settings::parse_factor_text(factors[i]);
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

engine::Overrides families_after_restart(const std::filesystem::path& folder, const settings::ConfigValues& values,
                                         const std::filesystem::path& output) {
    Tables tables;
    if (fill_before_generate(tables, values.orbit_overrides, values.child_overrides)) {
        load_types(tables, folder, output);
        fill_tables(tables, {values.orbit_overrides, values.child_overrides, values.child_factors}, "id", "id",
                    values.language);
    }
    return generate_families(tables, values.visual_overrides, values.resource_overrides);
}

}  // namespace inputs
