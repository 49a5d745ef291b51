#pragma once

#include <QObject>

#include <functional>
#include <string>

class QEvent;
class QWidget;

namespace ui {

// Tells `edited` once the input event in `window` that may have changed a value has
// been handled: a key, a mouse button let go, a wheel turn. The merge key names the
// widget that had the keyboard focus for a key (so typing in one field is one step) and
// is empty for the mouse (each click a step of its own).
class EditWatch : public QObject {
public:
    EditWatch(QWidget* window, std::function<void(const std::string& merge_key)> edited);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(const std::string&)> edited_;
    bool pending_ = false;
    std::string merge_key_;
};

}  // namespace ui
