/*
 * Saves the configuration, decides whether the window may close, and moves profiles in and out of
 * JSON files. A save composes the document into the configuration and then goes through
 * _write_config, which notices a file changed on disk and lets the user choose which version wins.
 * The outcome has three values because closing must tell a failed write, which the user may
 * accept, from an undecided choice, which keeps the window open. When the lock is reported as
 * taken, read_only_ turns these saves off.
 */
#include "ui/app.h"

#include "engine/atomic_file.h"
#include "engine/utf8_path.h"
#include "settings/config_lock.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"
#include "texts/placeholder.h"

#include <QMainWindow>

#include <exception>

namespace ui {

void App::persist_config() { _persist(); }

bool App::_may_close() {
    // What was typed last counts as a change of this window's own.
    _record_step();
    // Wrong entries are settled before the save below, so going back to fix them stops the close
    // with the file still untouched.
    if (!_close_with_wrong_entries()) return false;
    if (read_only_) {
        // Nothing is written here, so the question is needed just when changes would be lost.
        if (!doc_.modified()) return true;
        return dialogs_.ask_yes_no(root, tr("config_in_use_title"), _with_config_path(tr("close_not_saving")));
    }
    // A window with no change of its own leaves a file another one rewrote as it is.
    if (!doc_.modified() && config_file_.changed_on_disk()) return true;
    switch (_persist_outcome()) {
    case Saved::written: return true;
    // The user has already answered one question without picking a version, so the window stays
    // open without a second one. A failed save instead falls through to the question below.
    case Saved::kept_open: return false;
    case Saved::failed: break;
    }
    return dialogs_.ask_yes_no(root, tr("err_title"),
                               texts::replace_placeholder(tr("close_unsaved"), "{error}", config_file_.last_error()));
}

bool App::_close_with_wrong_entries() {
    const std::vector<inputs::Tables::WrongEntry> wrong = tables_.wrong_entries();
    if (wrong.empty()) return true;
    std::string rows;
    for (const auto& w : wrong) rows += "\n" + _wrong_entry_line(w);
    const int choice = dialogs_.ask_choice(root, tr("err_title"),
                                           texts::replace_placeholder(tr("close_wrong_cells"), "{rows}", rows),
                                           {tr("close_fix_cells"), tr("close_keep_last")}, 0);
    // Only answer 1 gives up the typed text for the last numbers. Any other answer keeps the
    // window open and brings up the tab of the first wrong entry.
    if (choice != 1) {
        _select_tab(_table_tab_of(wrong.front().id));
        return false;
    }
    doc_.restore_last_numbers();
    return true;
}

// Also true for a read-only window and after the file's version was taken, since both report
// written.
bool App::_persist() { return _persist_outcome() == Saved::written; }

App::Saved App::_persist_outcome() {
    doc_.compose_config();
    // A failed auto-save is not reported; the in-memory configuration goes on.
    const Saved saved = _write_config();
    _update_title();
    return saved;
}

App::Saved App::_write_config() {
    // A window that does not save has nothing to fail.
    if (read_only_) return Saved::written;
    if (config_file_.changed_on_disk()) {
        // Answer 0 goes on to overwrite the file, answer 1 loads it over the window's state, and
        // anything else leaves both as they are.
        const int choice = dialogs_.ask_choice(root, tr("config_changed_title"), _with_config_path(tr("config_changed")),
                                               {tr("config_keep_mine"), tr("config_take_file")}, 0);
        if (choice == 1) {
            _take_config_file();
            return Saved::written;
        }
        if (choice != 0) return Saved::kept_open;
    }
    if (!config_file_.save(session_.cfg)) {
        // Said once, so that a run of auto-saves does not fill the log.
        if (!told_save_failure_) log(texts::replace_placeholder(tr("config_not_saved"), "{error}", config_file_.last_error()));
        told_save_failure_ = true;
        return Saved::failed;
    }
    doc_.mark_saved();
    return Saved::written;
}

void App::_take_config_file() {
    doc_.take_config(config_file_.load());
    // The visual editor shows the type it showed, from the file's values.
    if (inputs_._visual_current_oid && visual_._visual_param_frame) _visual_show();
    render_after_profile_load();
    // Comes after the rendering, so that whatever the rendering changes in the document counts as
    // saved too.
    doc_.mark_saved();
    log(tr("config_taken"));
}

std::string App::_with_config_path(const std::string& text) const {
    return texts::replace_placeholder(text, "{path}", engine::utf8_of(config_file_.path()));
}

void App::_take_config_lock() {
    config_lock_ = std::make_unique<settings::ConfigLock>(config_file_.path());
    if (config_lock_->state() != settings::ConfigLock::State::taken) return;
    read_only_ = true;
    const int choice = dialogs_.ask_choice(root, tr("config_in_use_title"), _with_config_path(tr("config_in_use")),
                                           {tr("config_open_unsaved"), tr("config_stop")}, 0);
    stopped_ = choice != 0;
}

void App::save_config_as_profile() {
    // Composed before the dialog opens; the file gets the state from the moment of the command.
    const settings::Json profile = doc_.compose_profile_object();

    FileDialogSpec request;
    request.title = tr("cfg_save_title");
    request.default_suffix = "json";
    request.filter_label = tr("cfg_filter");
    request.filter_pattern = "*.json";
    const std::string path = dialogs_.save_file(root, request);
    if (path.empty()) return;
    try {
        settings::write_json_file(engine::path_from_utf8(path), profile);
    } catch (const std::exception& e) {
        _error_box(e.what());
        return;
    }
    dialogs_.info(root, tr("done_title"),
                  tr("cfg_save_as") + ":\n" + engine::utf8_of(engine::path_from_utf8(path).filename()));
}

void App::load_config_from_profile() {
    FileDialogSpec request;
    request.title = tr("cfg_load_title");
    request.filter_label = tr("cfg_filter");
    request.filter_pattern = "*.json";
    const std::string path = dialogs_.open_file(root, request);
    if (path.empty()) return;
    // Created after the cancel check, so a dismissed dialog never gets here. Its scope spans the
    // load, the rendering and the error path.
    const OneStep step(*this);
    try {
        // The file is read before apply_profile is entered, so an unreadable file leaves the
        // document as it was.
        if (doc_.apply_profile(settings::read_json_file(engine::path_from_utf8(path)))) log(tr("cfg_kept_visual"));
        render_after_profile_load();
    } catch (const std::exception& e) {
        _error_box(texts::replace_placeholder(tr("cfg_load_failed"), "{error}", e.what()));
        return;
    }
    const std::string name = engine::utf8_of(engine::path_from_utf8(path).filename());
    dialogs_.info(root, tr("cfg_loaded_title"), texts::replace_placeholder(tr("cfg_loaded"), "{name}", name));
}

}  // namespace ui
