/*
 * Starts the Qt application and its one main window, then runs the event loop until it ends. The
 * dialogs and the application object are made first, so they outlive the window and the app.
 */
#include "engine/game_finder.h"
#include "ui/app.h"
#include "ui/guarded_application.h"
#include "ui/quit_signals.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    ui::QtDialogs dialogs;
    ui::GuardedApplication application(argc, argv, dialogs);
    // Qt's settings store (window state, export answers) lands in ~/.config/Lunavex/.
    QApplication::setOrganizationName(QStringLiteral("Lunavex"));
    QApplication::setApplicationName(QStringLiteral("Lunavex"));
    QMainWindow window;
    ui::App app(&window, dialogs, ui::default_config_path(),
                [] { return engine::find_game(engine::game_search_places()); });
    if (app.stopped()) return 0;
    application.follow_language([&app] { return app.document().session().lang_var->get(); });
    ui::close_on_quit_signals(&window);
    window.show();
    const int status = QApplication::exec();
    // The callback refers to app, which is destroyed before application, so it is dropped here.
    application.follow_language(nullptr);  // the window goes first
    return status;
}
