#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

namespace ui {

// Asks `may_close` before `window` closes and before the desktop session ends the
// program; a false answer keeps the window open.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget* window, std::function<bool()> may_close);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool()> may_close_;
};

}  // namespace ui
