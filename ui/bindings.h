#pragma once

#include "project/inputs/var.h"
#include "ui/logic/input_names.h"

class QComboBox;
class QLineEdit;

namespace ui {

// Keeps an entry and a text variable equal in both directions for the entry's lifetime.
void bind_entry(QLineEdit* entry, const TextVarPtr& var);

// Shows the variable's value in a read-only combo box; a picked entry sets the variable.
// An entry with item data stands for that value (its text is only shown), others for their text.
void bind_combo(QComboBox* combo, const TextVarPtr& var);

}  // namespace ui
