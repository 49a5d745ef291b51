#include "engine/mod_writer.h"
#include "project/inputs/var.h"
#include "settings/config_file.h"
#include "texts/translations.h"
#include "tests/engine/test_support.h"
#include "ui/app.h"
#include "ui/quit_signals.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Adds the steps that the tests share on top of the window fixture; they go through the widgets,
// so the signals connected to them run as they do for a user.
class AppTest : public test::WindowTest {
protected:
    // Runs before each test and thus before start(), so there is a folder to build from. The tests
    // still have to enter it themselves, which leaves room for the cases without a folder.
    void SetUp() override { write_one_planet_source(); }

    // Clears the field first, since the keys would be added to the text already there. Key events
    // make Qt send textEdited, which setText would not do. An empty text just leaves the field
    // empty.
    void type(const char* name, const std::string& text) {
        QLineEdit* e = find<QLineEdit>(name);
        e->clear();
        QTest::keyClicks(e, QString::fromStdString(text));
    }

    // Splitting an empty text still gives one empty line, so front() and back() are valid on an
    // empty log too.
    std::vector<std::string> log_lines() {
        const QString all = find<QPlainTextEdit>("log_text")->toPlainText();
        std::vector<std::string> out;
        for (const QString& l : all.split(QLatin1Char('\n'))) out.push_back(l.toStdString());
        return out;
    }

    // The tests read dialogs, log and files right after this call without waiting, so the run has
    // to finish inside the click.
    void generate() { QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton); }
};

}  // namespace

TEST_F(AppTest, starts_with_defaults_and_the_five_tabs) {
    start();
    EXPECT_EQ(window->windowTitle().toStdString(), "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)");
    EXPECT_EQ(window->size(), QSize(760, 780));
    QTabWidget* tabs = find<QTabWidget>("notebook");
    ASSERT_EQ(tabs->count(), 5);
    // Qt would read a single "&" as a shortcut marker; the text must show it.
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Übersicht && Mod erzeugen");
    EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), "tab_overview");
    EXPECT_EQ(find<QLineEdit>("factor_target_max_orbit")->text().toStdString(), "1.0");
    EXPECT_EQ(find<QLineEdit>("factor_max_id")->text().toStdString(), "255");
    EXPECT_EQ(app->document().session().fields.find("moon_resource_factor")->get()->get(), "auto");
    // Starting with defaults writes no configuration file. The tests below rely on this when they
    // take a missing file as proof that nothing was saved.
    EXPECT_FALSE(fs::exists(config));
}

TEST_F(AppTest, generate_refuses_a_bad_folder_or_factor_without_saving) {
    start();
    struct Case { std::string folder; std::string factor; std::string message; };
    // The message names the tab, then the label of the field, then the text as typed in quotes, so
    // the user can find the field.
    const std::string numbers = "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4).\n\n"
                                "Übersicht & Mod erzeugen → Ziel-Max-Orbit (größter Planet/Asteroid landet hier): ";
    // "1.000,5" mixes point and comma and is refused, while a single decimal comma is accepted, as
    // " 1,5 " in a later test shows. An empty folder and a missing one give the same message.
    const Case CASES[] = {
        {"", "1.0", "Bitte einen gültigen Quell-Ordner wählen."},
        {(tmp.path() / "missing").string(), "1.0", "Bitte einen gültigen Quell-Ordner wählen."},
        {source.string(), "1.000,5", numbers + "'1.000,5'"},
        {source.string(), "2x", numbers + "'2x'"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.folder + " " + c.factor);
        // The same window serves all the rounds, so the dialogs of the round before must go or the
        // count of one would fail.
        dialogs.shown.clear();
        type("folder_entry", c.folder);
        type("factor_target_max_orbit", c.factor);
        generate();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "error");
        EXPECT_EQ(dialogs.shown[0].title, "Fehler");
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // A refused run must stop before it saves; a file left by one round would also fail the
        // next.
        EXPECT_FALSE(fs::exists(config));
    }
}

TEST_F(AppTest, a_factor_that_does_not_read_is_named_with_its_tab_which_comes_to_the_front) {
    start();
    type("folder_entry", source.string());
    // Two fields are unreadable at once, but the message names the moon factor alone. Once that is
    // corrected, the next run stops at the planet factor.
    app->document().session().fields.find("moon_orbit_factor")->get()->set("zehn");
    app->document().session().fields.find("planet_diameter_factor")->get()->set("x");
    struct Case { std::string lang, message, tab; };
    const Case CASES[] = {
        {"de", "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4).\n\nMonde → Mond-Orbit-Faktor (kein Cap): 'zehn'",
         "tab_moons"},
        {"en", "Please only enter numbers in the factor fields (e.g. 1.0 or 0.4).\n\nMoons → Moon orbit factor (no cap): 'zehn'",
         "tab_moons"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.lang);
        app->document().session().lang_var->set(c.lang);
        dialogs.shown.clear();
        // Goes back to the first tab, so that the check below proves that this run brought the tab
        // forward and not the round before.
        find<QTabWidget>("notebook")->setCurrentIndex(0);
        generate();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), c.tab);
    }
    app->document().session().fields.find("moon_orbit_factor")->get()->set("10");
    generate();
    EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), "tab_planets");
    EXPECT_FALSE(fs::exists(config));
}

TEST_F(AppTest, a_factor_the_game_cannot_use_is_named_and_nothing_is_built) {
    start();
    type("folder_entry", source.string());
    // With an output path set, the run needs no save dialog, and the missing file at this path
    // later proves that nothing was built.
    app->document().session().output_var->set((tmp.path() / "mod.xml").string());
    struct Case { std::string key, text, message; };
    // Both texts pass the check for numbers, "auto" included, and are stopped by a later one on
    // what the value means for the game.
    const Case CASES[] = {
        {"max_id", "256",
         "Übersicht & Mod erzeugen → Max erlaubte Id (Sicherheits-Limit): '256' liegt über 255, der höchsten "
         "OrbTypeId, die das Spiel liest"},
        {"target_max_orbit", "auto",
         "Übersicht & Mod erzeugen → " + std::string(texts::t("de", "labels", "target_max_orbit")) +
             ": 'auto' ist nicht größer als 0; der äußerste Orbit braucht einen positiven Zielwert"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.key);
        app->document().session().fields.find(c.key)->get()->set(c.text);
        dialogs.shown.clear();
        generate();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // Puts a usable value back, so that the next round fails by its own field and the last run
        // succeeds. 255.9 stays in max_id for that run.
        app->document().session().fields.find(c.key)->get()->set(c.key == "max_id" ? "255.9" : "1.0");
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "mod.xml"));
    dialogs.shown.clear();
    generate();  // 255.9 is cut to 255, as the build does
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Fertig");
}

TEST_F(AppTest, generate_writes_the_file_logs_and_saves_twice) {
    start();
    const fs::path out = tmp.path() / "out" / "mod.xml";
    fs::create_directories(out.parent_path());
    // The blanks around folder and factor have to be ignored by the run but kept in the
    // configuration.
    type("folder_entry", "  " + source.string() + " ");
    type("factor_target_max_orbit", " 1,5 ");
    dialogs.paths.push_back(out.string());  // the output field is empty: the save dialog asks
    generate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Fertig");
    EXPECT_NE(dialogs.shown[0].text.find(out.string()), std::string::npos);
    EXPECT_EQ(dialogs.file_dialogs.at(0).initial_name, "OrbTypes_zorvek.xml");

    // The expected bytes come straight from the engine with 1.5, so the comparison covers the
    // whole way from the typed " 1,5 " to the written file.
    auto params = test::default_params();
    params.target_max_orbit = 1.5;
    EXPECT_EQ(test::read_bytes(out), test::build(source, params).bytes);
    const auto lines = log_lines();
    EXPECT_EQ(lines.front(), "Geladene Dateien: OrbTypes.xml");
    EXPECT_NE(lines.back().find(out.string()), std::string::npos);

    const settings::Json saved = settings::load_config(config).object;
    EXPECT_EQ(saved["source_folder"], "  " + source.string() + " ");  // stored as typed
    // The path was picked in the dialog during the run, so it can be in the configuration only
    // through a save that came after the dialog.
    EXPECT_EQ(saved["output_path"], out.string());
    EXPECT_EQ(saved["factors"]["target_max_orbit"], " 1,5 ");
}

TEST_F(AppTest, generate_reports_build_failures_and_a_cancelled_save) {
    start();
    type("folder_entry", source.string());
    // The id "x" makes the run fail while it reads the sources. The folder is read anew by each
    // run, so removing this file is enough to get past the error below.
    tmp.write("src/OrbTypes_Bad.xml", "<r><OrbType><OrbTypeId>x</OrbTypeId></OrbType></r>");
    generate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "OrbTypes_Bad.xml, Zeile 1: OrbTypeId 'x' ist keine ganze Zahl.");
    // Log and dialog carry the same words; the log puts "ERROR: " in front.
    EXPECT_EQ(log_lines().back(), "ERROR: OrbTypes_Bad.xml, Zeile 1: OrbTypeId 'x' ist keine ganze Zahl.");

    fs::remove(tmp.path() / "src" / "OrbTypes_Bad.xml");
    dialogs.shown.clear();
    generate();  // no output path, and the dialog is cancelled
    // Cancelling is the user's own choice and no error, so it leaves a line in the log and opens
    // no box.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(log_lines().back(), "Speichern abgebrochen.");
}

TEST_F(AppTest, write_failure_shows_the_error_and_skips_the_second_save) {
    start();
    type("folder_entry", source.string());
    // The parent folder is not created here, so the file cannot be opened for writing and the
    // system gives its "not found" reason.
    const fs::path out = tmp.path() / "no-such-folder" / "mod.xml";
    type("output_entry", out.string());
    generate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    // The log keeps the build's own line; the box puts the system's reason on a line of its own.
#ifdef _WIN32
    const std::string reason = std::system_category().message(3);  // ERROR_PATH_NOT_FOUND, in the system's words
#else
    // A missing parent folder gives this error code on POSIX systems; its words come from the
    // platform, as they differ between C libraries.
    const std::string reason = std::generic_category().message(ENOENT);
#endif
    EXPECT_EQ(log_lines().back(), "ERROR: Datei '" + out.string() + "' kann nicht geschrieben werden: " + reason);
    EXPECT_EQ(dialogs.shown[0].text,
              "Datei '" + out.string() + "' kann nicht geschrieben werden.\nMeldung des Systems: " + reason);
}

TEST_F(AppTest, language_switch_saves_rebuilds_and_keeps_paths_and_factors) {
    start();
    type("folder_entry", source.string());
    type("factor_max_id", "200");
    choose_language("en");
    // Lets pending events run first, so that the lookups below find the widgets of the rebuilt
    // window.
    QApplication::processEvents();
    EXPECT_EQ(find<QTabWidget>("notebook")->tabText(0).toStdString(), "Overview && generate mod");
    EXPECT_EQ(find<QLineEdit>("folder_entry")->text().toStdString(), source.string());
    EXPECT_EQ(find<QLineEdit>("factor_max_id")->text().toStdString(), "200");
    // No run took place, so what the file holds was saved by the language switch.
    const settings::Json saved = settings::load_config(config).object;
    EXPECT_EQ(saved["language"], "en");
    EXPECT_EQ(saved["factors"]["max_id"], "200");
    EXPECT_EQ(window->windowTitle().toStdString(), "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)");
}

TEST_F(AppTest, profile_round_trip_restores_the_values) {
    start();
    type("folder_entry", source.string());
    type("factor_target_max_orbit", "0,75");
    const fs::path profile = tmp.path() / "mine.json";
    // The queued path is what the next file dialog returns; each dialog below needs one of its
    // own.
    dialogs.paths.push_back(profile.string());
    QTest::mouseClick(find<QPushButton>("cfg_save_as"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Konfiguration speichern unter...:\nmine.json");
    EXPECT_FALSE(fs::exists(config));  // a profile save is no auto-save

    // Other values are typed over the saved ones, so the checks after loading cannot pass on what
    // was left in the fields.
    type("folder_entry", "elsewhere");
    type("factor_target_max_orbit", "9");
    dialogs.paths.push_back(profile.string());
    QTest::mouseClick(find<QPushButton>("cfg_load"), Qt::LeftButton);
    // dialogs.shown is not cleared in this test, so the count grows with each box and the last
    // index is the newest one.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, "Erfolg");
    EXPECT_EQ(dialogs.shown[1].text, "Konfiguration 'mine.json' geladen.");
    EXPECT_EQ(find<QLineEdit>("folder_entry")->text().toStdString(), source.string());
    // The comma survives the round trip: a profile keeps the typed text and not the number read
    // from it.
    EXPECT_EQ(find<QLineEdit>("factor_target_max_orbit")->text().toStdString(), "0,75");

    // An array is well-formed JSON but no object with settings, so loading has to refuse it.
    tmp.write("broken.json", "[1, 2]");
    dialogs.paths.push_back((tmp.path() / "broken.json").string());
    QTest::mouseClick(find<QPushButton>("cfg_load"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].title, "Fehler");
    // rfind with position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(dialogs.shown[2].text.rfind("Konnte Konfiguration nicht laden: ", 0), 0u);
}

TEST_F(AppTest, closing_saves_what_was_typed_and_a_failed_save_may_keep_the_window_open) {
    start();
    window->show();
    type("factor_max_id", "200");
    // close() returns whether the window accepted the close, which is how a refusal shows further
    // down.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(settings::load_config(config).object["factors"]["max_id"], "200");
    // A save that succeeds closes the window without a question.
    EXPECT_TRUE(dialogs.shown.empty());

    // The configuration's folder is gone: the save fails, and the user is asked.
    config = tmp.path() / "gone" / "vantis_config.json";
    // Starts again after the path has changed, so that the new window saves to the folder that
    // does not exist.
    start();
    window->show();
    // The log says once that the settings are not saved, and where it tried.
    auto_save();
    auto_save();
    const auto lines = log_lines();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("Die Einstellungen konnten nicht"); }),
              1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find((tmp.path() / "gone").string()) != std::string::npos; }),
              lines.end());
    // The answer false declines to close without saving: the close is refused and the window stays
    // open with what was typed. With true it closes, although the settings are lost.
    dialogs.answers = {false};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_EQ(dialogs.shown[0].text.rfind("Die Einstellungen konnten nicht gespeichert werden:\n", 0), 0u);
    EXPECT_NE(dialogs.shown[0].text.find((tmp.path() / "gone").string()), std::string::npos) << dialogs.shown[0].text;
    EXPECT_TRUE(window->isVisible());
    dialogs.answers = {true};
    EXPECT_TRUE(window->close());
}

#ifndef _WIN32
TEST_F(AppTest, a_quit_signal_closes_the_window_as_ctrl_q_does_saving_first) {
    // Each signal gets a window of its own, since the one before it has been closed.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        start();
        // This has to come before the signal is raised: by default each of the three ends the
        // process, and the test program with it.
        ui::close_on_quit_signals(window.get());
        window->show();
        // A value of its own for each signal, e.g. 115 for SIGTERM (15), proves that the file was
        // saved in this round and not left by the one before.
        type("factor_max_id", std::to_string(100 + sig));
        ::raise(sig);
        // The handler only wakes the event loop; the close happens there.
        for (int i = 0; i < 50 && window->isVisible(); ++i) QTest::qWait(10);
        // The loop above waits at most 50 x 10 ms, half a second, and ends early once the window
        // is closed.
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(settings::load_config(config).object["factors"]["max_id"], std::to_string(100 + sig));
    }
}
#endif

TEST_F(AppTest, shortcuts_run_their_buttons_and_show_in_their_tooltips_in_every_language) {
    start();
    struct Case { std::string lang, generate, refresh, undo; };
    // German has its own key names, Strg and Umschalt; the other languages keep Ctrl and Shift.
    // Both keys for redo are named.
    const Case CASES[] = {
        {"de", "Tastenkürzel: Strg+G", "Tastenkürzel: F5", "Rückgängig: Strg+Z, Wiederholen: Strg+Umschalt+Z, Strg+Y"},
        {"en", "Shortcut: Ctrl+G", "Shortcut: F5", "Undo: Ctrl+Z, Redo: Ctrl+Shift+Z, Ctrl+Y"},
        {"zh", "快捷键：Ctrl+G", "快捷键：F5", "撤销：Ctrl+Z，重做：Ctrl+Shift+Z, Ctrl+Y"},
        {"ja", "ショートカット：Ctrl+G", "ショートカット：F5", "元に戻す：Ctrl+Z、やり直し：Ctrl+Shift+Z, Ctrl+Y"},
        {"ru", "Сочетание клавиш: Ctrl+G", "Сочетание клавиш: F5", "Отменить: Ctrl+Z, повторить: Ctrl+Shift+Z, Ctrl+Y"}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.lang);
        choose_language(c.lang);
        QApplication::processEvents();
        EXPECT_EQ(find<QPushButton>("generate")->toolTip().toStdString(), c.generate);
        EXPECT_EQ(in_tab<QPushButton>("tab_moons", "preview_refresh")->toolTip().toStdString(), c.refresh);
        // These two buttons have no shortcut of their own; their tooltip tells how to undo what
        // they change.
        EXPECT_EQ(in_tab<QPushButton>("tab_stars", "star_dist_apply")->toolTip().toStdString(), c.undo);
        EXPECT_EQ(in_tab<QPushButton>("tab_stars", "reset_defaults")->toolTip().toStdString(), c.undo);
    }
    choose_language("de");
    QApplication::processEvents();
    // Buttons that have a shortcut and can be undone show the shortcut first and this hint on a
    // second line; cfg_save_as shows just its shortcut.
    const std::string undo = "\nRückgängig: Strg+Z, Wiederholen: Strg+Umschalt+Z, Strg+Y";
    EXPECT_EQ(in_tab<QPushButton>("tab_planets", "override_load")->toolTip().toStdString(), "Tastenkürzel: Strg+L" + undo);
    EXPECT_EQ(in_tab<QPushButton>("tab_visual", "visual_load")->toolTip().toStdString(), "Tastenkürzel: Strg+L" + undo);
    EXPECT_EQ(find<QPushButton>("cfg_load")->toolTip().toStdString(), "Tastenkürzel: Strg+O" + undo);
    EXPECT_EQ(find<QPushButton>("cfg_save_as")->toolTip().toStdString(), "Tastenkürzel: Strg+S");

    dialogs.shown.clear();
    press(Qt::CTRL | Qt::Key_G);  // no folder yet: the run's own error
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Bitte einen gültigen Quell-Ordner wählen.");

    app->document().session().folder_var->set(source.string());
    // The result is not used: the call is there to select the tab, since Ctrl+L stands for
    // override_load here and for visual_load on tab_visual.
    in_tab<QWidget>("tab_planets", "planet_override_frame");
    press(Qt::CTRL | Qt::Key_L);
    // Stops here if the shortcut loaded nothing, before the tables are looked at. The source has
    // one planet, hence one entry.
    ASSERT_TRUE(app->document().tables().loaded());
    EXPECT_EQ(app->document().tables().override_vars.size(), 1u);
    press(Qt::Key_F5);
    EXPECT_TRUE(app->document().tables().preview_values);

    dialogs.paths = {"", ""};  // both file dialogs cancelled
    press(Qt::CTRL | Qt::Key_O);
    press(Qt::CTRL | Qt::Key_S);
    // Both dialogs were opened although they were cancelled, and they are recorded in the order of
    // the keys pressed.
    ASSERT_EQ(dialogs.file_dialogs.size(), 2u);
    EXPECT_EQ(dialogs.file_dialogs[0].title, "Konfigurationsdatei laden");
    EXPECT_EQ(dialogs.file_dialogs[1].title, "Konfiguration speichern unter...");

    type("factor_max_id", "200");
    // Quitting by key saves the typed value before the window goes, as closing it does.
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(settings::load_config(config).object["factors"]["max_id"], "200");
}
