#include "ui/app.h"

#include "engine/atomic_file.h"
#include "engine/utf8_path.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/family_merge.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"
#include "settings/stored_families.h"
#include "texts/placeholder.h"

#include <QMainWindow>

#include <exception>

namespace ui {

settings::Json App::merged_visual_family() const {
    const settings::Json stored = settings::stored_family(session_.cfg, settings::VISUAL_OVERRIDES);
    if (visual_._visual_vars.empty()) return stored;
    return settings::merge_visual_changes(stored, _visual_held_ids(), _visual_collect());
}

settings::Json App::merged_resource_family() const {
    const settings::Json stored = settings::stored_family(session_.cfg, settings::RESOURCE_OVERRIDES);
    if (visual_._visual_vars.empty()) return stored;
    return settings::merge_resource_changes(stored, _visual_resource_held_ids(), _visual_collect_resources());
}

void App::persist_config() { _persist(); }

bool App::_may_close() {
    if (_persist()) return true;
    return dialogs_.ask_yes_no(root, tr("err_title"),
                               texts::replace_placeholder(tr("close_unsaved"), "{error}", config_file_.last_error()));
}

bool App::_persist() {
    settings::ConfigValues v = session_.field_values();
    const settings::Json stored_orbit = settings::stored_family(session_.cfg, settings::ORBIT_OVERRIDES);
    v.orbit_overrides = tables_.tables_filled() ? tables_.orbit_family_to_store(stored_orbit) : stored_orbit;
    v.child_overrides = tables_.grids_filled() ? settings::child_family_to_json(collect_child_overrides())
                                               : settings::stored_family(session_.cfg, settings::CHILD_OVERRIDES);
    v.child_factors = tables_.grids_filled() ? tables_.child_factors_to_store()
                                             : settings::stored_family(session_.cfg, settings::CHILD_FACTORS);
    v.visual_overrides = merged_visual_family();
    v.resource_overrides = merged_resource_family();
    session_.cfg = settings::compose_config(v);
    // A failed auto-save is not reported; the in-memory configuration goes on.
    return config_file_.save(session_.cfg);
}

void App::save_config_as_profile() {
    settings::ConfigValues v = session_.field_values();
    v.orbit_overrides =
        tables_.tables_filled() ? settings::orbit_family_to_json(collect_overrides()) : settings::Json::object();
    v.child_overrides =
        tables_.grids_filled() ? settings::profile_child_family(collect_child_overrides()) : settings::Json::object();
    v.child_factors = tables_.grids_filled() ? tables_.child_factors_to_store() : settings::Json::object();
    const settings::Json profile = settings::compose_profile(v);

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
    try {
        const settings::Json profile = settings::read_json_file(engine::path_from_utf8(path));
        settings::ConfigValues v = session_.field_values();
        settings::apply_profile(profile, v);
        session_.set_fields(v);
        session_.cfg = profile;
        render_after_profile_load();
    } catch (const std::exception& e) {
        dialogs_.error(root, tr("err_title"), texts::replace_placeholder(tr("cfg_load_failed"), "{error}", e.what()));
        return;
    }
    const std::string name = engine::utf8_of(engine::path_from_utf8(path).filename());
    dialogs_.info(root, tr("cfg_loaded_title"), texts::replace_placeholder(tr("cfg_loaded"), "{name}", name));
}

}  // namespace ui
