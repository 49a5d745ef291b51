#pragma once

#include "engine/build_pipeline.h"
#include "engine/export_lock.h"
#include "engine/game_finder.h"
#include "project/generate.h"
#include "project/inputs/session.h"
#include "project/inputs/tables.h"
#include "settings/config_file.h"
#include "settings/json.h"
#include "ui/dialogs.h"
#include "ui/logic/colour_preview.h"
#include "ui/logic/input_names.h"
#include "project/project_document.h"
#include "project/visual_entries.h"
#include "project/visual_sources.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QMainWindow;
class QObject;
class QString;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace settings {
class ConfigLock;
}

namespace ui {

class ChildGridView;
struct ChildGridTexts;
class ColourPreview;
class OrbitTableView;
class OrbitChartView;

// Outer spacing every tab gets: 8 pixels across, 4 down.
struct Pad {
    int x = 8;
    int y = 4;
};

// The visual editor's widgets; created empty at every window build (its inputs are the document's).
struct VisualEditor {
    TextVarPtr _visual_planet_var;
    QComboBox* _visual_planet_cb = nullptr;
    std::vector<engine::Id> _visual_planet_ids;
    engine::OrderedMap<std::string, std::string> _resource_names;
    TextVarPtr _visual_add_res_var;
    QPushButton* _visual_copy_btn = nullptr;
    QWidget* _visual_param_frame = nullptr;
    QWidget* _visual_res_frame = nullptr;
    ColourPreview* _visual_preview_canvas = nullptr;
    // What the canvas last drew from; kept while an input does not read.
    std::optional<PreviewInputs> _visual_preview_inputs;
};

// The charts below the orbit tables and the moon list; null before the tab is built.
struct Charts {
    OrbitChartView* stars = nullptr;
    OrbitChartView* planets = nullptr;
    OrbitChartView* moons = nullptr;
};

// The main window over the project document (configuration, fields, tables, grids and
// visual inputs, with undo and redo): it shows the document and forwards input. Widgets
// are rebuilt at each language switch; the document lives for the whole run.
class App {
public:
    // Lists the game's installations for "Spiel suchen" and a first start; the
    // program passes the search of this machine, tests their own trees.
    using GameFinder = std::function<std::vector<engine::GameInstallation>()>;

    App(QMainWindow* root, Dialogs& dialogs, std::filesystem::path config_path, GameFinder find_game = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // True when another window saves to the configuration file and the user chose to
    // stop rather than open this one without saving: the program ends without showing it.
    bool stopped() const { return stopped_; }

    // The document, read-only: what the window shows (its variables can still be set).
    const ProjectDocument& document() const { return doc_; }

private:
    // The text of a key path in the language the selector holds now.
    std::string tr(std::string_view key) const;
    std::string tr(std::string_view table, std::string_view key) const;
    // `tr` as a function, for the tab builders' helpers.
    std::function<std::string(std::string_view)> texts() const {
        return [this](std::string_view key) { return tr(key); };
    }
    // One factor row of a tab's grid.
    void _factor_row(QWidget* parent, QGridLayout* grid, std::string_view key, int row);
    // The auto-save, which every action runs.
    void persist_config();
    void on_language_change();
    // "Werte laden" and "Vorschau aktualisieren" of the planets tab.
    void load_override_table();
    void refresh_preview_planets();
    // "Werte laden" of the visual tab, and showing the type its list selects.
    void _visual_load();
    void _visual_show();

    // Undo and redo of the document's last step (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
    void undo();
    void redo();

    void build_ui();
    void build_tab_overview(const Pad& pad);
    void build_tab_stars(const Pad& pad);
    void build_tab_planets(const Pad& pad);
    void build_tab_moons(const Pad& pad);
    void build_tab_visual(const Pad& pad);
    void show_help(std::string_view key);
    // "Spiel suchen": the source folder and the export's mods folder from an installation
    // (the only one, or the one the user picks).
    void find_game();
    void _take_game(const engine::GameInstallation& game);
    void choose_folder();
    void choose_output();
    void log(std::string_view line);
    void run();
    // "Als Spiel-Mod exportieren…": asks for the mods folder and the mod's name,
    // description and version, runs the generate flow and writes the mod folder.
    void export_game_mod();
    // The mods folder's export lock; while another export holds it, waits without
    // freezing the window (a box with cancel) up to the export's bound. Nullopt when the
    // user cancelled; throws the lock's refusal when the wait ran out.
    std::optional<engine::ExportLock> _take_export_lock(const std::filesystem::path& mods_folder);
    // The factor reading rule over a factor variable; nullopt when it does not read.
    std::optional<double> _parse_val(const TextVarPtr& var) const;

    void save_config_as_profile();
    void load_config_from_profile();

    // Stars and planets tabs: orbit tables, preview build, star distribution, child grids.
    void reset_override_table();
    // A preview build with the editors' families; true when `preview_values` was replaced.
    bool compute_preview();
    void refresh_preview_stars();
    void apply_star_auto_distribution();
    void _refresh_star_children();
    void _refresh_planet_children();
    // Both tables, then both grids, each grid in its tab's sort order.
    void _render_tables_and_grids();
    // The tables and grids as before the first "Werte laden": no row, no box.
    void _show_empty_tables();
    ChildGridTexts _grid_texts() const;
    // The trimmed source folder, or nullopt after the `err_folder` box.
    std::optional<std::string> _checked_source_folder();
    // What a build takes, or nullopt after the box that names what stops it.
    std::optional<BuildPlan> _checked_plan();
    // The output field trimmed; "" when no output is chosen yet.
    std::string _output_path() const;

    // Moons tab: the preview from this tab and its moon list.
    void refresh_preview_moons();
    // The moon list under its headers; without rows (a preview kept over a language
    // switch waits for the next one from this tab) the headers alone.
    void render_moon_preview(bool with_rows = true);

    // Visual and resource tab.
    void _visual_add_resource(engine::Id oid);
    void _visual_copy_to_moon();
    void _visual_update_preview();
    // The element an id is edited on: its own, or a moon duplicate's base planet; nullptr when none.
    const engine::Element* _get_orb_element(engine::Id oid) const;
    // Where the editor finds elements: the loaded types, the last preview and the suffix in effect.
    TypeSources _visual_sources() const;

    // The auto-save; false when the file was not written (the in-memory configuration is set anyway).
    bool _persist();
    enum class Saved {
        written,    // written, taken from the file, or this window does not save
        kept_open,  // the question about a file changed on disk was closed unanswered
        failed,     // the file system refused; config_file_.last_error() says why
    };
    Saved _persist_outcome();
    // Writes the in-memory configuration, first asking whether to keep it or take the
    // file's when another window or an editor changed the file since this one read or
    // wrote it. A window that does not save writes nothing.
    Saved _write_config();
    // The file's values replace the document's (one undo step brings them back).
    void _take_config_file();
    // The lock on the configuration file; when another window holds it, asks whether
    // to open without saving or to stop.
    void _take_config_lock();
    // `text` with "{path}" naming the configuration file.
    std::string _with_config_path(const std::string& text) const;
    // Asks, when a table field or grid factor does not read, whether to fix it or to
    // close keeping its last value that read; false to stay open.
    bool _close_with_wrong_entries();
    // "Planeten: 3 Rock – Orb-Min: 'x'": where a value typed wrong stands.
    std::string _wrong_entry_line(const inputs::Tables::WrongEntry& w) const;
    // Makes what changed since the last step one undo step and shows the title's mark;
    // bulk actions call it before (so that typing before them stays a step of its own)
    // and after they run.
    void _record_step(std::string_view merge_key = {});
    // Makes the action that runs while it lives one undo step of its own.
    class OneStep {
    public:
        explicit OneStep(App& app) : app_(app) { app_._record_step(); }
        ~OneStep() { app_._record_step(); }
        OneStep(const OneStep&) = delete;
        OneStep& operator=(const OneStep&) = delete;

    private:
        App& app_;
    };
    // Records a step once the input event being handled is done: typing in one field merges.
    void _watch_edits();
    // Shows a state of the document that undo or redo brought back.
    void _show_snapshot(const DocumentSnapshot& s);
    // The title, with " *" while changes are not saved to the configuration.
    void _update_title();
    // "Undo: Ctrl+Z, Redo: Ctrl+Shift+Z, Ctrl+Y" in the window's language, for the buttons
    // that change many values at once.
    QString _undo_tip() const;
    // Saves before the window closes; after a failed save the user may keep it open.
    bool _may_close();
    // The keyboard shortcuts, made once for the whole run.
    void _make_shortcuts();
    // "Shortcut: Ctrl+G" in the window's language; `ctrl` puts the language's name of Ctrl first.
    QString _shortcut_tip(bool ctrl, std::string_view key) const;
    // "Werte laden", on the stars tab "Standard wiederherstellen", and "Vorschau aktualisieren" running `refresh`.
    QLayout* _value_buttons(QWidget* tab, bool with_reset, std::function<void()> refresh);
    // The object name of the tab in front.
    QString _current_tab() const;
    void render_after_profile_load();
    // Adds an empty page to the notebook and returns it.
    QWidget* _add_tab(const char* name, std::string_view title);
    void _visual_render_resources(engine::Id id, const engine::Element& el);
    // Asks whether to go on over rows whose minimum is above its maximum; true when none or yes.
    bool _checked_ranges();
    // The error box with `text`, a reason of the system at its end on a line of its own.
    void _error_box(const std::string& text);
    // The error box naming every table field, grid factor and visual editor input typed wrong.
    void _show_wrong_entries();
    // False after an error box naming the tab, type and field of every override value
    // the game could not read.
    bool _checked_game_values(const std::vector<engine::ValueProblem>& problems);
    // "7 Rocky Desert": an id and its type's name, from the loaded types or the last preview.
    std::string _type_label(engine::Id id) const;
    // The tab whose table or grid shows a type: stars or planets.
    std::string_view _table_tab_of(engine::Id id) const;
    // Brings the tab whose object name is `tab` to the front.
    void _select_tab(std::string_view tab);
    // Fills the tables or grids a generate run needs for the stored overrides; true when
    // it filled any. Throws engine::Error when the sources do not load.
    bool _fill_tables_before_generate(const std::string& folder);
    void _render_tables();
    void _render_grids();
    // A table or grid shown anew from what the document makes of the loaded types; a
    // table from `stored_orbit` when given (the values a preview was built from).
    void _show_table(bool stars, const settings::Json* stored_orbit = nullptr);
    void _show_grid(bool stars);
    void _refresh_preview_table(bool stars);
    // After "Werte laden" read `folder` where the stored values came from another one:
    // asks whether to keep them or take the folder's own (the default), naming how many
    // rows differ. False when the stored values were dropped.
    bool _keep_other_folders_values(const std::string& folder);
    // The distribution's status line as the document holds it.
    void _show_star_status();
    // The last preview (or none) in the tables' preview columns, the charts and the moon list.
    void _show_preview_values();
    void _refresh_children(bool stars);
    // What a generate run made: the written file and what it was built from.
    struct Generated {
        project::GenerateJob job;
        std::string output;
        std::string bytes;
        engine::BuiltMod document;
    };
    // The generate flow of "Mod erzeugen"; nullopt when it stopped. `announce` shows the done box.
    std::optional<Generated> _generate(bool announce);
    // Charts: one under a tab's table, drawn from the loaded types and the last preview.
    OrbitChartView* _add_chart(QWidget* tab, QVBoxLayout* column, const char* name);
    void _render_charts();
    void _render_chart(bool stars);
    void _render_moon_chart();

    QMainWindow* root;
    Dialogs& dialogs_;
    GameFinder find_game_;
    std::unique_ptr<QObject> close_guard_;
    std::unique_ptr<QObject> edit_watch_;
    settings::ConfigFile config_file_;
    std::unique_ptr<settings::ConfigLock> config_lock_;
    // Another window saves to the configuration file: this one writes nothing to it.
    bool read_only_ = false;
    // The user chose to stop at the start rather than open without saving.
    bool stopped_ = false;
    // The log has said that an auto-save failed.
    bool told_save_failure_ = false;
    ProjectDocument doc_;
    // The document's state, read-only: the window changes it only through its operations.
    const inputs::Session& session_ = doc_.session();
    const inputs::Tables& tables_ = doc_.tables();
    const VisualInputs& inputs_ = doc_.visual();
    VisualEditor visual_;

    // Widgets, created anew at every window build.
    QTabWidget* notebook = nullptr;
    QPlainTextEdit* log_text = nullptr;
    OrbitTableView* star_override_frame = nullptr;
    OrbitTableView* planet_override_frame = nullptr;
    ChildGridView* star_child_frame = nullptr;
    ChildGridView* planet_child_frame = nullptr;
    QWidget* moon_preview_frame = nullptr;
    QLabel* star_dist_status_ = nullptr;
    Charts charts_;
};

// Where the configuration lives: beside the program when the file is there or the
// folder is writable, else in the user's configuration folder.
std::filesystem::path default_config_path();

}  // namespace ui
