// The window speaks the chosen language everywhere: every text a user reads on any tab
// differs from the German window's text at the same place, unless the translation table
// itself gives the same text in that language, or the text is data (names, numbers, ids,
// field names of the game files).
#include "texts/translations.h"
#include "tests/engine/test_support.h"
#include "ui/qt_translations.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The window and GameWords read this same folder, so the words excused as data are the ones the
// window shows.
const fs::path GAME_DATA = fs::path(TEST_DATA_DIR) / "fixtures" / "dw2";

// One text found in the window, with the place it was found, so that two languages can be compared
// place by place.
struct Shown {
    std::string where;  // object-name path and what of the widget
    std::string text;
};

// Binary mode keeps line ends as they are on disk. A file that does not open gives an empty
// string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Field names and values of the game files, and the names of types and resources.
struct GameWords {
    // Tags and values, which excuse a text only when they equal it as a whole.
    std::set<std::string> words;
    // Contents of Name tags, which excuse a text that merely contains one, such as a list entry
    // with an id in front.
    std::set<std::string> names;

    GameWords() {
        // The lookahead leaves the next "<" unread, so a tag that directly follows is matched too.
        // From <Name>Terra</Name> it takes "Name" and "Terra"; a tag that only holds other tags
        // adds its own name and the white space after it.
        const std::regex tag("<([A-Za-z_]+)>([^<]*)(?=<)");
        const std::regex name("<Name>([^<]+)</Name>");
        for (const char* file : {"OrbTypes.xml", "Resources.xml"}) {
            const std::string xml = read_file(GAME_DATA / file);
            for (std::sregex_iterator it(xml.begin(), xml.end(), tag), end; it != end; ++it) {
                words.insert((*it)[1]);
                words.insert((*it)[2]);
            }
            for (std::sregex_iterator it(xml.begin(), xml.end(), name), end; it != end; ++it) names.insert((*it)[1]);
        }
    }
};

class LanguagesTest : public test::WindowTest {
protected:
    // The window in `lang` over the game data: tables, grids, moon list and visual editor filled.
    std::vector<Shown> window_texts(const std::string& lang) {
        start();
        choose_language(lang);
        QCoreApplication::processEvents();
        app->document().session().folder_var->set(GAME_DATA.string());
        // The loads come before collecting, because texts inside tables, lists and panels can be
        // compared only once these are filled.
        click("tab_planets", "override_load");
        QTest::mouseClick(in_tab<QPushButton>("tab_moons", "preview_refresh"), Qt::LeftButton);
        click("tab_visual", "visual_load");
        QCoreApplication::processEvents();
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
        std::vector<Shown> out;
        collect(window->centralWidget(), "", out);
        return out;
    }

    // Walks the widget tree depth first, a widget's own texts before its children's. Unnamed
    // siblings of one class share the same path, so a place is known by its position in the list
    // together with its path.
    static void collect(QWidget* w, const std::string& parent, std::vector<Shown>& out) {
        // The log's lines stay German, as the command line prints them.
        if (w->objectName() == QLatin1String("log_text")) return;
        const std::string here = parent + "/" + w->objectName().toStdString() + ":" + w->metaObject()->className();
        auto add = [&](const char* what, const QString& text) {
            // Blank texts are left out. A text that is empty in one language only therefore makes
            // the lists differ in length, which the test reports.
            if (!text.trimmed().isEmpty()) out.push_back({here + " " + what, text.toStdString()});
        };
        add("tooltip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add("text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add("text", button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) add("title", box->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) add("tab", tabs->tabText(i));
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) add("item", combo->itemText(i));
        // Only the column headers are taken, not the cells; a view without a model has none to ask
        // for.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                // A header broken onto two lines tells its whole text on hover.
                const QVariant whole = view->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole);
                add("header", whole.isValid() ? whole.toString()
                                              : view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            }
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child)) collect(cw, here, out);
    }

    // The table gives `text` in German and in `lang` alike.
    static bool table_agrees(const std::string& text, const std::string& lang) {
        // Both tables are read at the same index, so the text must belong to the same entry in
        // both languages. The same word under two different entries is no excuse.
        const auto& de = texts::language_table("de");
        const auto& other = texts::language_table(lang);
        for (std::size_t i = 0; i < de.texts.size(); ++i)
            if (de.texts[i].text == text && other.texts[i].text == text) return true;
        for (std::size_t i = 0; i < de.labels.size(); ++i)
            if (de.labels[i].text == text && other.labels[i].text == text) return true;
        return false;
    }

    static bool is_data(const std::string& text, const GameWords& game) {
        const QString q = QString::fromStdString(text).trimmed();
        // \p{L} matches a letter of any script, so Cyrillic, Chinese and Japanese texts are not
        // mistaken for symbols.
        if (!q.contains(QRegularExpression(QStringLiteral("\\p{L}")))) return true;  // numbers and symbols
        if (game.words.count(q.toStdString())) return true;
        for (auto code : texts::LANGUAGE_CODES)
            if (q.toStdString() == code) return true;
        // Names under three characters are skipped, as they would turn up by chance inside
        // ordinary words and excuse untranslated texts.
        for (const std::string& name : game.names)
            if (name.size() >= 3 && text.find(name) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(LanguagesTest, every_text_of_every_tab_follows_the_language) {
    const GameWords game;
    const std::vector<Shown> german = window_texts("de");
    // Keeps the comparison from passing on a window that was hardly filled.
    ASSERT_GT(german.size(), 100u);
    for (const std::string lang : {"en", "zh", "ja", "ru"}) {
        SCOPED_TRACE(lang);
        const std::vector<Shown> shown = window_texts(lang);
        // Equal length and equal places must hold first, since the loop pairs the texts by index;
        // a shifted list would compare unrelated widgets.
        ASSERT_EQ(shown.size(), german.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i].where, german[i].where);
            if (shown[i].text != german[i].text) continue;
            // Reached only by texts equal to the German ones; each needs a reason, from the
            // translation table or from the game data.
            EXPECT_TRUE(table_agrees(shown[i].text, lang) || is_data(shown[i].text, game))
                << shown[i].where << ": still \"" << shown[i].text << "\"";
        }
    }
}

TEST_F(LanguagesTest, the_stored_criterion_stays_the_word_the_configuration_knows) {
    start();
    choose_language("ru");
    auto* criterion = in_tab<QComboBox>("tab_stars", "star_criterion");
    // The list shows a translated text, while the session variable below holds the bare word.
    EXPECT_EQ(criterion->currentText().toStdString(), "диаметр (diameter)");
    criterion->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it itself.
    emit criterion->activated(1);
    EXPECT_EQ(app->document().session().star_criterion_var->get(), "energy");
    // The other direction: setting the variable moves the list back to its first item.
    app->document().session().star_criterion_var->set("diameter");
    EXPECT_EQ(criterion->currentIndex(), 0);
}

TEST_F(LanguagesTest, profile_boxes_and_file_filters_speak_english) {
    write_one_planet_source();
    start();
    choose_language("en");
    const fs::path profile = tmp.path() / "mine.json";
    // One answer for each of the three file dialogs, in the order of the clicks. Saving comes
    // before loading because it creates the mine.json that is then read.
    dialogs.paths = {profile.string(), profile.string(), (tmp.path() / "out.xml").string()};
    QTest::mouseClick(find<QPushButton>("cfg_save_as"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("cfg_load"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("output_entry_choose"), Qt::LeftButton);

    ASSERT_EQ(dialogs.file_dialogs.size(), 3u);
    EXPECT_EQ(dialogs.file_dialogs[0].filter_label, "JSON configuration");
    EXPECT_EQ(dialogs.file_dialogs[1].filter_label, "JSON configuration");
    EXPECT_EQ(dialogs.file_dialogs[2].filter_label, "XML files");
    // Saving and loading each report with a box; choosing the output file shows none.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "Done");
    EXPECT_EQ(dialogs.shown[0].text, "Save configuration as...:\nmine.json");
    EXPECT_EQ(dialogs.shown[1].title, "Success");
    EXPECT_EQ(dialogs.shown[1].text, "Configuration 'mine.json' loaded.");
}

TEST_F(LanguagesTest, qt_speaks_the_language_of_the_window) {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(ui::qt_translation_name("zh"), "qtbase_zh_CN");
    // A code without a translation of its own falls back to the German name.
    EXPECT_EQ(ui::qt_translation_name("fr"), "qtbase_de");
    if (!dir.exists(QStringLiteral("qtbase_de.qm")) || !dir.exists(QStringLiteral("qtbase_ru.qm")))
        GTEST_SKIP() << "Qt's translations are not installed";
    // Looks the word up anew at each call, so it shows the translation installed at that moment.
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(); };
    start();
    EXPECT_EQ(cancel(), "Abbrechen");
    choose_language("ru");
    EXPECT_EQ(cancel(), "Отмена");
    choose_language("de");
    EXPECT_EQ(cancel(), "Abbrechen");
}
