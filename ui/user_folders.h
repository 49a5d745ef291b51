#pragma once

#include <QString>

namespace ui {

// True when the program in `program_dir` was installed rather than unpacked or built
// in place: an installed program keeps its settings per user, even where it could
// write beside itself.
bool is_installed_program(const QString& program_dir);

// The user's own folder for this program's settings (made when missing):
// ~/.config/Lunavex on Linux, %APPDATA%\Lunavex on Windows.
QString user_settings_folder();

}  // namespace ui
