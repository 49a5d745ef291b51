#include "ui/app.h"

#include "engine/error.h"
#include "engine/mod_writer.h"
#include "engine/source_set.h"
#include "engine/text_forms.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/factors.h"
#include "settings/stored_families.h"
#include "texts/placeholder.h"

#include <algorithm>
#include <array>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <exception>

namespace ui {
namespace {

std::string trimmed(const std::string& s) { return std::string(engine::trim_blanks(s)); }

}  // namespace

std::optional<double> App::_parse_val(const TextVarPtr& var) const { return settings::parse_factor_text(var->get()); }

std::optional<std::string> App::_checked_source_folder() {
    std::string folder = trimmed(folder_var->get());
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        dialogs_.error(root, tr("err_title"), tr("err_folder"));
        return std::nullopt;
    }
    return folder;
}

std::optional<engine::BuildParams> App::_checked_build_params() {
    std::array<double, 7> values{};
    std::size_t i = 0;
    for (const auto& [key, var] : fields) {
        const auto v = _parse_val(var);
        if (!v) {
            dialogs_.error(root, tr("err_title"), tr("err_numbers"));
            return std::nullopt;
        }
        values[i++] = *v;
    }
    const std::string suffix = moon_suffix_var ? moon_suffix_var->get() : std::string(settings::DEFAULT_MOON_SUFFIX);
    try {
        engine::check_moon_suffix(suffix);
    } catch (const engine::Error& e) {
        dialogs_.error(root, tr("err_title"), e.what());
        return std::nullopt;
    }
    auto params = settings::make_build_params(values, suffix);
    params.output_path = _output_path();
    return params;
}

std::string App::_output_path() const { return trimmed(output_var->get()); }

void App::run() {
    const auto folder = _checked_source_folder();
    if (!folder) return;
    auto params = _checked_build_params();
    if (!params) return;

    persist_config();

    // The auto-save has just merged the visual editor's changes into the configuration.
    engine::Overrides overrides;
    if (!override_vars.empty()) overrides.orbit_overrides = collect_overrides();
    if (!child_check_vars.empty()) overrides.child_overrides = collect_child_overrides();
    overrides.visual_overrides =
        settings::visual_family_from_json(settings::stored_family(cfg, settings::VISUAL_OVERRIDES));
    overrides.resource_overrides =
        settings::resource_family_from_json(settings::stored_family(cfg, settings::RESOURCE_OVERRIDES));

    log_text->clear();
    auto fail = [this](const std::string& text) {
        dialogs_.error(root, tr("err_title"), text);
        log("ERROR: " + text);
    };
    // A target that is a source file or a device is refused before anything is built.
    auto target_ok = [&](const std::string& output) {
        try {
            engine::check_output_target(*folder, output);
            return true;
        } catch (const engine::Error& e) {
            fail(e.what());
            return false;
        }
    };
    if (!params->output_path.empty() && !target_ok(params->output_path.string())) return;
    std::optional<engine::Element> document;
    auto build = [&] {
        try {
            document = engine::build_mod(*folder, *params, [this](std::string_view line) { log(line); }, overrides);
            return true;
        } catch (const std::exception& e) {
            fail(e.what());
            return false;
        }
    };
    if (!build()) return;

    std::string output = _output_path();
    if (output.empty()) {
        choose_output();
        output = _output_path();
        if (!output.empty()) {
            if (!target_ok(output)) return;
            // The build read every extension file; one of them is now the target and
            // must not feed the mod written over it.
            const auto sources = engine::source_files(*folder);
            if (std::any_of(sources.begin(), sources.end(),
                            [&](const auto& p) { return engine::same_file(p, output); })) {
                params->output_path = output;
                log_text->clear();
                if (!build()) return;
            }
        }
    }
    if (output.empty()) {
        log(tr("cancelled"));
        return;
    }
    try {
        engine::write_mod_file(*document, output);
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    log(texts::replace_placeholder(tr("saved"), "{path}", output));
    persist_config();
    dialogs_.info(root, tr("done_title"), texts::replace_placeholder(tr("done_msg"), "{path}", output));
}

}  // namespace ui
