/*
 * Fits the command-line options and a finished build to the arguments of engine::export_build,
 * turning UTF-8 texts into paths on the way.
 */
#include "cli/mod_export.h"
#include "engine/utf8_path.h"

#include "engine/game_mod.h"

namespace cli {

// Only the last part of the path counts: "out/orbits.xml" gives "orbits.xml".
std::string mod_file_name(const std::string& target) {
    return target.empty() ? std::string(engine::DEFAULT_MOD_FILE_NAME)
                          : engine::utf8_of(engine::path_from_utf8(target).filename());
}

engine::ExportResult export_game_mod(const Options& o, const std::string& source, const engine::BuildParams& params,
                                     const engine::BuiltMod& mod, const std::string& bytes, const std::string& target,
                                     const engine::ExportWait& wait) {
    // Call this only when --mod-folder was given, since `o.mod_folder` is dereferenced without a
    // test.
    return engine::export_build(engine::path_from_utf8(*o.mod_folder), {o.mod_name, o.mod_description, o.mod_version},
                                mod_file_name(target), bytes, mod, params, source,
                                {engine::path_from_utf8(source), engine::path_from_utf8(target)}, wait);
}

}  // namespace cli
