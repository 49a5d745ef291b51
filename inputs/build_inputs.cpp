/*
 * Turns typed texts and stored configuration values into what a build takes: its parameters and
 * the four override families. Orbit and child values pass through a Tables object, while visual
 * and resource values go straight from stored JSON into their families. families_after_restart
 * fills a Tables of its own and ends in generate_families, so its result is collected the same way
 * as from tables a caller already holds.
 */
#include "inputs/build_inputs.h"

#include "engine/text_forms.h"
#include "inputs/value_checks.h"
#include "settings/factors.h"
#include "settings/stored_families.h"

#include <string>

namespace inputs {

// Stops at the first bad text and gives its zero-based place: if the third does not read, the
// result is index 2 with no fault key; if it reads but cannot be used, the key is set too.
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
                                         const std::filesystem::path& output, const engine::LogSink& log) {
    Tables tables;
    if (fill_before_generate(tables, values.orbit_overrides, values.child_overrides)) {
        // The types must be loaded first: fill_tables gets only stored values and the language, no
        // source folder.
        load_types(tables, folder, output);
        fill_tables(tables, {values.orbit_overrides, values.child_overrides, values.child_factors}, "id", "id",
                    values.language);
    }
    // Comes after the filling, since the reasons depend on the parents, children and ticks the
    // grids hold by then.
    if (log) {
        const UnusedChildFactors unused = unused_child_factors(tables, values.child_factors);
        const auto line = [&](const UnusedChildFactors::Entries& entries, std::string_view why) {
            if (entries.empty()) return;
            std::string pairs;
            for (const auto& [parent, child] : entries)
                pairs += (pairs.empty() ? "" : ", ") + engine::integer_text(parent) + "/" + engine::integer_text(child);
            log("child_factors nicht verwendet (" + std::string(why) + "): " + pairs);
        };
        line(unused.no_grid, "weder orbit_overrides noch child_overrides gespeichert, die Raster bleiben leer");
        line(unused.unknown_parent, "Eltern-Id ist kein Stern oder Planet der Quelldaten");
        line(unused.unknown_child, "Kind-Id steht nicht im Raster ihres Eltern-Typs");
        line(unused.not_ticked, "Kind nicht angehakt");
    }
    return generate_families(tables, values.visual_overrides, values.resource_overrides);
}

}  // namespace inputs
