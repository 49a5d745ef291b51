#include "ui/app.h"

#include "ui/qt_text.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

void App::build_tab_overview(const Pad& pad) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab_overview"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(pad.x, pad.y, pad.x, pad.y);

    auto* project = new QGroupBox(literal_label(tr("project_frame")));
    auto* buttons = new QHBoxLayout(project);
    buttons->setSpacing(8);
    auto* load = new QPushButton(literal_label(tr("cfg_load")));
    load->setObjectName(QStringLiteral("cfg_load"));
    load->setToolTip(_shortcut_tip(true, "O") + QLatin1Char('\n') + _undo_tip());
    QObject::connect(load, &QPushButton::clicked, tab, [this] { load_config_from_profile(); });
    auto* save = new QPushButton(literal_label(tr("cfg_save_as")));
    save->setObjectName(QStringLiteral("cfg_save_as"));
    save->setToolTip(_shortcut_tip(true, "S"));
    QObject::connect(save, &QPushButton::clicked, tab, [this] { save_config_as_profile(); });
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch(1);
    column->addWidget(project);

    auto* factors = new QGroupBox(literal_label(tr("factors")));
    auto* grid = new QGridLayout(factors);
    _factor_row(factors, grid, "target_max_orbit", 0);
    _factor_row(factors, grid, "max_id", 1);
    grid->setColumnStretch(3, 1);
    column->addWidget(factors);

    auto* generate = new QPushButton(literal_label(tr("generate")));
    generate->setObjectName(QStringLiteral("generate"));
    generate->setToolTip(_shortcut_tip(true, "G"));
    QObject::connect(generate, &QPushButton::clicked, tab, [this] { run(); });
    auto* export_mod = new QPushButton(literal_label(tr("mod_export")));
    export_mod->setObjectName(QStringLiteral("mod_export"));
    QObject::connect(export_mod, &QPushButton::clicked, tab, [this] { export_game_mod(); });
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(generate);
    actions->addWidget(export_mod);
    actions->addStretch(1);
    column->addSpacing(10);
    column->addLayout(actions);
    column->addSpacing(10);

    auto* log_frame = new QGroupBox(literal_label(tr("log")));
    auto* log_layout = new QVBoxLayout(log_frame);
    log_layout->setContentsMargins(4, 4, 4, 4);
    log_text = new QPlainTextEdit;
    log_text->setObjectName(QStringLiteral("log_text"));
    log_text->setReadOnly(true);
    log_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(std::max(mono.pointSizeF(), 10.0));
    log_text->setFont(mono);
    // 18 lines at the start size; a laptop's lower window still shows eight.
    log_text->setMinimumHeight(log_text->fontMetrics().lineSpacing() * 8 + 12);
    log_layout->addWidget(log_text);
    column->addWidget(log_frame, 1);

    notebook->addTab(tab, literal_label(tr("tab_overview")));
}

}  // namespace ui
