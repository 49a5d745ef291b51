#include "ui/guarded_application.h"

#include <exception>
#include <new>
#include <string>

namespace ui {

GuardedApplication::GuardedApplication(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    std::string why;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        why = "Nicht genug Speicher: die Aktion wurde abgebrochen.";
    } catch (const std::exception& e) {
        why = e.what();
    }
    dialogs_.error(activeWindow(), "Fehler", why);
    return false;
}

}  // namespace ui
