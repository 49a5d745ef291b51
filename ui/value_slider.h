#pragma once

#include "project/inputs/var.h"
#include "ui/logic/input_names.h"
#include "ui/logic/visual_slider.h"

class QLineEdit;
class QSlider;

namespace ui {

// A horizontal slider over `scale` that moves with the text of `entry` (bound to `var`)
// and, when the user moves it, writes its value into `var`. A slider that follows typing
// leaves the typed text as it stands.
QSlider* value_slider(QLineEdit* entry, const TextVarPtr& var, const SliderScale& scale, int length);

}  // namespace ui
