#include "ui/app.h"

#include "settings/config_values.h"

namespace ui {

// TODO(issue 6): the moon list.
void App::build_tab_moons(const Pad&) {
    if (!moon_suffix_var) moon_suffix_var = make_text_var(settings::start_values(cfg).moon_suffix);
    _add_tab("tab_moons", tr("tab_moons"));
}

}  // namespace ui
