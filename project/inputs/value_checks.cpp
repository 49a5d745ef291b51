/*
 * Words the reasons why a value or factor cannot be used, and names the place it belongs to. A
 * fault is first mapped to a translation key, then the translated text has its placeholders
 * filled. Factors take two steps: factor_fault_key picks the key, and factor_fault_text words it.
 */
#include "project/inputs/value_checks.h"

#include "engine/text_forms.h"
#include "settings/factors.h"
#include "texts/placeholder.h"
#include "texts/translations.h"

#include <cmath>

namespace inputs {
namespace {

std::string_view fault_key(engine::ValueFault fault) {
    using F = engine::ValueFault;
    switch (fault) {
    case F::not_whole: return "value_not_whole";
    case F::not_decimal: return "value_not_decimal";
    case F::not_choice: return "value_not_choice";
    case F::not_boolean: return "value_not_boolean";
    case F::not_xml_text: return "value_not_xml_text";
    case F::identity: return "value_identity";
    case F::needs_channels: return "value_needs_channels";
    case F::takes_no_channels: return "value_takes_no_channels";
    case F::container: return "value_container";
    }
    // Reached only by a value that matches no enumerator, so that a key is returned on every path.
    return "value_not_decimal";
}

// The separator depends on the text so far, not on the position: "AtmosphereColor" and "R" give
// "AtmosphereColor/R", while an empty first part adds no leading slash.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

}  // namespace

// `problem.rule` must be set, as its choices and bounds are read for every kind of fault.
std::string value_fault_text(const engine::ValueProblem& problem, std::string_view lang) {
    std::string text(texts::t(lang, fault_key(problem.fault)));
    std::string choices;
    for (std::string_view c : problem.rule->choices) choices += (choices.empty() ? "" : ", ") + std::string(c);
    text = texts::replace_placeholder(text, "{min}", engine::integer_text(problem.rule->min));
    text = texts::replace_placeholder(text, "{max}", engine::integer_text(problem.rule->max));
    text = texts::replace_placeholder(text, "{choices}", choices);
    // The typed text goes in last, so a "{min}" inside it is shown as typed and not replaced.
    return texts::replace_placeholder(text, "{value}", problem.text);
}

std::string stored_path(const engine::ValueProblem& problem) {
    return std::string(problem.family) + "/" + engine::integer_text(problem.id) + "/" + joined(problem.path);
}

std::string field_path(const engine::ValueProblem& problem) { return joined(problem.path); }

// `index` is a position in FACTOR_KEYS and must lie within it.
std::optional<std::string_view> factor_fault_key(std::size_t index, double value) {
    const std::string_view key = settings::FACTOR_KEYS[index];
    // The build cuts max_id toward zero: 255.5 gives 255.
    if (key == "max_id" && std::trunc(value) > static_cast<double>(engine::MAX_GAME_ID)) return "factor_max_id";
    // Written as a negated comparison so that NaN is refused along with 0 and negative numbers.
    if (key == "target_max_orbit" && !(value > 0.0)) return "factor_target_orbit";
    // Diameters and moon orbits are the source's values times these factors ("auto"
    // and an empty field read as -1).
    if (value < 0.0 && key == "moon_orbit_factor") return "factor_negative_orbit";
    // Zero passes here: -0.5 is a fault, 0 is not.
    if (value < 0.0 && (key == "moon_diameter_factor" || key == "planet_diameter_factor" || key == "star_diameter_factor"))
        return "factor_negative_size";
    return std::nullopt;
}

std::string factor_fault_text(std::string_view key, std::string_view text, std::string_view lang) {
    return texts::replace_placeholder(texts::t(lang, key), "{value}", text);
}

}  // namespace inputs
