/*
 * Picks where the settings file lives, then builds and rebuilds the main window around the shared
 * session variables and doc_. The constructor loads the settings, takes the lock, restores the
 * geometry, builds the widgets and only then starts undo history, shortcuts, edit watching and the
 * close guard. Widgets hold no settings of their own: entries and the language box are bound to
 * session variables, so build_ui can discard the widgets and make them again in another language.
 * Handlers set a variable and then persist it. Shortcuts belong to the window, not to its content,
 * and so outlive a rebuild.
 */
#include "ui/app.h"
#include "engine/utf8_path.h"

#include "engine/mod_folder.h"
#include "settings/config_lock.h"
#include "settings/config_values.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "ui/bindings.h"
#include "ui/close_guard.h"
#include "ui/orbit_table_view.h"
#include "ui/qt_translations.h"
#include "ui/qt_text.h"
#include "ui/user_folders.h"
#include "ui/window_state.h"
#include "ui/scroll_frame.h"
#include "ui/tab_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace ui {

namespace {

// True when a file can be made in `folder`. Asking for the folder's permissions is not
// enough: on Windows they say nothing of the access list, and an existing settings file
// may itself be read-only.
bool takes_files(const QString& folder) {
    // Qt replaces XXXXXX with characters that make the name unique, so an existing file is never
    // opened. The probe is deleted when it goes out of scope on return.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".lunavex-probe-XXXXXX")));
    return probe.open();
}

}  // namespace

// Prefers the file beside the program and falls back to the user's own folder. A portable copy in
// a writable folder with no settings yet gets the path beside it; the same folder holding a
// read-only settings file gets the user's path.
std::filesystem::path default_config_path() {
    const QString program_dir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(program_dir).filePath(qs(settings::CONFIG_FILE_NAME));
    // The order matters: an installed program skips the probe, so nothing is written to its
    // folder.
    if (!is_installed_program(program_dir) && takes_files(program_dir) &&
        (!QFileInfo::exists(beside) || QFileInfo(beside).isWritable()))
        return engine::path_from_utf8(beside.toStdString());
    // Installed, or in a folder the user cannot write: settings would be lost there.
    const QString own = QDir(user_settings_folder()).filePath(qs(settings::CONFIG_FILE_NAME));
    // Settings kept beside the program before it became read-only come along once.
    if (!is_installed_program(program_dir) && QFileInfo::exists(beside) && !QFileInfo::exists(own))
        QFile::copy(beside, own);
    // A file already in the user's folder is never replaced by the one beside the program, so the
    // copy happens only while there is none.
    return engine::path_from_utf8(own.toStdString());
}

App::App(QMainWindow* main_window, Dialogs& dialogs, std::filesystem::path config_path, GameFinder find_game)
    : root(main_window),
      dialogs_(dialogs),
      find_game_(std::move(find_game)),
      config_file_(std::move(config_path)),
      doc_(config_file_.load()) {
    std::error_code ec;
    // Read before anything below can save settings. If the check itself fails, ec is set and this
    // does not count as a first start, so no game folder is filled in on a doubtful answer.
    const bool first_start = !std::filesystem::exists(config_file_.path(), ec) && !ec;
    _take_config_lock();
    // From here on the object may exist without widgets: notebook and the other widget pointers
    // are not set up, and the destructor checks the same flag.
    if (stopped_) return;
    restore_window_geometry(root);
    build_ui();
    // A first start takes the game's folders when there is no doubt which: one installation.
    if (first_start && session_.folder_var->get().empty() && find_game_) {
        // Zero or two installations found leave the folder empty for the user to choose. This runs
        // before the history starts, so undo does not take the found folder away again.
        if (const auto found = find_game_(); found.size() == 1) _take_game(found.front());
    }
    // The tabs have made their fields: the start is what undo goes back to.
    doc_.start_history();
    _make_shortcuts();
    _watch_edits();
    close_guard_ = std::make_unique<CloseGuard>(root, [this] { return _may_close(); });
    // The first "Werte laden" finds the folder's files parsed while the user looked.
    doc_.parse_sources_ahead(session_.folder_var->get());
}

App::~App() {
    // A start that stopped early never restored the geometry, so saving it would replace the
    // remembered one with a default.
    if (!stopped_) remember_window_geometry(root);
}

// Called once, as the shortcuts are children of root and survive build_ui. The actions therefore
// look up the current tab when a key is pressed and keep no widget pointers.
void App::_make_shortcuts() {
    auto bind = [this](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, root);
        QObject::connect(shortcut, &QShortcut::activated, root, std::move(action));
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { run(); });
    bind(QKeySequence(Qt::Key_F5), [this] {
        // One copy for all the tests below, so at most one branch runs. When compute_preview
        // returns false, the type list stays as it is.
        const QString tab = _current_tab();
        if (tab == QLatin1String("tab_stars")) refresh_preview_stars();
        if (tab == QLatin1String("tab_planets")) refresh_preview_planets();
        if (tab == QLatin1String("tab_moons")) refresh_preview_moons();
        // The type list takes its moon duplicates from the preview.
        if (tab == QLatin1String("tab_visual") && compute_preview()) _visual_load();
        if (tab == QLatin1String("tab_overview")) dialogs_.info(root, tr("preview_refresh"), tr("f5_overview"));
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        const QString tab = _current_tab();
        if (tab == QLatin1String("tab_stars") || tab == QLatin1String("tab_planets")) load_override_table();
        if (tab == QLatin1String("tab_visual")) _visual_load();
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { load_config_from_profile(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save_config_as_profile(); });
    // Goes through the window's normal close event, so the close guard is asked here too.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { root->close(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undo(); });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { redo(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redo(); });
}

// Identifies the tab by object name because titles are translated. With no notebook or no current
// page the result is empty, which matches no tab, and tab-dependent shortcuts do nothing.
QString App::_current_tab() const {
    return notebook && notebook->currentWidget() ? notebook->currentWidget()->objectName() : QString();
}

// With `ctrl` set and key "G", {keys} becomes the translated name of the Ctrl key followed by
// "+G"; without it, "F5" is used as it stands.
QString App::_shortcut_tip(bool ctrl, std::string_view key) const {
    const std::string keys = (ctrl ? tr("key_ctrl") + "+" : std::string()) + std::string(key);
    return qs(texts::replace_placeholder(tr("shortcut_tip"), "{keys}", keys));
}

// The language is read on every call, but widgets keep the text they were made with, which is why
// a language change needs build_ui.
std::string App::tr(std::string_view key) const { return std::string(texts::t(session_.lang_var->get(), key)); }

std::string App::tr(std::string_view table, std::string_view key) const {
    return std::string(texts::t(session_.lang_var->get(), table, key));
}

void App::build_ui() {
    // The old widgets may be inside the handler that asked for the rebuild.
    QWidget* old = root->takeCentralWidget();
    if (old) old->hide();
    use_qt_translations(session_.lang_var->get());
    // Swapping Qt's translation posts a language change to every window, which Qt hands
    // on to every widget within. The new widgets read Qt's texts as they are made and
    // the old ones go, so the window takes it now, while it is empty.
    if (old) {
        // Taken out of root, the old widget is a window of its own and has its own language event
        // waiting. Dropping it spares retranslating widgets about to be deleted.
        QCoreApplication::removePostedEvents(old, QEvent::LanguageChange);
        old->deleteLater();
    }
    // Delivers only the waiting language events, for all receivers; other posted events, the old
    // widget's deletion among them, wait for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    _update_title();
    const Pad pad;

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(pad.x, pad.y, pad.x, pad.y);

    auto* language_row = new QHBoxLayout;
    language_row->addWidget(new QLabel(qs(tr("language"))));
    auto* language = new QComboBox;
    language->setObjectName(QStringLiteral("language"));
    for (std::string_view code : texts::LANGUAGE_CODES) language->addItem(qs(code));
    language->setMinimumContentsLength(6);
    language->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bind_combo(language, session_.lang_var);
    // `activated` comes only from a user's pick, so setting the variable in code starts no
    // rebuild. It is connected after bind_combo so that the variable already holds the new
    // language.
    QObject::connect(language, &QComboBox::activated, central, [this] { on_language_change(); });
    language_row->addWidget(language);
    language_row->addStretch(1);
    column->addLayout(language_row);

    auto* paths = new QGroupBox(literal_label(tr("paths")));
    auto* grid = new QGridLayout(paths);
    grid->setColumnStretch(1, 1);
    struct PathRow {
        const char* label;
        TextVarPtr var;
        const char* name;
        void (App::*choose)();
    };
    const PathRow rows[] = {{"source_folder", session_.folder_var, "folder_entry", &App::choose_folder},
                            {"output_file", session_.output_var, "output_entry", &App::choose_output}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(qs(tr(rows[r].label))), r, 0, Qt::AlignLeft);
        auto* entry = new QLineEdit;
        entry->setObjectName(QString::fromLatin1(rows[r].name));
        bind_entry(entry, rows[r].var);
        grid->addWidget(entry, r, 1);
        auto* choose = new QPushButton(literal_label(tr("choose")));
        choose->setObjectName(QString::fromLatin1(rows[r].name) + QStringLiteral("_choose"));
        // `fn` is copied because `rows` ends with this function. With `central` as context, the
        // connection goes when that widget is deleted.
        QObject::connect(choose, &QPushButton::clicked, central, [this, fn = rows[r].choose] { (this->*fn)(); });
        grid->addWidget(choose, r, 2);
    }
    column->addWidget(paths);

    notebook = new QTabWidget;
    notebook->setObjectName(QStringLiteral("notebook"));
    column->addWidget(notebook, 1);
    root->setCentralWidget(central);

    doc_.clear_tables();
    doc_.clear_visual();

    build_tab_overview(pad);
    build_tab_stars(pad);
    build_tab_planets(pad);
    build_tab_moons(pad);
    build_tab_visual(pad);
    for (int i = 0; i < notebook->count(); ++i)
        if (auto* frame = dynamic_cast<ScrollFrame*>(notebook->widget(i))) frame->follow_content_width();
    // A first start shows the overview.
    notebook->setCurrentIndex(0);
    keep_front_tab(notebook);
    bind_tab_keys(notebook);
    // The splitters and both tables are made by the tab builders, so this has to follow them.
    for (QSplitter* splitter : notebook->findChildren<QSplitter*>()) keep_splitter_positions(splitter);
    for (OrbitTableView* table : {star_override_frame, planet_override_frame}) keep_column_widths(table);
}

// `key` must name an existing field, as the lookup result is dereferenced directly. The same key
// picks the label, the help text and the object names.
void App::_factor_row(QWidget* parent, QGridLayout* grid, std::string_view key, int row) {
    auto* label = new QLabel(qs(tr("labels", key)), parent);
    label->setWordWrap(true);
    // Wrap only past 320 pixels, as a one-line label would otherwise be squeezed.
    const int natural = label->fontMetrics().horizontalAdvance(label->text()) + 4;
    // A text 200 pixels wide gets a minimum of 200 and stays on one line; one of 450 gets 320 and
    // wraps.
    label->setMinimumWidth(std::min(natural, 320));
    label->setMaximumWidth(320);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(label, row, 0, Qt::AlignLeft);

    auto* entry = new QLineEdit(parent);
    entry->setObjectName(QStringLiteral("factor_") + qs(key));
    // Room for ten digits plus 12 pixels: with digits 7 pixels wide, 82.
    entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
    bind_entry(entry, *session_.fields.find(std::string(key)));
    grid->addWidget(entry, row, 1);

    auto* help = new QPushButton(QStringLiteral("?"), parent);
    help->setObjectName(QStringLiteral("help_") + qs(key));
    help->setFixedWidth(help->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2 + 16);
    // The key is copied into a string, since the view may no longer be valid when the button is
    // clicked.
    QObject::connect(help, &QPushButton::clicked, parent, [this, k = std::string(key)] { show_help(k); });
    grid->addWidget(help, row, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
}

QWidget* App::_add_tab(const char* name, std::string_view title) {
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(tab);
    add_scrolling_page(notebook, tab, literal_label(title));
    return tab;
}

void App::show_help(std::string_view key) { dialogs_.info(root, tr("help_title"), tr("help", key)); }

void App::on_language_change() {
    const OneStep step(*this);
    persist_config();
    build_ui();
}

void App::choose_folder() {
    const std::string chosen = dialogs_.choose_folder(root, tr("dlg_folder_title"), session_.folder_var->get());
    if (chosen.empty()) return;
    // The bound entry follows the variable, so the field needs no update here.
    session_.folder_var->set(chosen);
    persist_config();
    doc_.parse_sources_ahead(chosen);
}

void App::choose_output() {
    const std::filesystem::path current = engine::path_from_utf8(session_.output_var->get());
    FileDialogSpec request;
    request.title = tr("dlg_save_title");
    request.default_suffix = "xml";
    request.filter_label = tr("xml_filter");
    request.filter_pattern = "*.xml";
    request.initial_dir = engine::utf8_of(current.parent_path());
    // "mods/space.xml" opens in "mods" with "space.xml" filled in. An empty path, or one ending in
    // a slash, has no file name and gets the default one.
    request.initial_name = current.filename().empty() ? std::string(engine::DEFAULT_MOD_FILE_NAME) : engine::utf8_of(current.filename());
    const std::string chosen = dialogs_.save_file(root, request);
    if (chosen.empty()) return;
    session_.output_var->set(chosen);
    persist_config();
}

void App::log(std::string_view line) {
    // Lines logged while there is no log widget are dropped.
    if (!log_text) return;
    log_text->appendPlainText(qs(line));
    log_text->verticalScrollBar()->setValue(log_text->verticalScrollBar()->maximum());
    // Show each line at once while a long build runs, without taking user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ui
