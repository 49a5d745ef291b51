#include "ui/app.h"
#include "ui/guarded_application.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    ui::QtDialogs dialogs;
    ui::GuardedApplication application(argc, argv, dialogs);
    QApplication::setApplicationName(QStringLiteral("Lunavex"));
    QMainWindow window;
    ui::App app(&window, dialogs, ui::default_config_path());
    window.show();
    return QApplication::exec();
}
