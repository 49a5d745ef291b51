/*
 * Carries a generate run from a stored configuration to a written mod file and on to a game mod
 * folder. families_from_config makes the override families that go into a GenerateJob; build turns
 * the job into a BuiltMod, write serializes that and returns the bytes, and export_mod takes the
 * same mod and bytes further. The functions share no state, so the caller keeps the order and runs
 * the checks before the build. Failures leave as exceptions, while an empty optional from write or
 * export_mod means that no lock was obtained.
 */
#include "project/generate.h"

#include "engine/atomic_file.h"
#include "engine/mod_folder.h"
#include "engine/mod_writer.h"
#include "engine/source_set.h"
#include "engine/text_forms.h"
#include "engine/utf8_path.h"
#include "project/inputs/child_selection.h"
#include "project/inputs/orbit_tables.h"
#include "settings/stored_families.h"

#include <algorithm>

namespace project {
namespace {

namespace fs = std::filesystem;

// A value that is no object and an empty object both count as nothing stored, so neither makes
// families_from_config load the sources.
bool stores(const settings::Json& family) { return family.is_object() && !family.empty(); }

void log_unused_child_factors(const inputs::ChildGrids& grids, const settings::Json& stored_factors,
                              const engine::LogSink& log) {
    // Each reason gives at most one line, and none without entries: the pairs (7, 12) and (7, 15)
    // end up as "7/12, 7/15" behind their reason.
    const inputs::UnusedChildFactors unused = inputs::unused_child_factors(grids, stored_factors);
    const auto line = [&](const inputs::UnusedChildFactors::Entries& entries, std::string_view why) {
        if (entries.empty()) return;
        std::string pairs;
        for (const auto& [parent, child] : entries)
            pairs += (pairs.empty() ? "" : ", ") + engine::integer_text(parent) + "/" + engine::integer_text(child);
        log("child_factors nicht verwendet (" + std::string(why) + "): " + pairs);
    };
    // While the grids are not filled, unused_child_factors puts all pairs under no_grid, so the
    // three lines after this one stay silent.
    line(unused.no_grid, "weder orbit_overrides noch child_overrides gespeichert, die Raster bleiben leer");
    line(unused.unknown_parent, "Eltern-Id ist kein Stern oder Planet der Quelldaten");
    line(unused.unknown_child, "Kind-Id steht nicht im Raster ihres Eltern-Typs");
    line(unused.not_ticked, "Kind nicht angehakt");
}

}  // namespace

engine::Overrides families_from_config(const fs::path& folder, const settings::ConfigValues& values,
                                       const fs::path& output, const engine::LogSink& log) {
    engine::Overrides families;
    // Both pointers stay null unless the block below fills them; the log call after it relies on
    // that to tell unfilled grids.
    inputs::ChildGrids grids;
    // Only the tables and grids bring stored orbit and child values to a build.
    if (stores(values.orbit_overrides) || stores(values.child_overrides)) {
        const inputs::SourceTypes current = engine::load_sources(folder, output).current;
        // Read once here and lent to both grids, which would otherwise each read the lists again.
        const inputs::ChildLists lists = inputs::child_lists(current);
        // The build reads the rows' numbers only: their spawn-factor texts stay "–".
        const inputs::SpawnFactors no_spawn_factors;
        // Star and planet rows go into the same set, so one collect call covers both tables.
        inputs::OverrideVars rows;
        for (const inputs::Categories categories : {inputs::Categories(inputs::STAR_TABLE), inputs::Categories(inputs::PLANET_TABLE)})
            inputs::enter_row_vars(rows, inputs::orbit_table_rows(current, categories, false, values.orbit_overrides,
                                                                  {}, values.language, &no_spawn_factors));
        families.orbit_overrides = inputs::collect_overrides(rows);
        // Stars before planets, the order ChildGrids prescribes.
        grids = {inputs::make_child_grid(current, inputs::STAR_GRID, "id", values.child_overrides,
                                         values.child_factors, &lists),
                 inputs::make_child_grid(current, inputs::PLANET_GRID, "id", values.child_overrides,
                                         values.child_factors, &lists)};
        // Collected from the grids instead of copied from the configuration: a parent whose ticks
        // and factors agree with its own list drops out.
        families.child_overrides = inputs::collect_child_overrides(grids);
    }
    // Stands outside the block so that typed factors are also reported when no grid was made.
    if (log) log_unused_child_factors(grids, values.child_factors, log);
    families.visual_overrides = settings::visual_family_from_json(values.visual_overrides);
    families.resource_overrides = settings::resource_family_from_json(values.resource_overrides);
    return families;
}

void check_target(const GenerateJob& job) {
    if (!job.params.output_path.empty())
        engine::check_output_target(engine::path_from_utf8(job.folder), job.params.output_path);
}

std::vector<engine::ValueProblem> value_problems(const GenerateJob& job) {
    return engine::override_value_problems(job.families);
}

engine::BuiltMod build(const GenerateJob& job, const engine::LogSink& log) {
    // Stands in for an empty `log`, so the builder is handed a sink it can call.
    const engine::LogSink quiet = [](std::string_view) {};
    return engine::build_mod_with_moons(engine::path_from_utf8(job.folder), job.params, log ? log : quiet, job.families,
                                        job.sources);
}

bool output_was_a_source(const GenerateJob& job, const fs::path& output) {
    // The folder is listed anew on each call, and the files are compared through same_file rather
    // than by the text of their paths.
    const auto sources = engine::source_files(engine::path_from_utf8(job.folder));
    return std::any_of(sources.begin(), sources.end(), [&](const fs::path& p) { return engine::same_file(p, output); });
}

std::optional<std::string> write(engine::BuiltMod& mod, const fs::path& output, const LockTaker& take_lock) {
    // Serialized before the lock is asked for: the lock is not held during this work, and a
    // failure here leaves `output` untouched.
    std::string bytes = engine::serialize_mod(mod.root);
    // Declared outside the `if` so that the lock lives until the function returns, after the file
    // is written; inside it, the lock would be gone too early.
    std::optional<engine::ExportLock> lock;
    if (const auto mods_folder = engine::export_lock_folder_for(output)) {
        lock = take_lock(*mods_folder);
        if (!lock) return std::nullopt;
    }
    engine::write_file_atomically(output, bytes);
    return bytes;
}

std::string mod_file_name(const fs::path& output) {
    // The last path component alone counts: "out/my.xml" gives "my.xml".
    return output.empty() ? std::string(engine::DEFAULT_MOD_FILE_NAME) : engine::utf8_of(output.filename());
}

void check_export(const fs::path& mods_folder, const engine::ModInfo& info, const GenerateJob& job,
                  const fs::path& output) {
    engine::check_mod_target(mods_folder, info, {engine::path_from_utf8(job.folder), output});
    engine::check_mod_file_name(mod_file_name(output));
}

std::optional<engine::ExportResult> export_mod(const fs::path& mods_folder, const engine::ModInfo& info,
                                               const GenerateJob& job, const engine::BuiltMod& mod,
                                               const std::string& bytes, const fs::path& output,
                                               const LockTaker& take_lock) {
    // Held until this function returns, so it covers the whole of export_build, which also takes
    // it as an argument.
    const auto lock = take_lock(mods_folder);
    if (!lock) return std::nullopt;
    return engine::export_build(*lock, info, mod_file_name(output), bytes, mod, job.params, job.folder,
                                {engine::path_from_utf8(job.folder), output});
}

}  // namespace project
