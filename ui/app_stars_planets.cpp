#include "ui/app.h"

#include "engine/error.h"
#include "engine/source_set.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/stored_families.h"
#include "ui/bindings.h"
#include "ui/child_grid_view.h"
#include "ui/flow_layout.h"
#include "ui/logic/star_distribution.h"
#include "ui/orbit_table_view.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <map>

namespace ui {
namespace {

constexpr int FRAME_HEIGHT = 300;

struct Columns {
    QVBoxLayout* left;
    QVBoxLayout* right;
};

// Two columns of equal weight that both stretch with the window.
Columns two_columns(QWidget* tab, const Pad& pad) {
    auto* outer = static_cast<QVBoxLayout*>(tab->layout());
    outer->setContentsMargins(pad.x, pad.y, pad.x, pad.y);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    Columns c{new QVBoxLayout, new QVBoxLayout};
    row->addLayout(c.left, 1);
    row->addLayout(c.right, 1);
    return c;
}

QPushButton* action_button(QWidget* context, const char* name, const std::string& text, std::function<void()> action) {
    auto* button = new QPushButton(literal_label(text));
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, context, std::move(action));
    return button;
}

QLabel* wrapped_label(const std::string& text) {
    auto* label = new QLabel(qs(text));
    label->setWordWrap(true);
    return label;
}

QLineEdit* narrow_entry(const char* name, const TextVarPtr& var, int chars) {
    auto* entry = new QLineEdit;
    entry->setObjectName(QString::fromLatin1(name));
    entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    bind_entry(entry, var);
    return entry;
}

// Widgets side by side that a wrapping row keeps on one line.
QWidget* together(std::initializer_list<QWidget*> widgets) {
    auto* group = new QWidget;
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) row->addWidget(w);
    return group;
}

std::string sort_or_id(const TextVarPtr& var) { return var->get().empty() ? std::string("id") : var->get(); }

OrbitTableHeaders orbit_headers(const App& app) {
    return {app.tr("override_name"), app.tr("spawn_factor_header"), app.tr("preview_after")};
}

// The factor box at the top of the left-hand column.
void factor_box(App& app, QVBoxLayout* column, std::string_view key) {
    auto* factors = new QGroupBox(literal_label(app.tr("factors")));
    auto* grid = new QGridLayout(factors);
    app._factor_row(factors, grid, key, 0);
    grid->setColumnStretch(3, 1);
    column->addWidget(factors);
}

// The title and the (empty) orbit table at the foot of the left-hand column.
OrbitTableView* orbit_table(const App& app, QWidget* tab, QVBoxLayout* column, const char* name, bool show_energy) {
    column->addWidget(wrapped_label(app.tr("override_title")));
    auto* table = new OrbitTableView(tab, FRAME_HEIGHT);
    table->setObjectName(QString::fromLatin1(name));
    table->show_rows({}, show_energy, orbit_headers(app));
    column->addWidget(table, 1);
    return table;
}

// The right-hand column: title, sort choice and the (empty) grid; a sort choice runs `refresh`.
ChildGridView* child_column(const App& app, QWidget* tab, QVBoxLayout* column, const char* name,
                            const TextVarPtr& sort_var, const std::function<void()>& refresh) {
    column->addWidget(wrapped_label(app.tr("child_title")));
    auto* sort_row = new QHBoxLayout;
    sort_row->addWidget(new QLabel(qs(app.tr("child_sort_by"))));
    struct Choice {
        const char* name;
        std::string text;
        const char* value;
    };
    // The second text is the same in every language.
    const Choice choices[] = {{"sort_id", app.tr("child_sort_id"), "id"}, {"sort_factor", "Spawn-Factor", "factor"}};
    for (const Choice& choice : choices) {
        auto* radio = new QRadioButton(literal_label(choice.text));
        radio->setObjectName(QString::fromLatin1(choice.name));
        radio->setChecked(sort_var->get() == choice.value);
        QObject::connect(radio, &QRadioButton::clicked, tab, [sort_var, value = std::string(choice.value), refresh] {
            sort_var->set(value);
            refresh();
        });
        sort_row->addWidget(radio);
    }
    sort_row->addStretch(1);
    column->addLayout(sort_row);
    auto* grid = new ChildGridView(tab, FRAME_HEIGHT);
    grid->setObjectName(QString::fromLatin1(name));
    column->addWidget(grid, 1);
    return grid;
}

}  // namespace

void App::build_tab_stars(const Pad& pad) {
    if (!star_criterion_var) {
        const settings::ConfigValues start = settings::start_values(cfg);
        star_criterion_var = make_text_var(start.star_criterion);
        star_min_var = make_text_var(start.star_min);
        star_max_var = make_text_var(start.star_max);
        star_sort_var = make_text_var("id");
    }
    QWidget* tab = _add_tab("tab_stars", tr("tab_stars"));
    const Columns columns = two_columns(tab, pad);
    factor_box(*this, columns.left, "star_diameter_factor");

    // Each label stays with its field when the row wraps.
    auto* distribution = new FlowLayout;
    auto help = [this, tab](const char* name, std::string key) {
        auto* button = action_button(tab, name, "?", [this, key] { show_help(key); });
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2 + 16);
        return button;
    };
    auto* criterion = new QComboBox;
    criterion->setObjectName(QStringLiteral("star_criterion"));
    criterion->addItems({QStringLiteral("diameter"), QStringLiteral("energy")});
    criterion->setMinimumContentsLength(10);
    criterion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bind_combo(criterion, star_criterion_var);
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_criterion"))), criterion,
                                      help("help_star_dist_criterion", "star_dist_criterion")}));
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_min"))), narrow_entry("star_min", star_min_var, 6)}));
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_max"))), narrow_entry("star_max", star_max_var, 6)}));
    distribution->addWidget(together(
        {action_button(tab, "star_dist_apply", tr("star_dist_apply"), [this] { apply_star_auto_distribution(); }),
         help("help_star_dist_apply", "star_dist_apply")}));
    columns.left->addLayout(distribution);

    auto* buttons = new FlowLayout;
    buttons->addWidget(action_button(tab, "override_load", tr("override_load"), [this] { load_override_table(); }));
    buttons->addWidget(action_button(tab, "reset_defaults", tr("reset_defaults"), [this] { reset_override_table(); }));
    buttons->addWidget(
        action_button(tab, "preview_refresh", tr("preview_refresh"), [this] { refresh_preview_stars(); }));
    columns.left->addLayout(buttons);

    star_override_frame = orbit_table(*this, tab, columns.left, "star_override_frame", true);
    star_child_frame = child_column(*this, tab, columns.right, "star_child_frame", star_sort_var,
                                    [this] { _refresh_star_children(); });
}

void App::build_tab_planets(const Pad& pad) {
    if (!planet_sort_var) planet_sort_var = make_text_var("id");
    QWidget* tab = _add_tab("tab_planets", tr("tab_planets"));
    const Columns columns = two_columns(tab, pad);
    factor_box(*this, columns.left, "planet_diameter_factor");

    auto* buttons = new FlowLayout;
    buttons->addWidget(action_button(tab, "override_load", tr("override_load"), [this] { load_override_table(); }));
    buttons->addWidget(
        action_button(tab, "preview_refresh", tr("preview_refresh"), [this] { refresh_preview_planets(); }));
    columns.left->addLayout(buttons);

    planet_override_frame = orbit_table(*this, tab, columns.left, "planet_override_frame", false);
    planet_child_frame = child_column(*this, tab, columns.right, "planet_child_frame", planet_sort_var,
                                      [this] { _refresh_planet_children(); });
}

void App::render_override_rows(OrbitTableView* target_frame, Categories categories, bool show_energy) {
    static const PreviewValues no_preview;
    std::vector<OrbitTableRow> rows;
    if (loaded_current)
        rows = orbit_table_rows(*loaded_current, categories, show_energy,
                                settings::stored_family(cfg, settings::ORBIT_OVERRIDES),
                                preview_values ? *preview_values : no_preview, lang_var->get());
    enter_row_vars(override_vars, rows);
    target_frame->show_rows(std::move(rows), show_energy, orbit_headers(*this));
}

void App::render_child_selection(ChildGridView* target_frame, Categories parent_categories, std::string_view sort_by) {
    ChildGrid grid;
    if (loaded_current)
        grid = make_child_grid(*loaded_current, parent_categories, sort_by,
                               settings::stored_family(cfg, settings::CHILD_OVERRIDES));
    enter_child_vars(grid, child_check_vars, child_factor_vars);
    target_frame->show_grid(std::move(grid), {tr("child_legend"), tr("check_name_header"), tr("spawn_factor_header")});
}

void App::_render_tables_and_grids() {
    render_override_rows(star_override_frame, STAR_TABLE, true);
    render_override_rows(planet_override_frame, PLANET_TABLE);
    render_child_selection(star_child_frame, STAR_GRID, sort_or_id(star_sort_var));
    render_child_selection(planet_child_frame, PLANET_GRID, sort_or_id(planet_sort_var));
}

void App::load_override_table() {
    const auto folder = _checked_source_folder();
    if (!folder) return;
    engine::SourceSet sources;
    try {
        sources = engine::load_sources(*folder, _output_path());
    } catch (const std::exception& e) {
        dialogs_.error(root, tr("err_title"), e.what());
        return;
    }
    loaded_current = std::move(sources.current);
    override_vars.clear();
    child_check_vars.clear();
    child_factor_vars.clear();
    _render_tables_and_grids();
}

void App::reset_override_table() {
    if (!loaded_current || loaded_current->empty()) {
        dialogs_.error(root, tr("err_title"), tr("err_folder"));
        return;
    }
    if (!dialogs_.ask_yes_no(root, tr("reset_defaults"), tr("reset_defaults_confirm"))) return;
    remove_table_overrides(cfg);
    config_file_.save(cfg);
    _render_tables_and_grids();
}

bool App::compute_preview() {
    const auto folder = _checked_source_folder();
    if (!folder) return false;
    const auto params = _checked_build_params();
    if (!params) return false;

    // Only the editors count here; nothing falls back to the stored families.
    engine::Overrides overrides;
    overrides.orbit_overrides = collect_overrides();
    overrides.child_overrides = collect_child_overrides();
    if (!_visual_vars.empty()) {
        overrides.visual_overrides = _visual_collect();
        overrides.resource_overrides = _visual_collect_resources();
    }
    if (!override_vars.empty())
        cfg[std::string(settings::ORBIT_OVERRIDES)] = settings::orbit_family_to_json(overrides.orbit_overrides);

    try {
        const engine::Element built = engine::build_mod(*folder, *params, [](std::string_view) {}, overrides);
        preview_values = preview_values_from(built);
    } catch (const std::exception& e) {
        dialogs_.error(root, tr("err_title"), e.what());
        return false;
    }
    return true;
}

void App::refresh_preview_stars() {
    if (compute_preview()) render_override_rows(star_override_frame, STAR_TABLE, true);
}

void App::refresh_preview_planets() {
    if (compute_preview()) render_override_rows(planet_override_frame, PLANET_TABLE);
}

void App::apply_star_auto_distribution() {
    if (!loaded_current || loaded_current->empty()) {
        dialogs_.error(root, tr("err_title"), tr("err_folder"));
        return;
    }
    try {
        ui::apply_star_auto_distribution(*loaded_current, star_criterion_var->get(), star_min_var->get(),
                                         star_max_var->get(), override_vars, cfg);
    } catch (const engine::Error& e) {
        // The rule names the bound, star or field at fault.
        dialogs_.error(root, tr("err_title"), tr("err_numbers") + "\n\n" + e.what());
    }
}

namespace {

// Ticks and typed factors of the grids, by parent and child.
using GridEdits = std::map<std::pair<engine::Id, engine::Id>, std::pair<bool, std::string>>;

GridEdits grid_edits(const ChildCheckVars& checks, const ChildFactorVars& factors) {
    GridEdits edits;
    for (const auto& [parent, children] : checks) {
        const auto* typed = factors.find(parent);
        for (const auto& [child, tick] : children) {
            const TextVarPtr* factor = typed ? typed->find(child) : nullptr;
            edits[{parent, child}] = {tick->get(), factor ? (*factor)->get() : std::string()};
        }
    }
    return edits;
}

void restore_grid_edits(const GridEdits& edits, ChildCheckVars& checks, ChildFactorVars& factors) {
    for (const auto& [key, value] : edits) {
        auto* children = checks.find(key.first);
        BoolVarPtr* tick = children ? children->find(key.second) : nullptr;
        auto* typed = factors.find(key.first);
        TextVarPtr* factor = typed ? typed->find(key.second) : nullptr;
        if (tick) (*tick)->set(value.first);
        if (factor) (*factor)->set(value.second);
    }
}

}  // namespace

// A new order keeps what the user ticked and typed since the grid was filled: sorting
// a view must not throw edits away.
void App::_refresh_star_children() {
    if (!loaded_current || loaded_current->empty()) return;
    const GridEdits kept = grid_edits(child_check_vars, child_factor_vars);
    render_child_selection(star_child_frame, STAR_GRID, star_sort_var->get());
    restore_grid_edits(kept, child_check_vars, child_factor_vars);
}

void App::_refresh_planet_children() {
    if (!loaded_current || loaded_current->empty()) return;
    const GridEdits kept = grid_edits(child_check_vars, child_factor_vars);
    render_child_selection(planet_child_frame, PLANET_GRID, planet_sort_var->get());
    restore_grid_edits(kept, child_check_vars, child_factor_vars);
}

engine::OrbitOverrides App::collect_overrides() const { return ui::collect_overrides(override_vars); }

engine::ChildOverrides App::collect_child_overrides() const {
    if (child_check_vars.empty() || !loaded_current) return {};
    return ui::collect_child_overrides(child_check_vars, child_factor_vars, *loaded_current);
}

void App::render_after_profile_load() {
    if (loaded_current && !loaded_current->empty()) _render_tables_and_grids();
}

}  // namespace ui
