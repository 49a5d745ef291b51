#pragma once

#include "engine/build_pipeline.h"
#include "engine/overrides.h"
#include "project/inputs/session.h"
#include "project/inputs/tables.h"
#include "settings/json.h"
#include "project/document_snapshot.h"
#include "project/undo_history.h"
#include "project/value_watch.h"
#include "project/visual_copy.h"
#include "project/visual_entries.h"
#include "project/visual_sources.h"

#include <array>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace project {

// The visual editor's inputs: what the visual tab edits, without its widgets.
struct VisualInputs {
    VisualVars _visual_vars;
    ResourceVars _visual_res_vars;
    std::optional<engine::Id> _visual_current_oid;
};

// What an undo or redo changed, for the views to show it.
struct DocumentChange {
    bool fields = false;  // a path, factor, star distribution field or the moon suffix
    bool rows = false;    // an orbit table field
    bool cells = false;   // a grid tick or factor
    bool visual = false;  // a visual or resource input
    bool resources = false;  // a resource row added or taken away
    bool marks = false;   // the marked star rows or the distribution's status line
    bool preview = false; // the last preview
};

// What a preview or a generate run builds from.
struct BuildPlan {
    std::string folder;  // trimmed
    engine::BuildParams params;
};

// Why a build cannot start, for the window to say.
struct PlanProblem {
    enum class Kind { folder, factor, moon_suffix, entries };
    Kind kind = Kind::folder;
    std::size_t factor = 0;      // Kind::factor: its index in FACTOR_KEYS
    std::string_view fault_key;  // Kind::factor: why the game cannot use it; empty when it does not read
    std::string text;            // Kind::moon_suffix: the reason
};

// What the user edits in the window, with no widget: paths, factors, language, the
// orbit tables, the child grids, the visual and resource inputs and the star
// distribution settings, the saved forms they make, and undo and redo over them. The
// window shows it and forwards input; every rule about what is saved lives here.
class ProjectDocument {
public:
    explicit ProjectDocument(settings::Json cfg);

    // The document's state, read-only; views may set its variables, everything else
    // changes through the operations below.
    const inputs::Session& session() const { return session_; }
    const inputs::Tables& tables() const { return tables_; }
    // For a generate run's build (GenerateJob::sources).
    engine::SourceCache* source_cache();
    // Reads and parses the source files of `folder` on a worker thread while the window
    // waits for the user; the next load, preview or generate run takes them, waiting for
    // the worker if it is still at work. Changes no state the user sees.
    void parse_sources_ahead(const std::string& folder);
    // Returns once the worker of parse_sources_ahead, if any, is done.
    void wait_for_sources_ahead() const {
        if (sources_ahead_.valid()) sources_ahead_.wait();
    }
    const VisualInputs& visual() const { return visual_; }
    // The star rows the last distribution changed and the line that says so; undo and
    // redo bring them back with the values.
    const std::vector<engine::Id>& marked_stars() const { return marked_stars_; }
    const std::string& star_status() const { return star_status_; }
    // The source folder the stored orbit and diameter values were taken from: the one the
    // configuration names at the start, then the one each "Werte laden" read.
    const std::string& values_folder() const { return values_folder_; }

    // Where the visual editor finds elements: the loaded types and the last preview.
    TypeSources type_sources() const;

    // The saved forms. The auto-saved object: each family from its editor while that
    // is filled, else as stored; the visual and resource families merged id by id.
    settings::Json compose_saved() const;
    // The profile object: the tables' and grids' families only while they are filled.
    settings::Json compose_profile_object() const;
    // Sets what a profile sets and makes it the in-memory configuration. A profile holds
    // no visual or resource overrides: the stored ones stay. True when any stayed.
    bool apply_profile(const settings::Json& profile);
    // The configuration file's object replaces the in-memory configuration and the
    // fields, in the window's language; the visual editor starts again from it.
    void take_config(settings::Json cfg);
    // The stored visual or resource family with the editor's changes merged in.
    settings::Json merged_visual_family() const;
    settings::Json merged_resource_family() const;

    // The operations of the tabs. The window draws the tables and grids afterwards.
    // The source folder as typed, trimmed; nullopt when it names no folder.
    std::optional<std::string> source_folder() const;
    // The folder and parameters a build takes, or the first thing that stops it: the
    // folder, a factor, the moon suffix, then every table, grid or visual input typed wrong.
    std::variant<BuildPlan, PlanProblem> plan_build() const;
    // What the visual editor holds: the ids, and their changes against the source.
    std::vector<engine::Id> visual_held_ids() const;
    engine::VisualOverrides visual_changes() const;
    engine::ResourceOverrides resource_changes() const;
    // The suffix moon duplicates take: as typed, or as stored before the moons tab exists.
    std::string moon_suffix() const;
    // The families a preview builds with: the editors' only, nothing stored.
    engine::Overrides preview_families() const;
    // The families a generate run builds with, after its auto-save: orbit and child from
    // the tables and grids, visual and resource as the configuration now holds them.
    engine::Overrides generate_families() const;
    // Spreads the stars over the distribution's range (the fields of the stars tab) and
    // returns the stars whose rows changed. Throws engine::Error naming what does not read.
    std::vector<engine::Id> distribute();
    // Forgets the stored orbit and child values: the tables show the source again.
    void restore_defaults();
    // What the views of the tables and grids show, made anew (fresh variables, a new
    // grid) from the loaded types: a table's rows from the stored orbit values (`stored_orbit`, or
    // the configuration's when null; rows of the stars table shown anew are unmarked),
    // a grid in its tab's sort order from the stored child choices and factors.
    std::vector<inputs::OrbitTableRow> make_table(bool stars, const settings::Json* stored_orbit = nullptr);
    inputs::ChildGridPtr make_grid(bool stars);
    // Source types already read (a test's, or a benchmark's set): as a load of them.
    void take_types(inputs::SourceTypes types);
    // What "Werte laden" draws: both tables, then both grids, each grid in its tab's
    // sort order, made anew.
    void fill_tables();
    // No row and no box: the tables and grids as before the first "Werte laden".
    void clear_tables() { new_inputs_next(); tables_.clear_vars(); }
    // Gives every table field and grid factor typed wrong its last text that read.
    void restore_last_numbers() { whole_next(); tables_.restore_last_numbers(); }
    // The configuration as the auto-save writes it, made the in-memory one.
    void compose_config() { whole_next(); session_.cfg = compose_saved(); }
    // The in-memory configuration replaced (undo of a step that replaced rows).
    void set_config(settings::Json cfg) { whole_next(); session_.cfg = std::move(cfg); }
    // Forgets the stored orbit values (the user takes a new folder's own).
    void forget_stored_orbit();
    // Forgets the last preview (its values are another folder's, or were forgotten).
    void forget_preview() { whole_next(); tables_.preview_values.reset(); }
    // The fields of the stars, planets and moons tabs, made from the configuration when
    // their tab is first built (a field that does not exist yet is not in a step).
    void open_star_fields();
    void open_planet_fields();
    void open_moon_fields();
    // The stars a distribution changed, and the line that says so.
    void mark_stars(std::vector<engine::Id> stars) { whole_next(); marked_stars_ = std::move(stars); }
    void set_star_status(std::string text) { whole_next(); star_status_ = std::move(text); }
    // "Werte laden" read `folder`: the stored values are its values from now on.
    void set_values_folder(std::string folder) { values_folder_ = std::move(folder); }

    // The visual editor. Forgets every input (a new window build starts it empty).
    void clear_visual() { new_inputs_next(); visual_ = VisualInputs{}; }
    // Shows `id` from its element `el`: its inputs start (or keep what they hold).
    void show_visual(engine::Id id, const engine::Element& el);
    // `id` is the type shown, though no element of it is known (nothing to edit).
    void select_visual(engine::Id id) { whole_next(); visual_._visual_current_oid = id; }
    // Adds the resource chosen as "7 - Name" to the inputs of `id`; false when nothing was added.
    bool add_visual_resource(engine::Id id, std::string_view chosen,
                             const engine::OrderedMap<std::string, std::string>& resource_names);
    // Copies the shown planet's inputs to its moon duplicate, in `lang`.
    CopyOutcome copy_visual_to_moon(std::string_view lang);
    // Reads the source types of `folder` anew, never the output file, and forgets every
    // row and box. Throws engine::Error; nothing changes then.
    void load_types(const std::string& folder);
    // True when the stored orbit and diameter values were taken from a folder other than
    // `folder` (values stored without a folder count as its own).
    bool values_from_other_folder(const std::string& folder) const;
    // A preview build of `plan` with the editors' families; its values replace the last
    // preview. Throws engine::Error.
    void build_preview(const BuildPlan& plan);
    // True when a generate run must fill the tables or grids first: one is not filled and
    // the configuration stores orbit or child overrides, which only they bring to a build.
    bool must_fill_before_generate() const;
    // "7 Rocky Desert": an id with its type's name, from the loaded types or the last preview.
    std::string type_label(engine::Id id) const;
    // The tab whose table or grid shows a type: "tab_stars" or "tab_planets".
    std::string_view table_tab_of(engine::Id id) const;

    // Ticks and factor texts of the grids by parent and child, so that a new order of a
    // grid, which makes fresh boxes, keeps what was ticked and typed: the grids' layouts
    // and their cells that differ from what their candidate shows by itself.
    struct GridEdits {
        std::vector<inputs::GridLayoutPtr> grids;
        std::vector<DocumentSnapshot::Cell> cells;
    };
    GridEdits grid_edits() const;
    // Every cell of the grids that `edits` also had takes its value there: a cell it
    // lists, that value; any other, what its candidate shows by itself. True when a tick
    // or factor changed.
    bool restore_grid_edits(const GridEdits& edits);

    // Undo and redo. A step is recorded after a change: `record` compares the document
    // with the last step and, when it differs, makes one step of the difference. Steps
    // with the same non-empty `merge_key` in a row (typing in one cell) make one.
    DocumentSnapshot snapshot() const;
    // The state as it is becomes the start: nothing to undo or redo, nothing unsaved
    // (once the fields of every tab exist).
    void start_history();
    void record(std::string_view merge_key = {});
    // Ends merging: the next change starts a step of its own.
    void seal() { last_merge_key_.clear(); }
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    // The stored steps, for the tests and benchmarks that watch the history's size.
    const UndoHistory& history() const { return history_; }
    // The state to bring back, or nullopt when there is none; the caller shows it with
    // `restore` (after rendering the tables and grids when their rows differ).
    std::optional<DocumentSnapshot> undo();
    std::optional<DocumentSnapshot> redo();
    // True when the rows, boxes and visual inputs are the same ones as in `s`, so that
    // `restore` can put every value back in place.
    bool same_layout(const DocumentSnapshot& s) const;
    // The configuration and fields of `s`, then every value whose row, box or input
    // exists; what no longer exists is skipped. Tells the listener what changed.
    void restore(const DocumentSnapshot& s);
    // The view that shows what `restore` changed (one: the window).
    void on_change(std::function<void(const DocumentChange&)> listener) { listener_ = std::move(listener); }

    // Changes not yet saved to the configuration file, as of the last recorded step:
    // an input or the in-memory configuration differs from the last save.
    bool modified() const;
    // The configuration file now holds what the document holds (after an auto-save, or
    // after drawing rows from what is saved); records a pending change first.
    void mark_saved();

private:
    std::vector<TextVarPtr> field_vars() const;
    // The variables a state is made of, in its order, for the watch.
    ValueWatch::Vars watched_vars() const;
    // The state, and with `vars` the variables it was read from.
    DocumentSnapshot state(ValueWatch::Vars* vars) const;
    // The grids' layouts, and their cells that differ from what their candidate shows
    // by itself by ascending place.
    void read_cells(std::vector<inputs::GridLayoutPtr>& grids, std::vector<DocumentSnapshot::Cell>& out) const;
    // The inputs' values (fields, rows, boxes, visual inputs) into `values` and their
    // variables into `vars`, in one pass; either may be null.
    void read_inputs(DocumentSnapshot* values, ValueWatch::Vars* vars) const;
    // A step from the document as a whole: after an operation, which may have made new
    // rows, boxes or inputs or changed the configuration.
    void record_whole(std::string_view merge_key);
    // A step after an operation that kept every row, box and input: the values it set,
    // the configuration and what the window shows beside them.
    void record_in_place(std::string_view merge_key);
    // What the window shows beside the values, as a step keeps it.
    DocumentSnapshot::View current_view() const;
    std::vector<engine::Id> resource_ids() const;
    // `next` becomes the current state; the one before is a step to undo unless merged.
    void step(UndoHistory::Stored next, std::string_view merge_key);
    // Every operation may change more than values typed into the inputs there are (new
    // rows, boxes or inputs, the configuration, the marks): the next step looks at the
    // whole document.
    void whole_next() { whole_step_next_ = true; }
    // An operation that makes its rows, boxes or inputs anew: the watch lets go of the
    // old ones here, so that they go with the operation, not with the next step.
    void new_inputs_next() {
        watch_.stop();
        whole_step_next_ = true;
    }
    // The grid cells of a state with the same boxes (same_layout): the cells it lists
    // take their values, every other cell what its candidate shows by itself; true when
    // a tick or factor changed.
    bool restore_cells_in_place(const std::vector<DocumentSnapshot::Cell>& cells);
    // The resource rows of `s` for every id it held rows of: rows added since go, rows
    // taken away come back in their place. True when any row went or came.
    bool restore_resource_rows(const DocumentSnapshot& s);
    inputs::Session session_;
    inputs::Tables tables_;
    // The source files last parsed, for "Werte laden", previews and generate runs that
    // read the same bytes again.
    engine::SourceCache sources_;
    std::future<std::vector<engine::SourceCache::Parsed>> sources_ahead_;
    VisualInputs visual_;
    std::vector<engine::Id> marked_stars_;
    std::string star_status_;
    std::string values_folder_;
    // The state as of the last step, plainly and in the history's stored form.
    DocumentSnapshot current_;
    UndoHistory::Stored current_stored_;
    UndoHistory history_;
    std::string last_merge_key_;
    UndoHistory::Stored saved_;
    // Sees the values typed between operations, so that their step is what they changed.
    ValueWatch watch_;
    bool whole_step_next_ = true;
    // The last preview as the snapshots share it, so that a step copies it only when it changed.
    mutable std::shared_ptr<const inputs::PreviewValues> preview_shared_;
    std::function<void(const DocumentChange&)> listener_;
};

}  // namespace project
