#include "ui/app.h"

namespace ui {

// TODO(issue 6): the visual and resource editor.
void App::build_tab_visual(const Pad&) { _add_tab("tab_visual", "Visual / Resources"); }

std::vector<engine::Id> App::_visual_held_ids() const { return {}; }
engine::VisualOverrides App::_visual_collect() const { return {}; }
std::vector<engine::Id> App::_visual_resource_held_ids() const { return {}; }
engine::ResourceOverrides App::_visual_collect_resources() const { return {}; }

}  // namespace ui
