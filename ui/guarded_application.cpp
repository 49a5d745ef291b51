/*
 * Catches what an event handler throws and shows it in an error box, after which the event counts
 * as not handled and the event loop goes on.
 */
#include "ui/guarded_application.h"

#include "texts/translations.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace ui {

GuardedApplication::GuardedApplication(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

void GuardedApplication::follow_language(std::function<std::string()> language) { language_ = std::move(language); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    std::string why;
    bool out_of_memory = false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand first; otherwise
        // what() would replace the translated text.
        out_of_memory = true;
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Asked at each failure, so the box follows a language changed while the program runs.
    const std::string lang = language_ ? language_() : std::string("de");
    if (out_of_memory) why = texts::t(lang, "out_of_memory");
    dialogs_.error(activeWindow(), std::string(texts::t(lang, "err_title")), why);
    return false;
}

}  // namespace ui
