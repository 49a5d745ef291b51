#pragma once

#include "project/inputs/var.h"
#include "ui/logic/input_names.h"
#include "project/visual_entries.h"
#include "ui/logic/visual_resource_panel.h"

#include <functional>
#include <string_view>

class QWidget;

namespace ui {

// The visual parameter rows of one type into the empty `content`: a slider and an entry
// per colour channel and per number, sharing the input's variable. `colour_changed`
// runs after every change of a channel, by slider or by typing.
void build_parameter_panel(QWidget* content, const VisualEntry& entry, const std::function<void()>& colour_changed,
                           std::string_view lang);

// The resource and bonus rows of one type into the empty `content`; the add row, when
// the panel offers choices, binds its choice box to `add_choice` and runs `add`. Fixed
// texts are looked up in `lang`.
void build_resource_panel(QWidget* content, const ResourcePanel& panel, const TextVarPtr& add_choice,
                          const std::function<void()>& add, std::string_view lang);

}  // namespace ui
