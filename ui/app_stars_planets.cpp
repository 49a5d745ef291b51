#include "ui/app.h"

#include "settings/config_values.h"

namespace ui {

// TODO(issue 5): the orbit tables and child grids.
void App::build_tab_stars(const Pad&) {
    if (!star_criterion_var) {
        const settings::ConfigValues start = settings::start_values(cfg);
        star_criterion_var = make_text_var(start.star_criterion);
        star_min_var = make_text_var(start.star_min);
        star_max_var = make_text_var(start.star_max);
        star_sort_var = make_text_var("id");
    }
    _add_tab("tab_stars", tr("tab_stars"));
}

void App::build_tab_planets(const Pad&) {
    if (!planet_sort_var) planet_sort_var = make_text_var("id");
    _add_tab("tab_planets", tr("tab_planets"));
}

engine::OrbitOverrides App::collect_overrides() const { return {}; }
engine::ChildOverrides App::collect_child_overrides() const { return {}; }

// Tables and grids re-render from the new configuration once source types are loaded.
void App::render_after_profile_load() {}

}  // namespace ui
