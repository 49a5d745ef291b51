/*
 * Turns ConfigValues into the JSON objects to be stored and reads them back. compose_config
 * extends compose_profile, and start_values extends apply_profile, so the members both forms share
 * are handled in one place. Objects keep insertion order, so the order of the assignments is the
 * order in the file. Reading checks the type of each member first, so a wrong type leads to a
 * default or a kept text, not to an exception.
 */
#include "settings/config_values.h"

#include "engine/text_forms.h"
#include "settings/config_keys.h"
#include "settings/json_access.h"

#include <cstdint>
#include <optional>

namespace settings {
namespace {

// A stored text, or a number as its decimal text ("0.5", "255").
std::optional<std::string> text_of(const Json* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (const auto n = number_value(v)) {
        if (const auto* d = std::get_if<double>(&*n)) return engine::double_text(*d);
        // number_value gives either a double or a 64-bit integer, so with the double ruled out
        // this get cannot throw.
        return engine::integer_text(std::get<std::int64_t>(*n));
    }
    return std::nullopt;
}

// Unlike text_of, takes no numbers: a `star_min` stored as 0.5 without quotes gives the fallback.
std::string string_or(const Json& object, std::string_view key, std::string_view fallback) {
    const Json* v = member(object, key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

Json factors_object(const std::array<std::string, 7>& texts) {
    Json out = Json::object();
    // Keys and texts pair up by index: texts[5] is stored under "max_id".
    for (std::size_t i = 0; i < FACTOR_KEYS.size(); ++i) out[FACTOR_KEYS[i]] = texts[i];
    return out;
}

}  // namespace

std::array<std::string, 7> default_factor_texts() {
    std::array<std::string, 7> out;
    for (std::size_t i = 0; i < FACTOR_DEFAULTS.size(); ++i) out[i] = std::string(FACTOR_DEFAULTS[i]);
    return out;
}

Json compose_config(const ConfigValues& v) {
    // The profile's nine members come first in the auto-saved object too.
    Json out = compose_profile(v);
    out[MOON_SUFFIX] = v.moon_suffix;
    out[VISUAL_OVERRIDES] = v.visual_overrides;
    out[RESOURCE_OVERRIDES] = v.resource_overrides;
    return out;
}

Json compose_profile(const ConfigValues& v) {
    Json out = Json::object();
    out[SOURCE_FOLDER] = v.source_folder;
    out[OUTPUT_PATH] = v.output_path;
    out[FACTORS] = factors_object(v.factors);
    out[LANGUAGE] = v.language;
    out[ORBIT_OVERRIDES] = v.orbit_overrides;
    out[CHILD_OVERRIDES] = v.child_overrides;
    // The type check is needed beside empty(), which is false for a number or a text as well.
    if (v.child_factors.is_object() && !v.child_factors.empty()) out[CHILD_FACTORS] = v.child_factors;
    out[STAR_CRITERION] = v.star_criterion;
    out[STAR_MIN] = v.star_min;
    out[STAR_MAX] = v.star_max;
    return out;
}

Json stored_family(const Json& cfg, std::string_view key) {
    const Json* v = member(cfg, key);
    return v != nullptr && v->is_object() ? *v : Json::object();
}

ConfigValues start_values(const Json& cfg) {
    ConfigValues v;
    // `v` still holds the defaults here, so factors that `cfg` lacks keep their default texts.
    apply_profile(cfg, v);
    v.moon_suffix = string_or(cfg, MOON_SUFFIX, v.moon_suffix);
    v.orbit_overrides = stored_family(cfg, ORBIT_OVERRIDES);
    v.child_overrides = stored_family(cfg, CHILD_OVERRIDES);
    v.child_factors = stored_family(cfg, CHILD_FACTORS);
    v.visual_overrides = stored_family(cfg, VISUAL_OVERRIDES);
    v.resource_overrides = stored_family(cfg, RESOURCE_OVERRIDES);
    return v;
}

void apply_profile(const Json& profile, ConfigValues& v) {
    // Supplies the fallbacks, so a text the profile lacks goes back to its default instead of
    // keeping what `v` held.
    const ConfigValues fresh;
    v.source_folder = string_or(profile, SOURCE_FOLDER, fresh.source_folder);
    v.output_path = string_or(profile, OUTPUT_PATH, fresh.output_path);
    v.language = string_or(profile, LANGUAGE, fresh.language);
    const Json* factors = member(profile, FACTORS);
    // When `factors` is null or no object, member() gives nullptr for each key and all seven texts
    // stay. With {"max_id": 300} only v.factors[5] changes.
    for (std::size_t i = 0; i < FACTOR_KEYS.size(); ++i)
        if (auto text = text_of(member(factors, FACTOR_KEYS[i]))) v.factors[i] = std::move(*text);
    v.star_criterion = string_or(profile, STAR_CRITERION, fresh.star_criterion);
    v.star_min = string_or(profile, STAR_MIN, fresh.star_min);
    v.star_max = string_or(profile, STAR_MAX, fresh.star_max);
}

}  // namespace settings
