#pragma once

#include "engine/game_values.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace inputs {

// Why the game cannot read a value, in `lang`: "'300' is not a whole number from 0 to 255".
std::string value_fault_text(const engine::ValueProblem& problem, std::string_view lang);

// Where a value stands in an overrides file or a stored configuration:
// "visual_overrides/7/AtmosphereColor/R".
std::string stored_path(const engine::ValueProblem& problem);

// The field of a type a value belongs to, as the window names it: "AtmosphereColor/R",
// "resources/7", "bonuses/Scenery/min".
std::string field_path(const engine::ValueProblem& problem);

// The translation key saying why the game cannot use a factor's value (a max_id
// above the highest id it reads, a target_max_orbit not above 0, a diameter or moon
// orbit factor below 0, which would make sizes or orbits negative), or nullopt.
std::optional<std::string_view> factor_fault_key(std::size_t index, double value);

// A factor fault in `lang`, the factor's text quoted: "'300' is above 255, …".
std::string factor_fault_text(std::string_view key, std::string_view text, std::string_view lang);

}  // namespace inputs
