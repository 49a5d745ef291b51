#include "ui/app.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lunavex"));
    QMainWindow window;
    ui::QtDialogs dialogs;
    ui::App app(&window, dialogs, ui::default_config_path());
    window.show();
    return QApplication::exec();
}
