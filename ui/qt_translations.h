#pragma once

#include <string>
#include <string_view>

namespace ui {

// The file name of Qt's own translations for a language code of the window:
// "qtbase_de", "qtbase_zh_CN", …; German's for an unknown code.
std::string qt_translation_name(std::string_view lang);

// Installs Qt's own translations (standard buttons, file dialogs) for `lang` in place
// of those installed before. False when the file is missing: Qt then speaks English.
bool use_qt_translations(std::string_view lang);

}  // namespace ui
