/*
 * Lets a callback veto the end of the program on two routes: the window's close event is
 * swallowed, and a session's request to end is cancelled.
 */
#include "ui/close_guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

namespace ui {

CloseGuard::CloseGuard(QWidget* window, std::function<bool()> may_close)
    : window_(window), may_close_(std::move(may_close)) {
    window_->installEventFilter(this);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!may_close_()) manager.cancel();
    });
#endif
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    // The callback stands last, so it is asked only for this window's close event.
    if (watched == window_ && event->type() == QEvent::Close && !may_close_()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
