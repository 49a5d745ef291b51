/*
 * Reads stored window state into live widgets and writes it back as the user changes it. Each keep
 * function restores first and connects afterwards, so restoring stores nothing. They need widgets
 * that are already filled and named, since the object names form the keys and identify the front
 * tab. The window's geometry has no such connection: it is stored when the caller asks for it.
 */
#include "ui/window_state.h"

#include "ui/entry_table.h"
#include "ui/logic/window_fit.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

namespace ui {
namespace {

const QString GEOMETRY = QStringLiteral("window/geometry");
const QString FRONT_TAB = QStringLiteral("window/tab");

QString splitter_key(const QSplitter* splitter) { return QStringLiteral("window/splitter/") + splitter->objectName(); }

QString columns_key(const EntryTable* table) { return QStringLiteral("window/columns/") + table->objectName(); }

ScreenBox box_of(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The frame the system reports once the window is shown; before, a title bar of common height.
FrameMargins frame_of(const QWidget* window) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    // An outer frame at 100,100 of 800 x 640 around an inner area at 104,130 of 792 x 606 gives
    // left 4, top 30, right 4 and bottom 4. The right and bottom edges of a QRect lie one pixel
    // inside, which cancels out in the difference.
    const FrameMargins known{inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom()};
    return window->isVisible() ? known : ASSUMED_FRAME;
}

}  // namespace

void restore_window_geometry(QMainWindow* window) {
    // At the first start the stored value is empty and this returns false.
    const bool restored = window->restoreGeometry(QSettings().value(GEOMETRY).toByteArray());
    // A maximized or full-screen window is the system's to place.
    if (restored && (window->isMaximized() || window->isFullScreen())) return;
    // No screen is found when the window's centre lies on none of them, as after a monitor was
    // unplugged; the primary one then takes over.
    const QScreen* screen = restored ? QGuiApplication::screenAt(window->geometry().center()) : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window->resize(START_WIDTH, START_HEIGHT);
        return;
    }
    const FrameMargins frame = frame_of(window);
    const ScreenBox available = box_of(screen->availableGeometry());
    // A place remembered on a larger or a since removed screen is brought onto this one.
    const ScreenBox box = restored ? fit_into(box_of(window->geometry()), frame, available) : start_box(frame, available);
    if (!(restored && box == box_of(window->geometry()))) window->setGeometry(box.x, box.y, box.width, box.height);
}

void remember_window_geometry(const QMainWindow* window) { QSettings().setValue(GEOMETRY, window->saveGeometry()); }

void keep_splitter_positions(QSplitter* splitter) {
    // The panes must be in place by now, as the state holds their sizes. An empty state changes
    // nothing.
    splitter->restoreState(QSettings().value(splitter_key(splitter)).toByteArray());
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                     [splitter] { QSettings().setValue(splitter_key(splitter), splitter->saveState()); });
}

void keep_column_widths(EntryTable* table) {
    std::map<int, int> widths;
    const QVariantMap stored = QSettings().value(columns_key(table)).toMap();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        bool column_ok = false, width_ok = false;
        const int column = it.key().toInt(&column_ok), width = it.value().toInt(&width_ok);
        // Entries that are not a column number with a positive width are dropped, so a damaged
        // store cannot hide a column.
        if (column_ok && width_ok && width > 0) widths[column] = width;
    }
    table->set_user_widths(std::move(widths));
    table->on_user_widths_changed([table] {
        QVariantMap map;
        for (const auto& [column, width] : table->user_widths()) map.insert(QString::number(column), width);
        QSettings().setValue(columns_key(table), map);
    });
}

void keep_front_tab(QTabWidget* tabs) {
    const QString stored = QSettings().value(FRONT_TAB).toString();
    // Without a match the present tab stays in front.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == stored) tabs->setCurrentIndex(i);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] {
        if (QWidget* front = tabs->currentWidget()) QSettings().setValue(FRONT_TAB, front->objectName());
    });
}

}  // namespace ui
