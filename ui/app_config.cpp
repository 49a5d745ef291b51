#include "ui/app.h"

#include "engine/atomic_file.h"
#include "engine/utf8_path.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"
#include "texts/placeholder.h"

#include <QMainWindow>

#include <exception>

namespace ui {

void App::persist_config() { _persist(); }

bool App::_may_close() {
    if (_persist()) return true;
    return dialogs_.ask_yes_no(root, tr("err_title"),
                               texts::replace_placeholder(tr("close_unsaved"), "{error}", config_file_.last_error()));
}

bool App::_persist() {
    session_.cfg = doc_.compose_saved();
    // A failed auto-save is not reported; the in-memory configuration goes on.
    const bool saved = config_file_.save(session_.cfg);
    if (saved) doc_.mark_saved();
    _update_title();
    return saved;
}

void App::save_config_as_profile() {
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
        dialogs_.error(root, tr("err_title"), e.what());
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
    const OneStep step(*this);
    try {
        doc_.apply_profile(settings::read_json_file(engine::path_from_utf8(path)));
        render_after_profile_load();
    } catch (const std::exception& e) {
        dialogs_.error(root, tr("err_title"), texts::replace_placeholder(tr("cfg_load_failed"), "{error}", e.what()));
        return;
    }
    const std::string name = engine::utf8_of(engine::path_from_utf8(path).filename());
    dialogs_.info(root, tr("cfg_loaded_title"), texts::replace_placeholder(tr("cfg_loaded"), "{name}", name));
}

}  // namespace ui
