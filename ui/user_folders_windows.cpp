#include "ui/user_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

// The installer puts its uninstaller beside the program; an unpacked zip has none.
bool is_installed_program(const QString& program_dir) {
    return QFileInfo::exists(QDir(program_dir).filePath(QStringLiteral("uninstall.exe")));
}

// The roaming application data folder, which follows the user from machine to machine.
QString user_settings_folder() {
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("Lunavex"));
    QDir().mkpath(dir);
    return dir;
}

}  // namespace ui
