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

}  // namespace cli
