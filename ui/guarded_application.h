#pragma once

#include "ui/dialogs.h"

#include <QApplication>

#include <functional>
#include <string>

namespace ui {

// The application object of the window. A failure that escapes an event handler
// (running out of memory above all) ends that action with an error box instead of
// ending the program, so nothing the user has open is lost.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, Dialogs& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

    // Where the error box finds the window's language; German until this is called.
    void follow_language(std::function<std::string()> language);

private:
    Dialogs& dialogs_;
    std::function<std::string()> language_;
};

}  // namespace ui
