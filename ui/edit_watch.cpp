#include "ui/edit_watch.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

namespace ui {

EditWatch::EditWatch(QWidget* window, std::function<void(const std::string&)> edited)
    : window_(window), edited_(std::move(edited)) {
    qApp->installEventFilter(this);
}

bool EditWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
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
