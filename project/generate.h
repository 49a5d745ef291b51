#pragma once

#include "engine/build_pipeline.h"
#include "engine/export_lock.h"
#include "engine/game_mod.h"
#include "engine/game_values.h"
#include "engine/overrides.h"
#include "settings/config_values.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Generate and export, as both front ends run them. Each step gives its result or
// throws (engine::Error, engine::Refusal) for the front end to word in its language;
// the front ends only decide what to ask and what to print between the steps.
namespace project {

// What a generate run builds from, with what, and where it writes.
struct GenerateJob {
    std::string folder;  // the source folder as the user gave it (the export's description names it)
    engine::BuildParams params;  // params.output_path: the mod file; empty while none is chosen
    engine::Overrides families;
    // Keeps the parsed source files for the next run over the same bytes (the window's).
    engine::SourceCache* sources = nullptr;
};

// The families a generate run builds with from a configuration alone, as the window
// builds them after a restart: orbit and child from the tables and grids the stored
// values make over the types of `folder` when the configuration stores orbit or child
// overrides (no types are read otherwise), visual and resource as stored. `output` is
// never read as a source. `log` hears which stored typed spawn factors the grids do
// not use, a line per reason. Throws engine::Error when the sources do not load.
engine::Overrides families_from_config(const std::filesystem::path& folder, const settings::ConfigValues& values,
                                       const std::filesystem::path& output, const engine::LogSink& log = {});

// Refuses, before anything is built, a target that is a source file or a device
// (engine::Error). An empty target passes: nothing is written to it.
void check_target(const GenerateJob& job);

// The values of the job's families the game cannot use; empty when it can use all.
std::vector<engine::ValueProblem> value_problems(const GenerateJob& job);

// The mod with its moon duplicates, logged line by line to `log` when there is one.
engine::BuiltMod build(const GenerateJob& job, const engine::LogSink& log);

// True when `output` is one of the source files a build of `folder` reads, so that a
// build made before it was chosen must be made again without it.
bool output_was_a_source(const GenerateJob& job, const std::filesystem::path& output);

// Takes the export lock of a mods folder, or gives nullopt when the user stopped the wait.
using LockTaker = std::function<std::optional<engine::ExportLock>(const std::filesystem::path& mods_folder)>;

// Writes the mod file to `output` as one whole file and returns its bytes. Inside an
// exported mod folder it first waits, through `take_lock`, for any export there, so
// that the file never lands in a folder being swapped out; nullopt when that wait was
// stopped (nothing written).
std::optional<std::string> write(engine::BuiltMod& mod, const std::filesystem::path& output, const LockTaker& take_lock);

// The name the mod file takes in a game mod folder: that of `output`, or the default name.
std::string mod_file_name(const std::filesystem::path& output);

// Refuses (engine::Refusal, engine::Error) a game mod that cannot go to
// <mods_folder>/<info.name>/ or a mod file name it cannot hold, before anything is built.
void check_export(const std::filesystem::path& mods_folder, const engine::ModInfo& info, const GenerateJob& job,
                  const std::filesystem::path& output);

// Writes the game mod folder of a finished build whose file went (or would go) to
// `output`: the file's `bytes`, mod.json, the description and the orbit picture.
// nullopt when the wait for the mods folder's lock was stopped.
std::optional<engine::ExportResult> export_mod(const std::filesystem::path& mods_folder, const engine::ModInfo& info,
                                               const GenerateJob& job, const engine::BuiltMod& mod,
                                               const std::string& bytes, const std::filesystem::path& output,
                                               const LockTaker& take_lock);

}  // namespace project
