/*
 * Lays out the page with the project buttons, two factor rows, the generate and export buttons and
 * the log box, and takes over the folders of an installed game. The buttons hold no logic: each
 * click calls one App method. A click on the search button runs find_game, which settles on one
 * installation, asking if there are several, and passes it to _take_game. That puts the data
 * folder in the session and the mods folder in the application settings, then logs and saves.
 */
#include "ui/app.h"

#include "engine/utf8_path.h"
#include "texts/placeholder.h"
#include "ui/qt_text.h"
#include "ui/scroll_frame.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QMainWindow>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

void App::build_tab_overview(const Pad& pad) {
    // Widgets here start without a parent; Qt gives them one when their layout is attached to a
    // widget, which then owns them.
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
    // With the tab as context object, the connection ends when the tab is destroyed.
    QObject::connect(load, &QPushButton::clicked, tab, [this] { load_config_from_profile(); });
    auto* save = new QPushButton(literal_label(tr("cfg_save_as")));
    save->setObjectName(QStringLiteral("cfg_save_as"));
    save->setToolTip(_shortcut_tip(true, "S"));
    QObject::connect(save, &QPushButton::clicked, tab, [this] { save_config_as_profile(); });
    auto* find = new QPushButton(literal_label(tr("find_game")));
    find->setObjectName(QStringLiteral("find_game"));
    find->setToolTip(qs(tr("find_game_tip")));
    QObject::connect(find, &QPushButton::clicked, tab, [this] { find_game(); });
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(find);
    column->addWidget(project);

    auto* factors = new QGroupBox(literal_label(tr("factors")));
    auto* grid = new QGridLayout(factors);
    _factor_row(factors, grid, "target_max_orbit", 0);
    _factor_row(factors, grid, "max_id", 1);
    // The spare width goes to column 3, so the columns before it stay together at the left.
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
    // Equal stretches on both sides keep the two buttons centred.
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
    // Text without spaces, such as a long path, also breaks at the edge.
    log_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font sized in pixels reports -1 here and so gets 10 points; one of 12 points keeps its
    // size.
    mono.setPointSizeF(std::max(mono.pointSizeF(), 10.0));
    log_text->setFont(mono);
    // 18 lines at the start size; a laptop's lower window still shows eight.
    log_text->setMinimumHeight(log_text->fontMetrics().lineSpacing() * 8 + 12);
    log_layout->addWidget(log_text);
    // The log alone has a stretch factor, so it takes the height the other parts leave.
    column->addWidget(log_frame, 1);

    add_scrolling_page(notebook, tab, literal_label(tr("tab_overview")));
}

void App::find_game() {
    // With no search function set, the list stays empty and the user gets the same message as
    // after a fruitless search.
    const std::vector<engine::GameInstallation> found = find_game_ ? find_game_() : std::vector<engine::GameInstallation>{};
    if (found.empty()) {
        log(tr("game_not_found"));
        return;
    }
    std::size_t pick = 0;
    // A single find is taken without asking.
    if (found.size() > 1) {
        std::vector<std::string> choices;
        for (const auto& game : found) choices.push_back(game.store + ": " + engine::utf8_of(game.folder));
        choices.push_back(tr("game_choose_none"));
        const int choice = dialogs_.ask_choice(root, tr("game_choose_title"), tr("game_choose"), choices, 0);
        // With three games, 0 to 2 pick a game and 3 is the "none" entry added last; that and a
        // negative answer change nothing.
        if (choice < 0 || static_cast<std::size_t>(choice) >= found.size()) return;
        pick = static_cast<std::size_t>(choice);
    }
    // Opened after the last early return, so a declined choice starts no step; it stays open until
    // _take_game is done.
    const OneStep step(*this);
    _take_game(found[pick]);
}

void App::_take_game(const engine::GameInstallation& game) {
    session_.folder_var->set(engine::utf8_of(game.data));
    // The export's dialog offers this folder next time, as if chosen there.
    QSettings().setValue(QStringLiteral("mod_export/mods_folder"), qs(engine::utf8_of(game.mods)));
    std::string line = texts::replace_placeholder(tr("game_found"), "{store}", game.store);
    line = texts::replace_placeholder(line, "{data}", engine::utf8_of(game.data));
    log(texts::replace_placeholder(line, "{mods}", engine::utf8_of(game.mods)));
    // Has to follow the change of folder_var, or it would run with the previous folder still in
    // the session.
    persist_config();
}

}  // namespace ui
