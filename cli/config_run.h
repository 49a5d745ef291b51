#pragma once

#include "cli/options.h"
#include "engine/build_pipeline.h"
#include "settings/config_values.h"

#include <filesystem>
#include <string>

namespace cli {

// A --config call: the window's start values from the file and what its generate
// run takes from them.
struct ConfigRun {
    std::string source;  // --source as given, else the file's source_folder trimmed
    std::string out;     // --out as given, else the file's output_path trimmed
    engine::BuildParams params;
    settings::ConfigValues values;
};

// Reads the configuration or profile named by --config, never writing it. Throws
// UsageError naming the file when it is no JSON object or a member used here has the
// wrong JSON type, and for a source that is no folder, an empty output path or a
// factor that does not read.
ConfigRun read_config_run(const Options& options);

// The four override families of the window after "Werte laden" over `folder` and
// "Mod erzeugen" with no edits: orbit and child families collected from the tables
// and grids as they fill from `values`, visual and resource families as stored.
// `output` is the file to be written, which is not read as a source. Throws
// engine::Error when the sources do not load.
engine::Overrides window_families(const std::filesystem::path& folder, const settings::ConfigValues& values,
                                  const std::filesystem::path& output = {});

}  // namespace cli
