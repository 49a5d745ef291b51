#include "ui/app.h"

#include "engine/atomic_file.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/family_merge.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"
#include "settings/stored_families.h"

#include <QMainWindow>

#include <exception>

namespace ui {
namespace {

// The values every save takes from the window; the families are filled by the caller.
settings::ConfigValues window_values(const App& app) {
    settings::ConfigValues v;
    v.source_folder = app.folder_var->get();
    v.output_path = app.output_var->get();
    std::size_t i = 0;
    for (const auto& [key, var] : app.fields) v.factors[i++] = var->get();
    v.language = app.lang_var->get();
    if (app.star_criterion_var) {
        v.star_criterion = app.star_criterion_var->get();
        v.star_min = app.star_min_var->get();
        v.star_max = app.star_max_var->get();
    }
    if (app.moon_suffix_var) v.moon_suffix = app.moon_suffix_var->get();
    return v;
}

}  // namespace

settings::Json App::merged_visual_family() const {
    const settings::Json stored = settings::stored_family(cfg, settings::VISUAL_OVERRIDES);
    if (_visual_vars.empty()) return stored;
    return settings::merge_visual_changes(stored, _visual_held_ids(), _visual_collect());
}

settings::Json App::merged_resource_family() const {
    const settings::Json stored = settings::stored_family(cfg, settings::RESOURCE_OVERRIDES);
    if (_visual_vars.empty()) return stored;
    return settings::merge_resource_changes(stored, _visual_resource_held_ids(), _visual_collect_resources());
}

void App::persist_config() {
    settings::ConfigValues v = window_values(*this);
    v.orbit_overrides = override_vars.empty() ? settings::stored_family(cfg, settings::ORBIT_OVERRIDES)
                                              : settings::orbit_family_to_json(collect_overrides());
    v.child_overrides = child_check_vars.empty() ? settings::stored_family(cfg, settings::CHILD_OVERRIDES)
                                                 : settings::child_family_to_json(collect_child_overrides());
    v.visual_overrides = merged_visual_family();
    v.resource_overrides = merged_resource_family();
    cfg = settings::compose_config(v);
    // A failed auto-save is not reported; the in-memory configuration goes on.
    config_file_.save(cfg);
}

void App::save_config_as_profile() {
    settings::ConfigValues v = window_values(*this);
    v.orbit_overrides =
        override_vars.empty() ? settings::Json::object() : settings::orbit_family_to_json(collect_overrides());
    v.child_overrides =
        child_check_vars.empty() ? settings::Json::object() : settings::profile_child_family(collect_child_overrides());
    const settings::Json profile = settings::compose_profile(v);

    FileDialogSpec request;
    request.title = tr("cfg_save_title");
    request.default_suffix = "json";
    request.filter_label = "JSON-Konfiguration";
    request.filter_pattern = "*.json";
    const std::string path = dialogs_.save_file(root, request);
    if (path.empty()) return;
    try {
        settings::write_json_file(path, profile);
    } catch (const std::exception& e) {
        dialogs_.error(root, tr("err_title"), e.what());
        return;
    }
    dialogs_.info(root, tr("done_title"),
                  tr("cfg_save_as") + ":\n" + std::filesystem::path(path).filename().string());
}

void App::load_config_from_profile() {
    FileDialogSpec request;
    request.title = tr("cfg_load_title");
    request.filter_label = "JSON-Konfiguration";
    request.filter_pattern = "*.json";
    const std::string path = dialogs_.open_file(root, request);
    if (path.empty()) return;
    try {
        const settings::Json profile = settings::read_json_file(path);
        settings::ConfigValues v = window_values(*this);
        settings::apply_profile(profile, v);
        folder_var->set(v.source_folder);
        output_var->set(v.output_path);
        lang_var->set(v.language);
        std::size_t i = 0;
        for (const auto& [key, var] : fields) var->set(v.factors[i++]);
        if (star_criterion_var) {
            star_criterion_var->set(v.star_criterion);
            star_min_var->set(v.star_min);
            star_max_var->set(v.star_max);
        }
        cfg = profile;
        render_after_profile_load();
    } catch (const std::exception& e) {
        dialogs_.error(root, "Fehler", std::string("Konnte Konfiguration nicht laden: ") + e.what());
        return;
    }
    dialogs_.info(root, "Erfolg",
                  "Konfiguration '" + std::filesystem::path(path).filename().string() + "' geladen.");
}

}  // namespace ui
