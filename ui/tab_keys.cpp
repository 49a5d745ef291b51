#include "ui/tab_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

namespace ui {

void bind_tab_keys(QTabWidget* tabs) {
    auto bind = [tabs](QKeyCombination keys, int step) {
        auto* shortcut = new QShortcut(QKeySequence(keys), tabs);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step] {
            if (tabs->count() > 0) tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
        });
    };
    bind(Qt::CTRL | Qt::Key_Tab, 1);
    // Shift turns Tab into Backtab on most systems; some report Tab with Shift.
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1);
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1);
}

}  // namespace ui
