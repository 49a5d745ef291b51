#include "cli/mod_export.h"

#include "engine/game_mod.h"
#include "engine/orbit_picture.h"

namespace cli {

std::filesystem::path export_game_mod(const Options& o, const std::string& source, const engine::BuildParams& params,
                                      const engine::Overrides& overrides, const engine::Element& root,
                                      const std::string& bytes, const std::string& target) {
    const engine::ModInfo info{o.mod_name, o.mod_description, o.mod_version};
    engine::BuildSummary summary;
    summary.params = params;
    summary.orbit_overrides = !overrides.orbit_overrides.empty();
    summary.child_overrides = !overrides.child_overrides.empty();
    summary.visual_overrides = !overrides.visual_overrides.empty();
    summary.resource_overrides = !overrides.resource_overrides.empty();
    summary.source_folder = source;
    summary.date = engine::today_utc();
    const std::string file_name = target.empty() ? std::string(engine::DEFAULT_MOD_FILE_NAME)
                                                 : std::filesystem::path(target).filename().string();
    return engine::write_game_mod(*o.mod_folder, info, file_name, bytes,
                                  engine::description_text(info, summary, root),
                                  engine::encode_png(engine::orbit_picture(root)));
}

}  // namespace cli
