#include "settings/config_file.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "ui/entry_table.h"
#include "ui/orbit_table_view.h"
#include "window_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using settings::Json;

namespace {

const fs::path GAME_DATA = fs::path(TEST_DATA_DIR) / "fixtures" / "dw2";
constexpr int ORB_MIN = 2, ORB_MAX = 3, DMIN = 4;
constexpr int STAR_PREVIEW = 8, PLANET_PREVIEW = 7;

class ReadableTest : public test::WindowTest {
protected:
    void start_in(std::string_view lang, const fs::path& folder) {
        settings::save_config(config, Json{{"language", std::string(lang)}, {"source_folder", folder.string()}});
        start();
        window->show();
        QApplication::processEvents();
    }

    ui::OrbitTableView* stars() { return in_tab<ui::OrbitTableView>("tab_stars", "star_override_frame"); }
    ui::OrbitTableView* planets() { return in_tab<ui::OrbitTableView>("tab_planets", "planet_override_frame"); }

    std::string label(const char* tab_name, const char* name) {
        QApplication::processEvents();  // a list drawn anew drops its old labels
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLabel* l = in_tab<QLabel>(tab_name, name);
        return l != nullptr && l->isVisibleTo(window.get()) ? l->text().toStdString() : std::string("<hidden>");
    }

    // The tooltip the table shows for a pointer resting on a cell; empty for none.
    static std::string tooltip_at(QTableView* table, const QModelIndex& index) {
        QToolTip::hideText();  // it fades out
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(10);
        const QPoint pos = table->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, pos, table->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }

    int tab_index() { return find<QTabWidget>("notebook")->currentIndex(); }

    // Types into a table cell's entry as the user does, replacing its text.
    static void type(QTableView* view, int row, int column, const std::string& text) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QString::fromStdString(text));
    }
};

}  // namespace

// At the window's start size the spawn factors and previews of the game's own data show
// whole in every language; what a column still cuts (a long name) shows in its tooltip.
TEST_F(ReadableTest, spawn_factors_and_previews_show_whole_at_the_start_size_in_every_language) {
    SKIP_WITHOUT_FONTS();
    for (std::string_view lang : texts::LANGUAGE_CODES) {
        SCOPED_TRACE(std::string(lang));
        start_in(lang, GAME_DATA);
        click("tab_planets", "override_load");
        click("tab_stars", "preview_refresh");
        click("tab_planets", "preview_refresh");
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
        struct Table {
            const char* tab;
            const char* name;
            int preview;
        };
        for (const Table& t : {Table{"tab_stars", "star_override_frame", STAR_PREVIEW},
                               Table{"tab_planets", "planet_override_frame", PLANET_PREVIEW}}) {
            auto* table = in_tab<ui::OrbitTableView>(t.tab, t.name);
            const int preview = t.preview;
            QApplication::processEvents();
            const QAbstractItemModel* model = table->model();
            ASSERT_GT(model->rowCount(), 5);
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c : {preview - 1, preview}) {
                    const QModelIndex cell = model->index(r, c);
                    EXPECT_FALSE(table->text_is_cut(cell)) << r << ": " << cell.data().toString().toStdString();
                    EXPECT_NE(cell.data(Qt::ToolTipRole).toString(), QString()) << "the tooltip stands ready";
                }
            for (int c = 0; c < model->columnCount(); ++c)
                EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
                          table->table().full_header(c).toStdString());
            if (preview == PLANET_PREVIEW) {
                // A cut name says itself on hover ("Marshy Swamp" is cut with Linux's fonts);
                // a whole one, and a whole id, say nothing.
                bool any_cut = false;
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QModelIndex name = model->index(r, 1);
                    const bool cut = table->text_is_cut(name);
                    any_cut = any_cut || cut;
                    EXPECT_EQ(tooltip_at(table, name), cut ? name.data().toString().toStdString() : "") << r;
                }
                // Linux's fonts cut some; wine's may cut none.
                if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
                    EXPECT_TRUE(any_cut) << "some name is cut at the start size";
                }
                EXPECT_EQ(tooltip_at(table, model->index(1, 0)), "");
            }
        }
    }
}

// A column dragged narrower puts its numbers on two lines; the width holds over a new
// preview and comes back at the next start.
TEST_F(ReadableTest, dragged_column_widths_hold_over_new_rows_and_come_back_at_the_next_start) {
    SKIP_WITHOUT_FONTS();
    start_in("en", GAME_DATA);
    click("tab_planets", "override_load");
    click("tab_planets", "preview_refresh");
    ui::OrbitTableView* table = planets();
    const int one_line = table->columnWidth(PLANET_PREVIEW);
    const int narrow = one_line * 3 / 5;
    table->horizontalHeader()->resizeSection(PLANET_PREVIEW, narrow);

    click("tab_planets", "preview_refresh");
    EXPECT_EQ(table->columnWidth(PLANET_PREVIEW), narrow);
    const QModelIndex first = table->model()->index(0, PLANET_PREVIEW);
    EXPECT_EQ(first.data().toString().toStdString(), "→ 0.192-0.448\n/ 3500-5500");
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString().toStdString(), "→ 0.192-0.448 / 3500-5500");
    EXPECT_FALSE(table->text_is_cut(first));

    start();
    window->show();
    click("tab_planets", "override_load");
    EXPECT_EQ(planets()->columnWidth(PLANET_PREVIEW), narrow);
}

// A table keeps the widths of the texts it measured for its next fit, but not over a
// font of another size: it fits its columns as a table made in that font does.
TEST(OrbitTableView, a_font_of_another_size_fits_the_columns_as_a_table_made_in_it) {
    SKIP_WITHOUT_FONTS();
    const auto rows = [] {
        std::vector<inputs::OrbitTableRow> out;
        for (const char* preview : {"→ 0.192-0.448 / 3500-5500", "→ 0.21-0.5 / 80-120", "–"}) {
            inputs::OrbitTableRow row;
            row.id = static_cast<engine::Id>(out.size() + 1);
            row.name = "Rocky Desert";
            for (auto& var : row.vars) var = inputs::make_number_var("0.25");
            row.spawn_factor = "0.1500 (n=3)";
            row.preview = preview;
            out.push_back(std::move(row));
        }
        return out;
    };
    // Short headers: the cells' texts decide the widths.
    const ui::OrbitTableHeaders headers{"Id", "Name", {"a", "b", "c", "d"}, "E", "S", "P", "", ""};
    QFont larger = QApplication::font();
    larger.setPointSize(larger.pointSize() * 2);
    ui::OrbitTableView changed(nullptr, 200), made_in_it(nullptr, 200);
    made_in_it.setFont(larger);
    for (ui::OrbitTableView* table : {&changed, &made_in_it}) {
        table->resize(1600, 400);
        table->show();
        table->show_rows(rows(), false, headers);
    }
    changed.setFont(larger);
    changed.show_rows(rows(), false, headers);
    // The fields, the spawn factor and the preview (Qt's header takes the id column's new
    // width in a new font for one the user set, and the name takes what is left).
    for (int c = 2; c < changed.model()->columnCount(); ++c)
        EXPECT_EQ(changed.columnWidth(c), made_in_it.columnWidth(c)) << "column " << c;
}

TEST_F(ReadableTest, ctrl_tab_switches_tabs_from_anywhere_and_f5_acts_on_every_tab) {
    write_one_planet_source();
    start_in("de", source);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    find<QTabWidget>("notebook")->setCurrentIndex(0);

    auto* folder = find<QLineEdit>("folder_entry");
    folder->setFocus();
    QTest::keyClick(folder, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tab_index(), 1);
    QTabBar* bar = find<QTabWidget>("notebook")->tabBar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab_index(), 0);
    QTest::keyClick(bar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab_index(), 4) << "from the first tab back to the last";
    QTest::keyClick(folder, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tab_index(), 0) << "and on from the last to the first";

    // The overview shows no preview: F5 says where it does.
    press(Qt::Key_F5);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Vorschau aktualisieren");
    EXPECT_EQ(dialogs.shown[0].text, texts::t("de", "f5_overview"));
    EXPECT_FALSE(app->document().tables().preview_values);

    // On the visual tab F5 makes the preview the type list takes its moons from.
    in_tab<QWidget>("tab_visual", "visual_type");
    EXPECT_EQ(label("tab_visual", "visual_note"), texts::t("de", "visual_empty"));
    press(Qt::Key_F5);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    ASSERT_TRUE(app->document().tables().preview_values);
    auto* types = in_tab<QComboBox>("tab_visual", "visual_type");
    ASSERT_EQ(types->count(), 2);
    EXPECT_TRUE(types->itemText(1).endsWith(QStringLiteral("Rock(P) [Mond]")));
    EXPECT_EQ(label("tab_visual", "visual_note"), "<hidden>");
}

TEST_F(ReadableTest, empty_moon_and_visual_lists_say_why_and_what_to_do_in_every_language) {
    write_one_planet_source();
    for (std::string_view lang : texts::LANGUAGE_CODES) {
        SCOPED_TRACE(std::string(lang));
        start_in(lang, source);
        EXPECT_EQ(label("tab_moons", "moon_list_note"), texts::t(lang, "moons_empty_no_preview"));
        EXPECT_EQ(label("tab_visual", "visual_note"), texts::t(lang, "visual_empty"));
        if (lang != "de") {
            EXPECT_NE(texts::t(lang, "moons_empty_no_preview"), texts::t("de", "moons_empty_no_preview"));
        }
    }

    // Loaded without a preview: the list lacks the moons, which the preview brings.
    click("tab_visual", "visual_load");
    EXPECT_EQ(label("tab_visual", "visual_note"), texts::t("ru", "visual_no_moons"));

    // Every id up to max_id is taken: the reason of the generate log, said where the list is.
    choose_language("de");
    app->document().session().fields.find("max_id")->get()->set("3");
    click("tab_moons", "preview_refresh");
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(label("tab_moons", "moon_list_note"),
              texts::replace_placeholder(texts::t("de", "moons_empty_max_id"), "{max_id}", "3"));
    click("tab_visual", "visual_load");
    EXPECT_EQ(label("tab_visual", "visual_note"), label("tab_moons", "moon_list_note"));

    app->document().session().fields.find("max_id")->get()->set("255");
    click("tab_moons", "preview_refresh");
    EXPECT_EQ(in_tab<QWidget>("tab_moons", "moon_preview_frame")->findChild<QLabel*>(QStringLiteral("moon_list_note")),
              nullptr);

    // A language switch keeps the preview but not its rows: the list keeps its headers.
    choose_language("ja");
    QApplication::processEvents();
    QStringList headers;
    for (const QLabel* l : in_tab<QWidget>("tab_moons", "moon_list")->findChildren<QLabel*>()) headers << l->text();
    EXPECT_TRUE(headers.contains(QString::fromStdString(std::string(texts::t("ja", "header_id"))))) << headers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(headers.size(), 6);
}

// A row whose minimum is above its maximum is framed like a bad cell; the preview and
// the generate run ask before they go on, and build it as typed when the answer is yes.
TEST_F(ReadableTest, a_minimum_above_its_maximum_is_marked_and_asked_about_before_a_build) {
    write_one_planet_source();
    start_in("de", source);
    app->document().session().output_var->set((tmp.path() / "mod.xml").string());
    click("tab_planets", "override_load");
    ui::OrbitTableView* table = planets();
    type(table, 0, ORB_MIN, "0.5");
    const QAbstractItemModel* model = table->model();
    for (int c : {ORB_MIN, ORB_MAX}) {
        EXPECT_TRUE(model->index(0, c).data(ui::WRONG_ENTRY_ROLE).toBool()) << c;
        EXPECT_EQ(model->index(0, c).data(Qt::ToolTipRole).toString().toStdString(), "Minimum größer als Maximum");
    }
    EXPECT_FALSE(model->index(0, DMIN).data(ui::WRONG_ENTRY_ROLE).toBool());

    const std::string question = texts::replace_placeholder(texts::t("de", "range_inverted_question"), "{rows}",
                                                            "\nPlaneten: 3 Rock – Orb-Min 0.5 > Orb-Max 0.4");
    dialogs.answers = {false, false};
    click("tab_planets", "preview_refresh");
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& box : dialogs.shown) {
        EXPECT_EQ(box.kind, "question");
        EXPECT_EQ(box.title, "Minimum größer als Maximum");
        EXPECT_EQ(box.text, question);
    }
    EXPECT_FALSE(app->document().tables().preview_values);
    EXPECT_FALSE(fs::exists(tmp.path() / "mod.xml"));

    dialogs.shown.clear();
    dialogs.answers = {true, true};
    click("tab_planets", "preview_refresh");
    ASSERT_TRUE(app->document().tables().preview_values);
    // As typed, rescaled as every range is: the farthest maximum lands on 1.
    EXPECT_EQ(app->document().tables().preview_values->at(3).at("min"), "1.25");
    EXPECT_EQ(app->document().tables().preview_values->at(3).at("max"), "1");
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(tmp.path() / "mod.xml"));
    EXPECT_EQ(dialogs.shown.size(), 3u) << "two questions and the done box";

    // Set right again, the mark goes and nothing is asked.
    type(table, 0, ORB_MIN, "0.1");
    EXPECT_FALSE(model->index(0, ORB_MAX).data(ui::WRONG_ENTRY_ROLE).toBool());
}
