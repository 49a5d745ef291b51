/*
 * Carries one command-line call from its arguments to an exit code: 0 for success, 1 for a failed
 * run, 2 for a call that was wrong. A first stage reads the options and the input files, a second
 * checks the targets, builds, writes the mod file and then exports the game mod folder. Calls with
 * and without --config fill the same job, so both share the steps after that. Progress and results
 * go to one stream, errors and warnings to the other.
 */
#include "cli/run.h"
#include "engine/utf8_path.h"

#include "cli/config_run.h"
#include "cli/options.h"
#include "cli/overrides_file.h"
#include "cli/usage_error.h"
#include "engine/error.h"
#include "engine/export_lock.h"
#include "engine/game_finder.h"
#include "engine/mod_writer.h"
#include "project/generate.h"
#include "project/inputs/export_texts.h"
#include "settings/factors.h"
#include "texts/translations.h"

#include <filesystem>
#include <new>

namespace cli {
namespace {

namespace fs = std::filesystem;

// Needs o.source to be set, which parse_options ensures when there is no --config. With the
// error_code a path that cannot be examined counts as no folder; a filesystem_error thrown here
// would pass the handlers around this call.
void check_paths(const Options& o) {
    std::error_code ec;
    if (!fs::is_directory(engine::path_from_utf8(*o.source), ec))
        throw UsageError("--source '" + *o.source + "': Bitte einen gültigen Quell-Ordner wählen.", "de");
}

// The hint follows the language of the message above it, so that one failure does not mix two.
int usage_failure(std::ostream& err, const UsageError& e) {
    err << "lunavex-cli: " << e.what() << '\n'
        << (e.lang() == "de" ? "Die Optionen zeigt 'lunavex-cli --help'.\n" : "Try 'lunavex-cli --help' for the options.\n");
    return 2;
}

// One installation a line, as the options that take it: a line pastes into the next call.
int list_games(std::ostream& out, std::ostream& err) {
    const auto found = engine::find_game(engine::game_search_places());
    if (found.empty()) {
        err << texts::t("de", "game_not_found") << '\n';
        return 1;
    }
    // The quotes keep a path with spaces one argument when the line is pasted.
    for (const auto& game : found)
        out << game.store << ": --source \"" << engine::utf8_of(game.data) << "\" --mod-folder \""
            << engine::utf8_of(game.mods) << "\"\n";
    return 0;
}

// Kept reachable from here, so that a leak checker does not count it as lost; volatile,
// so that the compiler does not drop a pointer nothing reads.
const engine::BuiltMod* volatile left_to_exit = nullptr;

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Teardown teardown) {
    Options o;
    std::optional<ConfigRun> config;
    engine::Overrides overrides;
    try {
        o = parse_options(args);
        // These calls must return before o.source is read below: parse_options lets them pass
        // without a source.
        if (o.help) {
            out << usage_text();
            return 0;
        }
        if (o.version) {
            out << "lunavex-cli " << LUNAVEX_VERSION << '\n';
            return 0;
        }
        if (o.find_game) return list_games(out, err);
        if (o.config) {
            // No check_paths here: read_config_run already refuses a source that is no folder.
            config = read_config_run(o);
            if (o.mod_folder) {
                // An engine::Error has no handler of its own in this stage; as a UsageError it
                // names the config file and ends in exit code 2.
                try {
                    engine::check_mod_file_name(project::mod_file_name(engine::path_from_utf8(config->out)));
                } catch (const engine::Error& e) {
                    throw UsageError(*o.config + ": output_path: " + e.what(), "de");
                }
            }
        } else {
            check_paths(o);
            if (o.overrides) overrides = read_overrides_file(engine::path_from_utf8(*o.overrides));
        }
    } catch (const UsageError& e) {
        return usage_failure(err, e);
    } catch (const engine::MemoryError& e) {
        err << "ERROR: " << e.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << "ERROR: nicht genug Speicher beim Lesen der Argumente und Dateien\n";
        return 1;
    }

    project::GenerateJob job;
    // The job stands outside the try so that the handler for exhausted memory can still name the
    // source.
    job.folder = config ? config->source : *o.source;
    const std::string& source = job.folder;
    try {
        // Every path below is made from UTF-8 text, as Windows needs it.
        const std::string target = config ? config->out : o.out.value_or("");
        job.params = config ? config->params : settings::make_build_params(o.factors, o.moon_suffix);
        job.params.output_path = engine::path_from_utf8(target);
        // Checked before the build, so that a bad target costs no build time; the job needs its
        // folder and output path by now.
        project::check_target(job);
        const engine::ModInfo info{o.mod_name, o.mod_description, o.mod_version};
        if (o.mod_folder) project::check_export(engine::path_from_utf8(*o.mod_folder), info, job, job.params.output_path);
        // The log is a courtesy: a reader that went away must not cost the mod file.
        const engine::LogSink log = [&](std::string_view line) { out << line << '\n' << std::flush; };
        if (config) {
            // These values have not been checked yet, while those of an --overrides file were on
            // reading.
            job.families = project::families_from_config(engine::path_from_utf8(source), config->values,
                                                         job.params.output_path, log);
            require_game_values(job.families, *o.config);
        } else {
            job.families = std::move(overrides);
        }
        // Under Teardown::left_to_exit the first successful call in a process hands this build
        // over at the end; a later one finds the pointer set and destroys its own.
        engine::BuiltMod mod = project::build(job, log);
        // Both callbacks below hold a reference to this object, so it must outlive the write and
        // the export.
        engine::ExportWait wait;
        wait.waiting = [&](const fs::path& mods_folder) {
            out << inputs::lock_wait_line("de", mods_folder, wait.limit) << std::endl;
        };
        const project::LockTaker take_lock = [&](const fs::path& mods_folder) {
            return std::optional(engine::ExportLock::take(mods_folder, wait));
        };
        std::string bytes;
        // An empty target means that only the mod folder was asked for; the bytes are then made
        // without a file.
        if (!target.empty()) {
            bytes = *project::write(mod, job.params.output_path, take_lock);
            out << "Gespeichert unter: " << target << std::endl;
        } else {
            bytes = engine::serialize_mod(mod.root);
        }
        if (o.mod_folder) {
            const auto made = *project::export_mod(engine::path_from_utf8(*o.mod_folder), info, job, mod, bytes,
                                                   job.params.output_path, take_lock);
            if (!made.kept.empty()) out << inputs::kept_files_line("de", made.kept) << '\n';
            for (const auto& line : inputs::left_lines("de", made)) out << line << '\n';
            // Only a warning: the export stands and the exit code stays 0.
            if (!made.cleanup_failure.empty()) err << "WARNUNG: " << inputs::cleanup_failure_line("de", made) << '\n';
            out << "Spiel-Mod gespeichert unter: " << engine::utf8_of(made.folder) << std::endl;
        }
        // The file is written: short of memory here, the document is simply taken apart.
        if (teardown == Teardown::left_to_exit && !left_to_exit)
            left_to_exit = new (std::nothrow) engine::BuiltMod(std::move(mod));
        return 0;
    } catch (const UsageError& e) {
        // Still reachable here, as require_game_values throws it for a bad value in the config
        // file.
        return usage_failure(err, e);
    } catch (const std::bad_alloc&) {
        err << "ERROR: nicht genug Speicher beim Erzeugen aus '" << source << "'\n";
        return 1;
    } catch (const std::exception& e) {
        // Engine errors carry their own text; anything else (file system) shows as it comes.
        err << "ERROR: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace cli
