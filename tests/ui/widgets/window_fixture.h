#pragma once

#include "fake_dialogs.h"
#include "tests/engine/test_support.h"
#include "ui/app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace test {

// The window over a configuration file in a temporary folder, its boxes answered by FakeDialogs.
// Qt's offscreen platform on Windows has no font database: every glyph is a box as wide
// as the font is high, so a window's sizes mean nothing there. The Windows build measures
// them with its real platform on a virtual screen instead (scripts/windows-dist.sh).
#define SKIP_WITHOUT_FONTS()                                                                          \
    if (QFontInfo(QApplication::font()).family().isEmpty())                                           \
    GTEST_SKIP() << "no fonts on the platform '" << QGuiApplication::platformName().toStdString() << "'"

class WindowTest : public ::testing::Test {
protected:
    // Each test starts as a first start: no remembered size, splitters or tab.
    WindowTest() { QSettings().clear(); }

    void start() {
        app.reset();
        window = std::make_unique<QMainWindow>();
        app = std::make_unique<ui::App>(window.get(), dialogs, config, find_game);
    }

    // A source folder with one planet that lists itself as a moon.
    void write_one_planet_source() {
        std::filesystem::create_directories(source);
        tmp.write("src/OrbTypes.xml", orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "250", "375",
                                                     children({{"3", "0.5"}}))}));
    }

    template <class W>
    W* find(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Brings a tab to the front and returns the widget `name` inside it.
    template <class W>
    W* in_tab(const char* tab_name, const char* name) {
        QWidget* t = find<QWidget>(tab_name);
        window->findChild<QTabWidget*>(QStringLiteral("notebook"))->setCurrentWidget(t);
        W* w = t->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << tab_name << "/" << name;
        return w;
    }

    // Types a key combination into the active window, as a shortcut is pressed.
    void press(QKeyCombination keys) {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), keys.key(), keys.keyboardModifiers());
        QApplication::processEvents();
    }

    void click(const char* tab_name, const char* button) {
        QTest::mouseClick(in_tab<QAbstractButton>(tab_name, button), Qt::LeftButton);
    }

    // Picks a language in the selector, as the user does (the one shown again works too):
    // the window saves and is built anew in it.
    void choose_language(const std::string& code) { choose_language(window.get(), code); }
    static void choose_language(QMainWindow* in, const std::string& code) {
        auto* selector = in->findChild<QComboBox*>(QStringLiteral("language"));
        ASSERT_NE(selector, nullptr);
        const int index = selector->findText(QString::fromStdString(code));
        ASSERT_GE(index, 0) << code;
        selector->setCurrentIndex(index);
        emit selector->activated(index);
    }

    // The auto-save, run by an action that runs it: the output file chosen again (one in
    // the test's folder when none is chosen yet).
    void auto_save() {
        auto* entry = window->findChild<QLineEdit*>(QStringLiteral("output_entry"));
        ASSERT_NE(entry, nullptr);
        const std::string output = entry->text().toStdString();
        dialogs.paths.push_back(output.empty() ? (tmp.path() / "mod.xml").string() : output);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("output_entry_choose")), Qt::LeftButton);
    }

    TempDir tmp;
    std::filesystem::path source = tmp.path() / "src";
    std::filesystem::path config = tmp.path() / "vantis_config.json";
    FakeDialogs dialogs;
    // The game's installations as the window finds them; none unless a test sets some.
    ui::App::GameFinder find_game;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<ui::App> app;
};

}  // namespace test
