/*
 * Judges an installation by its path alone and places the settings under the user's generic
 * configuration folder.
 */
#include "ui/user_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace ui {

bool is_installed_program(const QString& program_dir) { return program_dir.startsWith(QStringLiteral("/usr/")); }

QString user_settings_folder() {
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Lunavex"));
    // The path is returned even when the folder cannot be made.
    QDir().mkpath(dir);
    return dir;
}

}  // namespace ui
