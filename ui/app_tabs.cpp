/*
 * Adds a titled, empty page to the notebook for stars, planets, moons and visuals, and creates the
 * text variables that belong to the first three. The collecting methods return empty results, so
 * callers get no overrides and no held ids from here.
 */
#include "ui/app.h"

#include "settings/config_values.h"
#include "ui/qt_text.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {
namespace {

QWidget* empty_tab(QTabWidget* notebook, const char* name, std::string_view title) {
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    // The constructor installs the layout on the tab, which then owns it; no pointer needs
    // keeping.
    new QVBoxLayout(tab);
    notebook->addTab(tab, literal_label(title));
    return tab;
}

}  // namespace

// TODO(issue 5): the orbit tables and child grids.
void App::build_tab_stars(const Pad&) {
    // One test stands for all four variables, as they are created together. Building the tab again
    // keeps them and the values they hold.
    if (!star_criterion_var) {
        const settings::ConfigValues start = settings::start_values(cfg);
        star_criterion_var = make_text_var(start.star_criterion);
        star_min_var = make_text_var(start.star_min);
        star_max_var = make_text_var(start.star_max);
        star_sort_var = make_text_var("id");
    }
    empty_tab(notebook, "tab_stars", tr("tab_stars"));
}

void App::build_tab_planets(const Pad&) {
    if (!planet_sort_var) planet_sort_var = make_text_var("id");
    empty_tab(notebook, "tab_planets", tr("tab_planets"));
}

// TODO(issue 6): the moon list.
void App::build_tab_moons(const Pad&) {
    // Created on the first build only, so a rebuild keeps the current suffix.
    if (!moon_suffix_var) moon_suffix_var = make_text_var(settings::start_values(cfg).moon_suffix);
    empty_tab(notebook, "tab_moons", tr("tab_moons"));
}

// TODO(issue 6): the visual and resource editor.
void App::build_tab_visual(const Pad&) { empty_tab(notebook, "tab_visual", "Visual / Resources"); }

engine::OrbitOverrides App::collect_overrides() const { return {}; }
engine::ChildOverrides App::collect_child_overrides() const { return {}; }
std::vector<engine::Id> App::_visual_held_ids() const { return {}; }
engine::VisualOverrides App::_visual_collect() const { return {}; }
std::vector<engine::Id> App::_visual_resource_held_ids() const { return {}; }
engine::ResourceOverrides App::_visual_collect_resources() const { return {}; }

// Tables and grids re-render from the new configuration once source types are loaded.
void App::render_after_profile_load() {}

}  // namespace ui
