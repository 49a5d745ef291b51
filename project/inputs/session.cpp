/*
 * Moves values between the configuration, the shared text variables and a plain ConfigValues.
 * from_config creates the variables, field_values reads them for a save, and set_fields writes a
 * profile into them. The factors travel by position, so the order of `fields` has to stay that of
 * FACTOR_KEYS.
 */
#include "project/inputs/session.h"

#include "settings/factors.h"

namespace inputs {

Session Session::from_config(settings::Json cfg) {
    Session s;
    const settings::ConfigValues start = settings::start_values(cfg);
    s.cfg = std::move(cfg);
    s.lang_var = make_text_var(start.language);
    s.folder_var = make_text_var(start.source_folder);
    s.output_var = make_text_var(start.output_path);
    // This insertion order is what factor_texts and set_fields count along; no key is looked up
    // later.
    for (std::size_t i = 0; i < settings::FACTOR_KEYS.size(); ++i)
        s.fields.insert_or_assign(std::string(settings::FACTOR_KEYS[i]), make_text_var(start.factors[i]));
    return s;
}

std::array<std::string, 7> Session::factor_texts() const {
    std::array<std::string, 7> out;
    std::size_t i = 0;
    for (const auto& [key, var] : fields) out[i++] = var->get();
    return out;
}

std::string Session::moon_suffix() const {
    return moon_suffix_var ? moon_suffix_var->get() : std::string(settings::DEFAULT_MOON_SUFFIX);
}

settings::ConfigValues Session::field_values() const {
    settings::ConfigValues v;
    v.source_folder = folder_var->get();
    v.output_path = output_var->get();
    v.factors = factor_texts();
    v.language = lang_var->get();
    // This one variable stands for all three star fields, so the minimum and maximum must exist
    // whenever it does.
    if (star_criterion_var) {
        v.star_criterion = star_criterion_var->get();
        v.star_min = star_min_var->get();
        v.star_max = star_max_var->get();
    }
    v.moon_suffix = moon_suffix();
    return v;
}

// Each set notifies its listeners at once, so a listener on the folder still sees the old factors.
void Session::set_fields(const settings::ConfigValues& v) {
    folder_var->set(v.source_folder);
    output_var->set(v.output_path);
    lang_var->set(v.language);
    std::size_t i = 0;
    for (const auto& [key, var] : fields) var->set(v.factors[i++]);
    if (star_criterion_var) {
        star_criterion_var->set(v.star_criterion);
        star_min_var->set(v.star_min);
        star_max_var->set(v.star_max);
    }
}

}  // namespace inputs
