#pragma once

#include "engine/build_pipeline.h"
#include "engine/overrides.h"
#include "project/inputs/tables.h"
#include "settings/config_values.h"

#include <array>
#include <cstddef>
#include <string>
#include <variant>

namespace inputs {

// A factor text that does not read, or whose value the game cannot use: its index in
// FACTOR_KEYS and, for the latter, the translation key saying why (factor_fault_key).
struct UnreadableFactor {
    std::size_t index = 0;
    std::string_view fault_key;
};

// The build parameters from the seven factor texts as typed (FACTOR_KEYS order) and
// the moon suffix, or the first factor that does not read or that the game cannot use.
std::variant<engine::BuildParams, UnreadableFactor> params_from_texts(const std::array<std::string, 7>& factors,
                                                                      std::string moon_suffix);

// The four families a generate run builds with: orbit and child from the tables and
// grids while they are filled (else none), visual and resource as stored.
engine::Overrides generate_families(const Tables& tables, const settings::Json& stored_visual,
                                    const settings::Json& stored_resource);

}  // namespace inputs
