/*
 * Takes the window's inputs to a written file, and builds the game mod export on top of that.
 * _generate passes its gates in a fixed order: plan, inverted ranges, target, table filling, game
 * values, build, output path and writing; a gate that refuses ends the run with an empty result.
 * The export checks its own request first, then calls _generate without the closing message and
 * passes on the job, document and bytes it returns. Both writing steps get their lock through
 * _take_export_lock, which waits while another export holds the folder.
 */
#include "ui/app.h"

#include "engine/error.h"
#include "engine/text_forms.h"
#include "engine/utf8_path.h"
#include "project/generate.h"
#include "project/inputs/build_inputs.h"
#include "project/inputs/export_texts.h"
#include "project/inputs/value_checks.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/factors.h"
#include "texts/placeholder.h"
#include "ui/logic/system_reason.h"
#include "ui/logic/factor_rows.h"
#include "project/inverted_ranges.h"
#include "project/visual_checks.h"
#include "ui/logic/input_names.h"
#include "ui/qt_text.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>

#include <algorithm>
#include <exception>
#include <variant>

namespace ui {
namespace {

std::string trimmed(const std::string& s) { return std::string(engine::trim_blanks(s)); }

}  // namespace

std::optional<double> App::_parse_val(const TextVarPtr& var) const { return settings::parse_factor_text(var->get()); }

// The missing folder is reported here, so a caller that gets an empty result has nothing left to
// tell the user.
std::optional<std::string> App::_checked_source_folder() {
    auto folder = doc_.source_folder();
    if (!folder) dialogs_.error(root, tr("err_title"), tr("err_folder"));
    return folder;
}

// Tabs are matched by object name, not by their translated title, so this works in every language.
// A name that matches no tab leaves the current one in front.
void App::_select_tab(std::string_view tab) {
    for (int i = 0; i < notebook->count(); ++i)
        if (notebook->widget(i)->objectName() == qs(tab)) notebook->setCurrentIndex(i);
}

// Each kind of problem shows its own message here, so the caller just stops on an empty result. A
// ready plan is moved out of the variant.
std::optional<BuildPlan> App::_checked_plan() {
    auto plan = doc_.plan_build();
    if (auto* ready = std::get_if<BuildPlan>(&plan)) return std::move(*ready);
    const PlanProblem& problem = std::get<PlanProblem>(plan);
    switch (problem.kind) {
    case PlanProblem::Kind::folder:
        dialogs_.error(root, tr("err_title"), tr("err_folder"));
        break;
    case PlanProblem::Kind::factor: {
        // The field may sit on another tab: name it and bring it to the front.
        const std::string_view key = settings::FACTOR_KEYS[problem.factor];
        const std::string_view tab = factor_tab(key);
        _select_tab(tab);
        // For the key moon_orbit_factor the field looked up is named "factor_moon_orbit_factor".
        // If there is no such field, the focus stays where it is and the message still appears.
        if (auto* entry = notebook->findChild<QLineEdit*>(QStringLiteral("factor_") + qs(key))) entry->setFocus();
        const std::string text = session_.factor_texts()[problem.factor];
        const std::string field = tr(tab) + " → " + tr("labels", key) + ": ";
        // Without a fault key there is just the general line followed by the quoted text; with
        // one, factor_fault_text words the particular fault.
        dialogs_.error(root, tr("err_title"),
                       problem.fault_key.empty()
                           ? tr("err_numbers") + "\n\n" + field + "'" + text + "'"
                           : field + inputs::factor_fault_text(problem.fault_key, text, session_.lang_var->get()));
        break;
    }
    case PlanProblem::Kind::moon_suffix:
        dialogs_.error(root, tr("err_title"), problem.text);
        break;
    case PlanProblem::Kind::entries:
        _show_wrong_entries();
        break;
    }
    return std::nullopt;
}

std::string App::_type_label(engine::Id id) const { return doc_.type_label(id); }

std::string_view App::_table_tab_of(engine::Id id) const { return doc_.table_tab_of(id); }

std::string App::_wrong_entry_line(const inputs::Tables::WrongEntry& w) const {
    std::string line = tr(_table_tab_of(w.id)) + ": " + _type_label(w.id);
    // An entry with a child comes from a grid and names both types, as in "tab: parent → child –
    // header: 'text'". One without a child names its type and the orbit field's header.
    if (w.child)
        line += " → " + _type_label(*w.child) + " – " + tr("spawn_factor_header");
    else
        line += " – " + tr(ORBIT_FIELD_HEADER_KEYS[w.field]);
    return line + ": '" + w.text + "'";
}

void App::_error_box(const std::string& text) {
    dialogs_.error(root, tr("err_title"), reason_on_own_line(text, session_.lang_var->get()));
}

void App::_show_wrong_entries() {
    const std::vector<inputs::Tables::WrongEntry> wrong = tables_.wrong_entries();
    const std::vector<WrongVisualEntry> wrong_visual = wrong_visual_entries(inputs_._visual_vars, inputs_._visual_res_vars);
    std::string text = tr("err_cells") + "\n";
    for (const auto& w : wrong) text += "\n" + _wrong_entry_line(w);
    for (const auto& w : wrong_visual)
        text += "\n" + tr("tab_visual") + ": " + _type_label(w.id) + " – " + w.field + ": '" + w.text + "'";
    // Table entries are listed first and also decide the tab: the visual editor comes to the front
    // only when no table entry is wrong.
    _select_tab(wrong.empty() ? "tab_visual" : _table_tab_of(wrong.front().id));
    dialogs_.error(root, tr("err_title"), text);
}

// True lets the build go on, either because no range is inverted or because the user accepted
// those listed. On refusal the first one's tab is selected.
bool App::_checked_ranges() {
    const std::vector<InvertedRange> inverted = inverted_ranges(tables_.override_vars);
    if (inverted.empty()) return true;
    std::string rows;
    // The maximum's header is read at min_field + 1, so ORBIT_FIELD_HEADER_KEYS must keep each
    // maximum right after its minimum. A typed minimum of 9 and maximum of 4 ends the row with "9
    // > 4", each number after its header.
    for (const InvertedRange& r : inverted)
        rows += "\n" + tr(_table_tab_of(r.id)) + ": " + _type_label(r.id) + " – " +
                tr(ORBIT_FIELD_HEADER_KEYS[r.min_field]) + " " + r.min_text + " > " +
                tr(ORBIT_FIELD_HEADER_KEYS[r.min_field + 1]) + " " + r.max_text;
    // The build takes such a range as typed; the user may mean it.
    if (dialogs_.ask_yes_no(root, tr("cell_range_inverted"),
                            texts::replace_placeholder(tr("range_inverted_question"), "{rows}", rows)))
        return true;
    _select_tab(_table_tab_of(inverted.front().id));
    return false;
}

bool App::_checked_game_values(const std::vector<engine::ValueProblem>& problems) {
    if (problems.empty()) return true;
    // Only the two override families are edited in tables and grids; a problem of any other family
    // is sent to the visual editor's tab.
    auto tab_of = [this](const engine::ValueProblem& p) {
        const bool table = p.family == "orbit_overrides" || p.family == "child_overrides";
        return table ? _table_tab_of(p.id) : std::string_view("tab_visual");
    };
    std::string text = tr("err_values") + "\n";
    for (const auto& p : problems)
        text += "\n" + tr(tab_of(p)) + ": " + _type_label(p.id) + " – " + inputs::field_path(p) + ": " +
                inputs::value_fault_text(p, session_.lang_var->get());
    _select_tab(tab_of(problems.front()));
    dialogs_.error(root, tr("err_title"), text);
    return false;
}

std::string App::_output_path() const { return trimmed(session_.output_var->get()); }

// Returns whether anything was rendered, which the caller uses to log it. Exceptions from loading
// the folder are left to the caller.
bool App::_fill_tables_before_generate(const std::string& folder) {
    if (!doc_.must_fill_before_generate()) return false;
    // The types are loaded afresh only when tables and grids are both unfilled. If one of them is
    // filled already, just the other is rendered, so the filled one is not rebuilt.
    if (!tables_.tables_filled() && !tables_.grids_filled()) {
        // As "Werte laden" does: the types afresh from the folder, then every table and grid.
        doc_.load_types(folder);
        _render_tables_and_grids();
    } else if (!tables_.tables_filled()) {
        _render_tables();
    } else {
        _render_grids();
    }
    return true;
}

void App::run() { _generate(true); }

// The announce flag governs the closing message alone; failures are shown either way. The result
// carries the job, document and bytes so that an export can use this very build.
std::optional<App::Generated> App::_generate(bool announce) {
    auto plan = _checked_plan();
    if (!plan || !_checked_ranges()) return std::nullopt;
    // The families start empty because they are taken from the document only after the save and
    // the table filling below.
    project::GenerateJob job{std::move(plan->folder), std::move(plan->params), {}, doc_.source_cache()};

    persist_config();

    log_text->clear();
    // Shows the failure in a box and also leaves it in the log, which was cleared just before and
    // so holds this run alone.
    auto fail = [this](const std::string& text) {
        _error_box(text);
        log("ERROR: " + text);
    };
    // A target that is a source file or a device is refused before anything is built.
    auto target_ok = [&] {
        try {
            project::check_target(job);
            return true;
        } catch (const engine::Error& e) {
            fail(e.what());
            return false;
        }
    };
    if (!target_ok()) return std::nullopt;

    // After a restart or a language switch the stored orbit and child overrides reach
    // the build only through the tables and grids.
    try {
        if (_fill_tables_before_generate(job.folder)) log(tr("tables_filled"));
    } catch (const std::exception& e) {
        fail(e.what());
        return std::nullopt;
    }
    // The auto-save has just merged the visual editor's changes into the configuration.
    job.families = doc_.generate_families();
    // Runs on the families gathered after the table filling, so overrides that were just brought
    // back are checked as well.
    if (!_checked_game_values(project::value_problems(job))) return std::nullopt;

    std::optional<engine::BuiltMod> document;
    // A lambda because the build may have to run twice; the second result replaces the first in
    // document.
    auto build = [&] {
        try {
            document = project::build(job, [this](std::string_view line) { log(line); });
            return true;
        } catch (const std::exception& e) {
            fail(e.what());
            return false;
        }
    };
    if (!build()) return std::nullopt;

    // An empty output field is asked about only now, after a successful build, so the user is not
    // made to choose a file for a build that fails.
    std::string output = _output_path();
    if (output.empty()) {
        choose_output();
        output = _output_path();
        if (!output.empty()) {
            // The target check above ran without this path, so the path is put into the job and
            // the check repeated before anything is written.
            job.params.output_path = engine::path_from_utf8(output);
            if (!target_ok()) return std::nullopt;
            // The build read every extension file; one of them is now the target and
            // must not feed the mod written over it.
            if (project::output_was_a_source(job, job.params.output_path)) {
                // Drops the first build's lines, so that the log describes just the build that
                // gets written.
                log_text->clear();
                if (!build()) return std::nullopt;
            }
        }
    }
    // Still empty after the dialog means that no file was chosen; the finished document is
    // dropped.
    if (output.empty()) {
        log(tr("cancelled"));
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    try {
        bytes = project::write(*document, engine::path_from_utf8(output),
                               [this](const std::filesystem::path& mods) { return _take_export_lock(mods); });
    } catch (const std::exception& e) {
        fail(e.what());
        return std::nullopt;
    }
    // An empty result without an exception ends the run quietly, because a cancelled wait for the
    // lock has already logged its own line.
    if (!bytes) return std::nullopt;
    log(texts::replace_placeholder(tr("saved"), "{path}", output));
    // The first save ran before an output path could be chosen, so the state is saved once more
    // after the successful write.
    persist_config();
    if (announce) dialogs_.info(root, tr("done_title"), texts::replace_placeholder(tr("done_msg"), "{path}", output));
    return Generated{std::move(job), output, std::move(*bytes), std::move(*document)};
}

// Tries once without any dialog, so a free folder costs no waiting window. An empty result means
// that the user cancelled the wait.
std::optional<engine::ExportLock> App::_take_export_lock(const std::filesystem::path& mods_folder) {
    std::optional<engine::ExportLock> lock = engine::ExportLock::try_take(mods_folder);
    if (lock) return lock;
    // Another export works there: the window waits without freezing, and may be told to stop.
    const std::string waiting = inputs::lock_wait_line(session_.lang_var->get(), mods_folder, engine::EXPORT_LOCK_WAIT);
    log(waiting);
    // The polling function stores the lock it gains in the outer variable. That same lock is
    // returned, so it is not let go and taken again between the wait and the write.
    const auto end = dialogs_.wait_until(root, tr("mod_export_title"), waiting, [&] {
        lock = engine::ExportLock::try_take(mods_folder);
        return lock.has_value();
    }, engine::EXPORT_LOCK_WAIT);
    if (end == Dialogs::WaitEnd::cancelled) {
        log(tr("mod_export_cancelled"));
        return std::nullopt;
    }
    // Still held after the whole wait: the lock's own refusal says so.
    if (!lock) lock = engine::ExportLock::take(mods_folder, engine::ExportWait{std::chrono::milliseconds(0), {}});
    return lock;
}

void App::export_game_mod() {
    // Remembered in Qt's own settings: the configuration file keeps its members.
    QSettings store;
    // On the first use the folder, name and description are empty and the version is 1.0.0.
    ModExportRequest defaults{to_std(store.value(QStringLiteral("mod_export/mods_folder")).toString()),
                              to_std(store.value(QStringLiteral("mod_export/name")).toString()),
                              to_std(store.value(QStringLiteral("mod_export/description")).toString()),
                              to_std(store.value(QStringLiteral("mod_export/version"), QStringLiteral("1.0.0")).toString())};
    const ModExportLabels labels{tr("mod_export_title"), tr("mod_folder"),  tr("mod_name"), tr("mod_description"),
                                 tr("mod_version"),      tr("choose"),      tr("mod_folder")};
    const auto request = dialogs_.ask_mod_export(root, labels, defaults);
    if (!request) return;
    // Stored as soon as the dialog is accepted, before any check, so a refused or failed export
    // offers the same entries again next time.
    store.setValue(QStringLiteral("mod_export/mods_folder"), qs(request->mods_folder));
    store.setValue(QStringLiteral("mod_export/name"), qs(request->name));
    store.setValue(QStringLiteral("mod_export/description"), qs(request->description));
    store.setValue(QStringLiteral("mod_export/version"), qs(request->version));
    const engine::ModInfo info{request->name, request->description, request->version};
    const std::string& lang = session_.lang_var->get();
    // Refusals are worded in the window's language; other failures keep their own text.
    const auto refused = [&](const std::exception& e) {
        const auto* refusal = dynamic_cast<const engine::Refusal*>(&e);
        return refusal ? inputs::refusal_text(lang, *refusal) : std::string(e.what());
    };
    const auto mods_folder = engine::path_from_utf8(request->mods_folder);
    try {
        // The check gets a job with nothing but the trimmed source folder. It runs ahead of
        // _generate, so a request that cannot be exported is turned down before any build or
        // write.
        const project::GenerateJob job{std::string(engine::trim_blanks(session_.folder_var->get())), {}, {}};
        project::check_export(mods_folder, info, job, engine::path_from_utf8(_output_path()));
    } catch (const engine::Error& e) {
        _error_box(refused(e));
        return;
    }
    const auto made = _generate(false);
    // _generate has already reported why it stopped, so no further message is shown.
    if (!made) return;
    try {
        // Works from the bytes and document that _generate has just written, so the mod and the
        // output file come from the same build.
        const auto exported = project::export_mod(
            mods_folder, info, made->job, made->document, made->bytes, engine::path_from_utf8(made->output),
            [this](const std::filesystem::path& mods) { return _take_export_lock(mods); });
        if (!exported) return;
        const std::string folder = engine::utf8_of(exported->folder);
        // Kept files, leftovers and a failed cleanup do not undo the export: they are logged, and
        // the success message still follows.
        if (!exported->kept.empty()) log(inputs::kept_files_line(lang, exported->kept));
        for (const auto& line : inputs::left_lines(lang, *exported)) log(line);
        if (!exported->cleanup_failure.empty()) log(inputs::cleanup_failure_line(lang, *exported));
        log(texts::replace_placeholder(tr("mod_saved"), "{path}", folder));
        dialogs_.info(root, tr("done_title"), texts::replace_placeholder(tr("mod_done_msg"), "{path}", folder));
    } catch (const std::exception& e) {
        _error_box(refused(e));
        log("ERROR: " + refused(e));
    }
}

}  // namespace ui
