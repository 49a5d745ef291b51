#include "ui/app.h"

#include "engine/error.h"
#include "engine/source_set.h"
#include "engine/utf8_path.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/stored_families.h"
#include "texts/placeholder.h"
#include "ui/bindings.h"
#include "ui/child_grid_view.h"
#include "ui/flow_layout.h"
#include "project/star_distribution.h"
#include "ui/logic/input_names.h"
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
#include <QSplitter>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

namespace ui {
namespace {

// Tables and grids share the tab's height; each keeps a few rows at least.
constexpr int FRAME_HEIGHT = 110;

// A tab's parts: the controls on top, then the table, its chart and the grid one above
// the other in a splitter, so that each takes the tab's whole width and the user shares
// the height.
struct TabPanes {
    QVBoxLayout* controls;
    QVBoxLayout* table;
    QVBoxLayout* chart;
    QVBoxLayout* grid;
};

QVBoxLayout* splitter_pane(QSplitter* split, int stretch) {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    split->addWidget(pane);
    split->setStretchFactor(split->count() - 1, stretch);
    return layout;
}

TabPanes tab_panes(QWidget* tab, const Pad& pad, const char* split_name) {
    auto* outer = static_cast<QVBoxLayout*>(tab->layout());
    outer->setContentsMargins(pad.x, pad.y, pad.x, pad.y);
    auto* controls = new QVBoxLayout;
    outer->addLayout(controls);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QString::fromLatin1(split_name));
    split->setChildrenCollapsible(false);
    outer->addWidget(split, 1);
    QVBoxLayout* table = splitter_pane(split, 3);
    QVBoxLayout* chart = splitter_pane(split, 2);
    QVBoxLayout* grid = splitter_pane(split, 2);
    // First start: the table gets the larger share; each later start has the user's own.
    split->setSizes({300, 180, 220});
    return {controls, table, chart, grid};
}

QPushButton* action_button(QWidget* context, const char* name, const std::string& text, std::function<void()> action) {
    auto* button = new QPushButton(literal_label(text));
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, context, std::move(action));
    return button;
}

QPushButton* with_tip(QPushButton* button, const QString& tip) {
    button->setToolTip(tip);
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

// The window's text of a key in its language.
using Texts = std::function<std::string(std::string_view)>;

OrbitTableHeaders orbit_headers(const Texts& tr) {
    std::array<std::string, 4> fields;
    for (std::size_t f = 0; f < fields.size(); ++f) fields[f] = tr(ORBIT_FIELD_HEADER_KEYS[f]);
    return {tr("header_id"),     tr("override_name"),   fields, tr("header_energy"), tr("spawn_factor_header"),
            tr("preview_after"), tr("cell_not_number"), tr("cell_range_inverted")};
}

// The factor box at the top of the left-hand column; `add_row` puts the factor's row in it.
void factor_box(const Texts& tr, QVBoxLayout* column, const std::function<void(QWidget*, QGridLayout*)>& add_row) {
    auto* factors = new QGroupBox(literal_label(tr("factors")));
    auto* grid = new QGridLayout(factors);
    add_row(factors, grid);
    grid->setColumnStretch(3, 1);
    column->addWidget(factors);
}

// The title and the (empty) orbit table at the foot of the left-hand column.
OrbitTableView* orbit_table(const Texts& tr, QWidget* tab, QVBoxLayout* column, const char* name, bool show_energy) {
    column->addWidget(wrapped_label(tr("override_title")));
    auto* table = new OrbitTableView(tab, FRAME_HEIGHT);
    table->setObjectName(QString::fromLatin1(name));
    table->show_rows({}, show_energy, orbit_headers(tr));
    column->addWidget(table, 1);
    return table;
}

// The right-hand column: title, sort choice and the (empty) grid; a sort choice runs `refresh`.
ChildGridView* child_column(const Texts& tr, QWidget* tab, QVBoxLayout* column, const char* name,
                            const TextVarPtr& sort_var, const std::function<void()>& refresh) {
    column->addWidget(wrapped_label(tr("child_title")));
    auto* sort_row = new QHBoxLayout;
    sort_row->addWidget(new QLabel(qs(tr("child_sort_by"))));
    struct Choice {
        const char* name;
        std::string text;
        const char* value;
    };
    const Choice choices[] = {{"sort_id", tr("child_sort_id"), "id"},
                              {"sort_factor", tr("child_sort_factor"), "factor"}};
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
    doc_.open_star_fields();
    QWidget* tab = _add_tab("tab_stars", tr("tab_stars"));
    const TabPanes panes = tab_panes(tab, pad, "stars_splitter");
    factor_box(texts(), panes.controls, [this](QWidget* box, QGridLayout* grid) { _factor_row(box, grid, "star_diameter_factor", 0); });

    // Each label stays with its field when the row wraps.
    auto* distribution = new FlowLayout;
    auto help = [this, tab](const char* name, std::string key) {
        auto* button = action_button(tab, name, "?", [this, key] { show_help(key); });
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2 + 16);
        return button;
    };
    auto* criterion = new QComboBox;
    criterion->setObjectName(QStringLiteral("star_criterion"));
    // The configuration stores the value; the box shows its name in the window's language.
    for (const char* value : {"diameter", "energy"})
        criterion->addItem(qs(tr(std::string("criterion_") + value)), QString::fromLatin1(value));
    // As wide as its longest choice: translated, "диаметр (diameter)" is longer than 10 characters.
    criterion->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind_combo(criterion, session_.star_criterion_var);
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_criterion"))), criterion,
                                      help("help_star_dist_criterion", "star_dist_criterion")}));
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_min"))), narrow_entry("star_min", session_.star_min_var, 6)}));
    distribution->addWidget(together({new QLabel(qs(tr("star_dist_max"))), narrow_entry("star_max", session_.star_max_var, 6)}));
    distribution->addWidget(together(
        {with_tip(action_button(tab, "star_dist_apply", tr("star_dist_apply"), [this] { apply_star_auto_distribution(); }),
                  _undo_tip()),
         help("help_star_dist_apply", "star_dist_apply")}));
    panes.controls->addLayout(distribution);
    star_dist_status_ = new QLabel;
    star_dist_status_->setObjectName(QStringLiteral("star_dist_status"));
    star_dist_status_->setWordWrap(true);
    star_dist_status_->hide();
    panes.controls->addWidget(star_dist_status_);

    panes.controls->addLayout(_value_buttons(tab, true, [this] { refresh_preview_stars(); }));

    star_override_frame = orbit_table(texts(), tab, panes.table, "star_override_frame", true);
    charts_.stars = _add_chart(tab, panes.chart, "star_chart");
    star_child_frame = child_column(texts(), tab, panes.grid, "star_child_frame", session_.star_sort_var,
                                    [this] { _refresh_star_children(); });
}

QLayout* App::_value_buttons(QWidget* tab, bool with_reset, std::function<void()> refresh) {
    auto* buttons = new FlowLayout;
    buttons->addWidget(with_tip(action_button(tab, "override_load", tr("override_load"), [this] { load_override_table(); }),
                                _shortcut_tip(true, "L") + QLatin1Char('\n') + _undo_tip()));
    if (with_reset)
        buttons->addWidget(with_tip(
            action_button(tab, "reset_defaults", tr("reset_defaults"), [this] { reset_override_table(); }), _undo_tip()));
    buttons->addWidget(with_tip(action_button(tab, "preview_refresh", tr("preview_refresh"), std::move(refresh)),
                                _shortcut_tip(false, "F5")));
    return buttons;
}

void App::build_tab_planets(const Pad& pad) {
    doc_.open_planet_fields();
    QWidget* tab = _add_tab("tab_planets", tr("tab_planets"));
    const TabPanes panes = tab_panes(tab, pad, "planets_splitter");
    factor_box(texts(), panes.controls, [this](QWidget* box, QGridLayout* grid) { _factor_row(box, grid, "planet_diameter_factor", 0); });

    panes.controls->addLayout(_value_buttons(tab, false, [this] { refresh_preview_planets(); }));

    planet_override_frame = orbit_table(texts(), tab, panes.table, "planet_override_frame", false);
    charts_.planets = _add_chart(tab, panes.chart, "planet_chart");
    planet_child_frame = child_column(texts(), tab, panes.grid, "planet_child_frame", session_.planet_sort_var,
                                      [this] { _refresh_planet_children(); });
}

void App::_show_star_status() {
    if (star_dist_status_ == nullptr) return;
    star_dist_status_->setText(qs(doc_.star_status()));
    star_dist_status_->setVisible(!doc_.star_status().empty());
}

void App::_show_preview_values() {
    static const inputs::PreviewValues NONE;
    const inputs::PreviewValues& preview = tables_.preview_values ? *tables_.preview_values : NONE;
    for (OrbitTableView* table : {star_override_frame, planet_override_frame})
        if (table) table->show_previews(preview, session_.lang_var->get());
    _render_charts();
    _render_moon_chart();
    if (moon_preview_frame) render_moon_preview();
}

void App::_show_table(bool stars, const settings::Json* stored_orbit) {
    (stars ? star_override_frame : planet_override_frame)
        ->show_rows(doc_.make_table(stars, stored_orbit), stars, orbit_headers(texts()));
}

void App::_show_grid(bool stars) {
    (stars ? star_child_frame : planet_child_frame)->show_grid(doc_.make_grid(stars), _grid_texts());
}

ChildGridTexts App::_grid_texts() const {
    return {tr("child_legend"), tr("check_name_header"), tr("spawn_factor_header"), tr("cell_not_number")};
}

void App::_show_empty_tables() {
    doc_.clear_tables();
    star_override_frame->show_rows({}, true, orbit_headers(texts()));
    planet_override_frame->show_rows({}, false, orbit_headers(texts()));
    for (ChildGridView* grid : {star_child_frame, planet_child_frame}) grid->show_grid({}, _grid_texts());
    _render_charts();
}

void App::_render_tables() {
    _show_table(true);
    _show_table(false);
    _render_charts();
}

void App::_render_grids() {
    _show_grid(true);
    _show_grid(false);
}

void App::_render_tables_and_grids() {
    _render_tables();
    _render_grids();
}

void App::load_override_table() {
    const OneStep step(*this);
    const auto folder = _checked_source_folder();
    if (!folder) return;
    // The tables are drawn again from the configuration: what was typed since the last
    // auto-save goes there first, so that a reload never drops it.
    if (tables_.tables_filled() || tables_.grids_filled()) persist_config();
    bool unsaved = doc_.modified();
    try {
        doc_.load_types(*folder);
    } catch (const std::exception& e) {
        _error_box(e.what());
        return;
    }
    if (doc_.values_from_other_folder(*folder)) {
        // The last preview and the stored values are the other folder's.
        doc_.forget_preview();
        unsaved = !_keep_other_folders_values(*folder) || unsaved;
    }
    doc_.set_values_folder(*folder);
    _render_tables_and_grids();
    _show_preview_values();
    // Rows drawn from what is saved change no value the user typed.
    if (!unsaved) doc_.mark_saved();
}

bool App::_keep_other_folders_values(const std::string& folder) {
    const settings::Json stored = settings::stored_family(session_.cfg, settings::ORBIT_OVERRIDES);
    const inputs::StoredDifference diff = inputs::rows_differing_from_source(*tables_.loaded_current, stored);
    if (diff.differing == 0) return true;
    const std::string count = std::to_string(diff.differing);
    std::string text = texts::replace_placeholder(tr("folder_changed_values"), "{old}", doc_.values_folder());
    text = texts::replace_placeholder(text, "{new}", folder);
    text = texts::replace_placeholder(text, "{count}", count);
    text = texts::replace_placeholder(text, "{rows}", std::to_string(diff.rows));
    const int choice =
        dialogs_.ask_choice(root, tr("folder_changed_title"), text,
                            {texts::replace_placeholder(tr("folder_take_new"), "{count}", count),
                             texts::replace_placeholder(tr("folder_keep_stored"), "{count}", count)},
                            0);
    if (choice == 1) return true;
    doc_.forget_stored_orbit();
    return false;
}

void App::reset_override_table() {
    const OneStep step(*this);
    if (!tables_.loaded()) {
        dialogs_.error(root, tr("err_title"), tr("err_folder"));
        return;
    }
    if (!dialogs_.ask_yes_no(root, tr("reset_defaults"), tr("reset_defaults_confirm"))) return;
    doc_.restore_defaults();
    _write_config();
    // The last preview was built from the values just forgotten.
    doc_.forget_preview();
    _render_tables_and_grids();
    _show_preview_values();
}

bool App::compute_preview() {
    const auto plan = _checked_plan();
    // A preview over a value typed wrong would show its table again without it.
    if (!plan || !_checked_ranges()) return false;
    try {
        doc_.build_preview(*plan);
    } catch (const std::exception& e) {
        _error_box(e.what());
        return false;
    }
    return true;
}

// A preview shows its table again with the values it built from; the configuration
// keeps what was last saved. Tables not filled yet are filled together, so that a
// save never takes the rows of one table for the whole family.
void App::_refresh_preview_table(bool stars) {
    const bool filled = tables_.tables_filled();
    const settings::Json built_from = settings::orbit_family_to_json(tables_.collect_overrides());
    if (!compute_preview()) return;
    if (!filled) {
        _render_tables();
        return;
    }
    _show_table(stars, &built_from);
    _render_chart(stars);
}

void App::refresh_preview_stars() { _refresh_preview_table(true); }

void App::refresh_preview_planets() { _refresh_preview_table(false); }

void App::apply_star_auto_distribution() {
    const OneStep step(*this);
    auto status = [this](const std::string& text) {
        doc_.set_star_status(text);
        _show_star_status();
    };
    // Without the table's rows the distribution would have nowhere to go.
    if (!tables_.loaded() || !tables_.tables_filled()) {
        status(tr("star_dist_load_first"));
        return;
    }
    try {
        const std::vector<engine::Id> changed = doc_.distribute();
        doc_.mark_stars(changed);
        star_override_frame->mark_rows({changed.begin(), changed.end()});
        status(texts::replace_placeholder(tr("star_dist_done"), "{count}", std::to_string(changed.size())));
    } catch (const engine::Error& e) {
        status({});
        // The rule names the bound, star or field at fault.
        dialogs_.error(root, tr("err_title"), tr("err_numbers") + "\n\n" + e.what());
    }
}


// A new order keeps what the user ticked and typed since the grid was filled: sorting
// a view must not throw edits away. Grids not filled yet are filled together, so that a
// save never takes one grid's parents for the whole family.
void App::_refresh_children(bool stars) {
    if (!tables_.loaded()) return;
    if (!tables_.grids_filled()) {
        _render_grids();
        return;
    }
    const ProjectDocument::GridEdits kept = doc_.grid_edits();
    _show_grid(stars);
    doc_.restore_grid_edits(kept);
}

void App::_refresh_star_children() { _refresh_children(true); }

void App::_refresh_planet_children() { _refresh_children(false); }

void App::render_after_profile_load() {
    if (tables_.loaded()) _render_tables_and_grids();
}

}  // namespace ui
