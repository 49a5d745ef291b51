#include "ui/window_state.h"

#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

namespace ui {
namespace {

const QString GEOMETRY = QStringLiteral("window/geometry");
const QString FRONT_TAB = QStringLiteral("window/tab");

QString splitter_key(const QSplitter* splitter) { return QStringLiteral("window/splitter/") + splitter->objectName(); }

}  // namespace

void restore_window_geometry(QMainWindow* window) {
    if (!window->restoreGeometry(QSettings().value(GEOMETRY).toByteArray())) window->resize(760, 780);
}

void remember_window_geometry(const QMainWindow* window) { QSettings().setValue(GEOMETRY, window->saveGeometry()); }

void keep_splitter_positions(QSplitter* splitter) {
    splitter->restoreState(QSettings().value(splitter_key(splitter)).toByteArray());
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                     [splitter] { QSettings().setValue(splitter_key(splitter), splitter->saveState()); });
}

void keep_front_tab(QTabWidget* tabs) {
    const QString stored = QSettings().value(FRONT_TAB).toString();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == stored) tabs->setCurrentIndex(i);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] {
        if (QWidget* front = tabs->currentWidget()) QSettings().setValue(FRONT_TAB, front->objectName());
    });
}

}  // namespace ui
