/*
 * Turns a stored configuration or profile, together with the command-line options, into one
 * checked ConfigRun. read_config_run parses the JSON, has its member types checked, and only then
 * lets start_values read it, since a wrong type would otherwise pass unnoticed. --source and --out
 * win over the stored paths; the folder, the output path, the factors and the moon suffix are then
 * checked in that order, so the first fault found is the one reported. Those faults leave as
 * UsageError, while a MemoryError passes through as it is.
 */
#include "cli/config_run.h"

#include "cli/strict_json.h"
#include "cli/usage_error.h"
#include "engine/error.h"
#include "engine/text_forms.h"
#include "engine/utf8_path.h"
#include "project/inputs/build_inputs.h"
#include "project/inputs/value_checks.h"
#include "settings/config_keys.h"
#include "settings/json_access.h"
#include "settings/json_reader.h"
#include "settings/stored_families.h"

#include <variant>

namespace cli {
namespace {

namespace fs = std::filesystem;
using settings::Json;

std::string trimmed(const std::string& text) { return std::string(engine::trim_blanks(text)); }

// The window would take a member of the wrong type as absent; here that would build
// something other than the user meant, so it is refused.
void check_member_types(const Json& cfg, const std::string& file) {
    // A null `v` passes, so an absent member is no fault and the `ok` worked out for it does not
    // count.
    const auto expect = [&](const Json* v, const std::string& path, bool ok, std::string_view expected) {
        if (v != nullptr && !ok)
            throw UsageError(file + ": " + path + ": expected " + std::string(expected) + ", found " + v->type_name());
    };
    for (const std::string_view key : {settings::SOURCE_FOLDER, settings::OUTPUT_PATH, settings::MOON_SUFFIX}) {
        const Json* v = settings::member(cfg, key);
        expect(v, std::string(key), v != nullptr && v->is_string(), "a text");
    }
    for (const std::string_view key : {settings::ORBIT_OVERRIDES, settings::CHILD_OVERRIDES, settings::CHILD_FACTORS,
                                       settings::VISUAL_OVERRIDES, settings::RESOURCE_OVERRIDES, settings::FACTORS}) {
        const Json* v = settings::member(cfg, key);
        expect(v, std::string(key), v != nullptr && v->is_object(), "an object");
    }
    // A typed spawn factor that the build would skip would give other bytes than the user meant.
    const auto id_key = [&](const std::string& key, const std::string& path) {
        if (!settings::read_id_key(key))
            throw UsageError(file + ": " + path + ": '" + key + "' is not a type id");
    };
    // A present member that is no object was already refused by the loop above, so this test skips
    // only an absent one.
    if (const Json* factors = settings::member(cfg, settings::CHILD_FACTORS); factors && factors->is_object())
        for (const auto& parent : factors->items()) {
            const std::string at = json_path(std::string(settings::CHILD_FACTORS), parent.key());
            id_key(parent.key(), at);
            expect(&parent.value(), at, parent.value().is_object(), "an object");
            // The expect above has thrown unless the parent's value is an object, so its items are
            // child entries here.
            for (const auto& child : parent.value().items()) {
                const std::string child_at = json_path(at, child.key());
                id_key(child.key(), child_at);
                expect(&child.value(), child_at, settings::number_of(&child.value()).has_value(), "a number");
            }
        }
    for (const std::string_view key : settings::FACTOR_KEYS) {
        // Both JSON forms pass here; whether a text reads as a factor is decided later by
        // params_from_texts.
        const Json* v = settings::member(settings::member(cfg, settings::FACTORS), key);
        expect(v, json_path(std::string(settings::FACTORS), key), v != nullptr && (v->is_string() || v->is_number()),
               "a text or a number");
    }
}

}  // namespace

ConfigRun read_config_run(const Options& o) {
    const std::string file = *o.config;
    Json cfg;
    try {
        cfg = settings::read_json_file(engine::path_from_utf8(file));
    } catch (const engine::MemoryError&) {
        // This handler stands before the one for engine::Error so that running out of memory is
        // not reported as a usage error.
        throw;
    } catch (const engine::Error& e) {
        throw UsageError(e.what(), "de");
    }
    check_member_types(cfg, file);

    ConfigRun run;
    run.values = settings::start_values(cfg);
    // The options are tested for presence, not content: an empty --source still replaces the
    // stored folder and then fails the folder check below.
    run.source = o.source ? *o.source : trimmed(run.values.source_folder);
    run.out = o.out ? *o.out : trimmed(run.values.output_path);

    // With an error code, is_directory returns false instead of throwing, so a path that cannot be
    // examined gets the same message as a missing folder.
    std::error_code ec;
    if (!fs::is_directory(engine::path_from_utf8(run.source), ec))
        throw UsageError((o.source ? "--source" : file + ": source_folder") + " '" + run.source +
                         "': Bitte einen gültigen Quell-Ordner wählen.", "de");
    // With --mod-folder an empty path is allowed, because mod_file_name then gives the default
    // name. The message can blame the file alone, as parse_options has already refused an empty
    // --out.
    if (run.out.empty() && !o.mod_folder) throw UsageError(file + ": output_path is empty; give --out FILE");

    auto params = inputs::params_from_texts(run.values.factors, run.values.moon_suffix);
    if (const auto* bad = std::get_if<inputs::UnreadableFactor>(&params)) {
        // The one index serves both FACTOR_KEYS and the stored factor texts, so the two must keep
        // the same order.
        const std::size_t k = bad->index;
        const std::string at = file + ": " + json_path(std::string(settings::FACTORS), settings::FACTOR_KEYS[k]) + " ";
        // A fault key means that the factor broke a rule with a text of its own; an empty key
        // means that it was not a number.
        if (!bad->fault_key.empty())
            throw UsageError(at + inputs::factor_fault_text(bad->fault_key, run.values.factors[k], "en"));
        throw UsageError(at + "'" + run.values.factors[k] + "' is not a number");
    }
    try {
        engine::check_moon_suffix(run.values.moon_suffix);
    } catch (const engine::Error& e) {
        throw UsageError(file + ": " + std::string(settings::MOON_SUFFIX) + ": " + e.what(), "de");
    }
    // The variant surely holds the parameters here, since both ways through the branch for an
    // unreadable factor end in a throw.
    run.params = std::get<engine::BuildParams>(std::move(params));
    return run;
}

}  // namespace cli
