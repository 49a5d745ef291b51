#include "ui/edit_watch.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace ui {

EditWatch::EditWatch(QWidget* window, std::function<void(const std::string&)> edited)
    : window_(window), edited_(std::move(edited)) {
    qApp->installEventFilter(this);
}

namespace {

// True for an undo or redo key that `edit` has nothing of its own for: the key then
// belongs to the window's undo and redo.
bool key_for_the_window(const QLineEdit& edit, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Undo)) return !edit.isUndoAvailable();
    const bool redo = key.matches(QKeySequence::Redo) ||
                      key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
    return redo && !edit.isRedoAvailable();
}

}  // namespace

bool EditWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // A field claims Ctrl+Z even with nothing to undo, as after Tab into a fresh one.
        const auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit->window() == window_ && key_for_the_window(*edit, *static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    }
    const bool input = type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease || type == QEvent::Wheel;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (input && widget != nullptr && widget->window() == window_) {
        // A key reaches the focus widget and its parents: the first one names the field.
        const bool key = type == QEvent::KeyRelease;
        const auto* key_event = key ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool modifier_only = key && (key_event->key() == Qt::Key_Control || key_event->key() == Qt::Key_Shift);
        const QWidget* focus = QApplication::focusWidget();
        merge_key_ = key && focus && !modifier_only ? std::to_string(reinterpret_cast<quintptr>(focus)) : std::string();
        if (!pending_) {
            pending_ = true;
            // After the handler ran: the value has changed by then.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    edited_(merge_key_);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
