/*
 * Drives the visual tab with real mouse and key events and checks that the window's shortcuts step
 * back and forward through those edits. The fixture writes a one-planet source, shows the window
 * and loads that source into the tab, so the tests begin from known texts. One test edits four
 * different inputs and undoes them newest first, comparing each entry with its source text. The
 * other types single channel values and holds the entry's text, its error mark and the build plan
 * against one another.
 */
#include "tests/engine/test_support.h"
#include "tests/project/visual_fixture.h"
#include "texts/translations.h"
#include "ui/app.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <variant>

namespace {

// The visual tab's inputs as the user moves and types them, then Ctrl+Z.
class HistoryTest : public test::WindowTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(source);
        tmp.write("src/OrbTypes.xml",
                  test::orb_file({test::body("3", "Terra", "Planet", "0.1", "0.4", "250", "375",
                                             uitest::colour("AtmosphereColor", {{"R", "108"}, {"G", "160"}, {"B", "224"}}) +
                                                 test::field("AtmosphereDensity", "0.5") +
                                                 uitest::resources({{"1", "0.8"}}) +
                                                 uitest::bonuses({{"Scenery", "0.03", "0.12"}}))}));
        start();
        window->show();
        app->document().session().folder_var->set(source.string());
        click("tab_visual", "visual_load");
        QApplication::processEvents();
    }

    QLineEdit* entry(const char* name) { return in_tab<QLineEdit>("tab_visual", name); }

    // Types into an entry key by key, as the user does, and lets the step be recorded.
    void type(const char* name, const char* text) {
        QLineEdit* e = entry(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(text));
        QApplication::processEvents();
    }

    std::string text(const char* name) { return entry(name)->text().toStdString(); }
};

}  // namespace

TEST_F(HistoryTest, sliders_entries_resource_and_bonus_rows_are_undone_step_by_step) {
    auto* green = in_tab<QSlider>("tab_visual", "AtmosphereColor.G.slider");
    // Two pixels from the right edge, so the slider leaves 160. How far it moves depends on the
    // widget style, so the test asks only that the value changed.
    QTest::mouseClick(green, Qt::LeftButton, {}, QPoint(green->width() - 2, green->height() / 2));
    QApplication::processEvents();
    ASSERT_NE(text("AtmosphereColor.G"), "160");
    type("AtmosphereDensity", "1.25");
    type("resource.0", "0.4");
    type("bonus.Scenery.max", "0.2");

    // Newest edit first, the order in which undo meets them; sources holds the text SetUp gave
    // each one.
    const char* names[] = {"bonus.Scenery.max", "resource.0", "AtmosphereDensity", "AtmosphereColor.G"};
    const char* sources[] = {"0.12", "0.8", "0.5", "160"};
    entry("AtmosphereColor.R")->setFocus();  // Ctrl+Z in a field would undo its own typing first
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        press(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(text(names[i]), sources[i]);
    }
    EXPECT_EQ(green->value(), 160);
    // Going back to the source value drops the change; it is not kept as an override equal to the
    // source.
    EXPECT_TRUE(app->document().visual_changes().empty());
    // Redo starts at the step undone last, which is the slider click.
    press(Qt::CTRL | Qt::Key_Y);
    EXPECT_NE(text("AtmosphereColor.G"), "160");
}

TEST_F(HistoryTest, a_colour_channel_keeps_what_was_typed_and_is_judged_as_the_build_writes_it) {
    struct Case {
        const char* typed;
        bool wrong;
    };
    // The limit is 0 to 255, but a fraction is no error: 127.9 and 12.0 pass, while 300, 2555 and
    // -1 are marked.
    for (const Case& c : {Case{"300", true}, Case{"2555", true}, Case{"-1", true}, Case{"127.9", false},
                          Case{"12.0", false}, Case{"255", false}}) {
        SCOPED_TRACE(c.typed);
        type("AtmosphereColor.R", c.typed);
        EXPECT_EQ(text("AtmosphereColor.R"), c.typed);
        EXPECT_EQ(entry("AtmosphereColor.R")->property("wrong_entry").toBool(), c.wrong);
        // A value the game cannot take stops a build, as a bad cell does.
        EXPECT_EQ(std::holds_alternative<project::PlanProblem>(app->document().plan_build()), c.wrong);
    }
    // The last case, 255, was good, so no tooltip may be left over from the wrong ones before it.
    EXPECT_EQ(entry("AtmosphereColor.R")->toolTip().toStdString(), "");
    type("AtmosphereColor.R", "300");
    EXPECT_EQ(entry("AtmosphereColor.R")->toolTip().toStdString(), texts::t("de", "cell_not_channel"));
}
