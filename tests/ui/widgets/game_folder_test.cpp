// The window with a real game folder: targets that would harm a source are refused,
// a mod written into the folder is not read back, and the export writes a whole mod folder.
#include "fake_dialogs.h"
#include "tests/engine/test_support.h"
#include "window_fixture.h"

#include "engine/export_lock.h"
#include "texts/translations.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Presses the window's own buttons over made-up folders and reads the outcome from the recorded
// boxes, the log and the disk. GameFolderTest covers generating and exporting with a one-planet
// source already entered; FindGameTest covers the search for installations and leaves start() to
// each test, since the search results must be set first. Answers to dialogs are queued before the
// press that uses them, and the record of boxes is cleared between steps so that counts stay
// exact. Export answers live in QSettings beyond a single window, so both fixtures remove them
// first.
class GameFolderTest : public test::WindowTest {
protected:
    void SetUp() override {
        write_one_planet_source();
        tmp.write("src/Resources.xml", "<ArrayOfResource/>");
        // The export remembers its answers in Qt's settings; start each test from none.
        QSettings().remove(QStringLiteral("mod_export"));
        start();
        set("folder_entry", source.string());
    }

    // Replaces the whole text in one step instead of typing it, so textChanged fires at most once
    // and half-entered paths are not seen.
    void set(const char* name, const std::string& text) { find<QLineEdit>(name)->setText(QString::fromStdString(text)); }
    void press_button(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // An empty log gives an empty string, and so does a log that ends in a line break.
    std::string last_log_line() {
        const QStringList lines = find<QPlainTextEdit>("log_text")->toPlainText().split(QLatin1Char('\n'));
        return lines.isEmpty() ? std::string() : lines.back().toStdString();
    }
};

}  // namespace

TEST_F(GameFolderTest, a_source_file_as_target_is_refused_before_building) {
    // The second target reaches a source file by way of "..", so comparing the path texts alone
    // would not recognise it.
    for (const fs::path& target : {source / "OrbTypes.xml", source / ".." / "src" / "Resources.xml"}) {
        SCOPED_TRACE(target.string());
        const std::string before = test::read_bytes(source / "OrbTypes.xml");
        dialogs.shown.clear();
        set("output_entry", target.string());
        press_button("generate");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "error");
        EXPECT_NE(dialogs.shown[0].text.find("Quelldatei"), std::string::npos) << dialogs.shown[0].text;
        // The refusal is both shown and logged, with the same words after the prefix.
        EXPECT_EQ(last_log_line(), "ERROR: " + dialogs.shown[0].text);
        EXPECT_EQ(test::read_bytes(source / "OrbTypes.xml"), before);
    }
}

TEST_F(GameFolderTest, regenerating_into_the_game_folder_gives_the_same_bytes) {
    // The target lies in the folder that is read, so the second press meets the result of the
    // first among the sources.
    const fs::path mod = source / "OrbTypes_zorvek.xml";
    set("output_entry", mod.string());
    press_button("generate");
    const std::string first = test::read_bytes(mod);
    // Two runs that wrote nothing would otherwise count as equal.
    ASSERT_FALSE(first.empty());
    press_button("generate");
    EXPECT_EQ(test::read_bytes(mod), first);
    const QString log = find<QPlainTextEdit>("log_text")->toPlainText();
    // The match spans two adjacent log lines: the target named as skipped, then the list of loaded
    // files beginning with OrbTypes.xml.
    EXPECT_TRUE(log.contains(QStringLiteral("Nicht gelesen (Ziel der Ausgabe): OrbTypes_zorvek.xml\nGeladene Dateien: OrbTypes.xml")))
        << log.toStdString();
}

TEST_F(GameFolderTest, export_writes_the_mod_folder_and_remembers_its_answers) {
    const fs::path mods = tmp.path() / "mods";
    fs::create_directories(mods);
    // The output entry points outside both the source and the mods folder, so the copy in the mod
    // folder can be told apart from it.
    const fs::path out = tmp.path() / "OrbTypes_zorvek.xml";
    set("output_entry", out.string());
    const ui::ModExportRequest answer{mods.string(), "Meine Monde", "Kleinere Monde", "1.2.3"};
    dialogs.mod_exports.push_back(answer);
    press_button("mod_export");

    const fs::path folder = mods / "Meine Monde";
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].kind, "info");
    EXPECT_NE(dialogs.shown[0].text.find(folder.string()), std::string::npos);
    EXPECT_EQ(last_log_line(), "Spiel-Mod gespeichert unter: " + folder.string());
    // Generate is not pressed in this test; both files compared here are left by the export press.
    EXPECT_EQ(test::read_bytes(folder / "OrbTypes_zorvek.xml"), test::read_bytes(out));
    const auto json = nlohmann::json::parse(test::read_bytes(folder / "mod.json"));
    EXPECT_EQ(json["displayName"], "Meine Monde");
    EXPECT_EQ(json["version"], "1.2.3");
    EXPECT_TRUE(fs::is_regular_file(folder / "preview.png"));

    // The next export starts from these answers; a foreign folder of the chosen name is refused.
    fs::create_directories(mods / "Fremd");
    dialogs.shown.clear();
    dialogs.mod_exports.push_back(ui::ModExportRequest{mods.string(), "Fremd", "", "1.0.0"});
    press_button("mod_export");
    // The form's starting values are recorded before its answer is taken, so entry 1 holds what
    // the first export left behind and not yet "Fremd".
    ASSERT_EQ(dialogs.mod_export_defaults.size(), 2u);
    EXPECT_EQ(dialogs.mod_export_defaults[1].name, "Meine Monde");
    EXPECT_EQ(dialogs.mod_export_defaults[1].version, "1.2.3");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    // A refusal must also leave the foreign folder as it was, without a half-written mod in it.
    EXPECT_TRUE(fs::is_empty(mods / "Fremd"));

    // Cancelling the form does nothing at all.
    dialogs.shown.clear();
    // The queue of export answers is empty by now, and the fake form then returns nullopt, the
    // same as a cancelled one.
    press_button("mod_export");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameFolderTest, export_refusals_speak_the_language_of_the_window) {
    const fs::path mods = tmp.path() / "mods";
    fs::create_directories(mods / "Fremd");
    struct Case {
        ui::ModExportRequest request;
        std::string key;  // the text whose words must show, up to its first placeholder
    };
    // Each request is sound except for one thing: a reserved name, a folder that already exists, a
    // mods folder that is the source itself, or a line break in the description.
    const std::vector<Case> cases = {
        {{mods.string(), "COM1", "", "1.0.0"}, "export_why_reserved"},
        {{mods.string(), "Fremd", "", "1.0.0"}, "export_folder_foreign"},
        {{source.string(), "N", "", "1.0.0"}, "export_mods_folder_in_source"},
        {{mods.string(), "N", "zwei\nZeilen", "1.0.0"}, "export_mod_description"},
    };
    for (const std::string_view lang : texts::LANGUAGE_CODES) {
        choose_language(std::string(lang));
        set("folder_entry", source.string());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.key);
            dialogs.shown.clear();
            dialogs.mod_exports.push_back(c.request);
            press_button("mod_export");
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, "error");
            const std::string_view text = texts::t(lang, c.key);
            // Only the words before the first placeholder are compared, because the box has it
            // filled in: "Folder {x} is taken" would be searched for as "Folder ". A text without
            // a brace is compared whole, as find gives npos.
            EXPECT_NE(dialogs.shown[0].text.find(text.substr(0, text.find('{'))), std::string::npos)
                << dialogs.shown[0].text;
        }
    }
    // "Fremd" was made above, so one entry is right after all languages and cases; a second would
    // be a mod that got written.
    EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 1) << "an export was written";
    EXPECT_FALSE(fs::exists(source / "N"));
}

TEST_F(GameFolderTest, an_export_waits_for_another_without_freezing_and_may_be_cancelled) {
    const fs::path mods = tmp.path() / "mods";
    fs::create_directories(mods);
    set("output_entry", (tmp.path() / "OrbTypes_zorvek.xml").string());
    // The test holds the lock itself and so plays the other export, until `other` is reset.
    std::optional<engine::ExportLock> other = engine::ExportLock::try_take(mods);
    ASSERT_TRUE(other);
    const std::string waiting = "Ein anderer Export arbeitet im Mods-Ordner '" + mods.string() +
                                "'; es wird höchstens 30 s darauf gewartet …";

    // Cancelled: nothing is exported, the window goes on.
    dialogs.cancel_waits = true;
    // With cancel_waits set, the fake returns before it runs during_wait or asks whether the lock
    // is free, so `other` stays held for the second half.
    dialogs.mod_exports.push_back(ui::ModExportRequest{mods.string(), "M", "", "1.0.0"});
    press_button("mod_export");
    // A single box: the cancelled wait is followed by a log line only, not by an error.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "wait");
    EXPECT_EQ(dialogs.shown[0].text, waiting);
    EXPECT_EQ(last_log_line(), "Export abgebrochen.");
    EXPECT_FALSE(fs::exists(mods / "M"));

    // The other export ends while the window waits: this one goes on.
    dialogs.shown.clear();
    dialogs.cancel_waits = false;
    // Runs once inside the wait, before the first check for readiness. Resetting the optional
    // destroys the lock, so the wait can end long before its limit.
    dialogs.during_wait = [&] { other.reset(); };
    dialogs.mod_exports.push_back(ui::ModExportRequest{mods.string(), "M", "", "1.0.0"});
    press_button("mod_export");
    // The wait comes first, then the success message. The name "M" can be used again because the
    // cancelled export left no folder.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "wait");
    EXPECT_EQ(dialogs.shown[1].kind, "info");
    EXPECT_TRUE(fs::is_regular_file(mods / "M" / "mod.json"));
}

namespace {

// "Spiel suchen" and a first start, over installations the test makes up.
class FindGameTest : public test::WindowTest {
protected:
    // Set in the constructor, so it is in place before any start(). The lambda reads
    // `installations` at each call, which lets a test change the list between two searches.
    FindGameTest() {
        QSettings().remove(QStringLiteral("mod_export"));
        find_game = [this] { return installations; };
    }
    // Source and mods folder are the "data" and "mods" folders below the installation, which the
    // tests expect in the entries.
    static engine::GameInstallation game(const fs::path& folder, const char* store) {
        return {folder, folder / "data", folder / "mods", store};
    }
    std::string folder() { return find<QLineEdit>("folder_entry")->text().toStdString(); }
    // Read from the stored settings, not from a widget; a key that is not set gives an empty
    // string.
    std::string mods_folder() { return QSettings().value(QStringLiteral("mod_export/mods_folder")).toString().toStdString(); }
    std::string log() { return find<QPlainTextEdit>("log_text")->toPlainText().toStdString(); }
    void press_find() { QTest::mouseClick(in_tab<QPushButton>("tab_overview", "find_game"), Qt::LeftButton); }

    std::vector<engine::GameInstallation> installations;
    // Only path names: the tests create neither folder, as the search is answered from the list
    // above.
    const fs::path steam = tmp.path() / "Steam" / "steamapps" / "common" / "Distant Worlds 2";
    const fs::path gog = tmp.path() / "GOG Games" / "Distant Worlds 2";
};

}  // namespace

TEST_F(FindGameTest, a_first_start_takes_the_only_installation_and_says_so) {
    installations = {game(steam, "Steam")};
    start();
    EXPECT_EQ(folder(), (steam / "data").string());
    EXPECT_EQ(mods_folder(), (steam / "mods").string());
    EXPECT_NE(log().find("Spiel gefunden (Steam): Quell-Ordner " + (steam / "data").string() + ", Mod-Ordner " +
                         (steam / "mods").string()),
              std::string::npos)
        << log();
    // With one installation there is nothing to choose, so the log line is the only notice.
    EXPECT_TRUE(dialogs.shown.empty());

    // Not at a later start (the file is there now), nor at a first start with two to choose from.
    app.reset();
    // Only the GOG one is offered now. A first start would take it, so the Steam folder still
    // standing below shows that this start did not search again or ignored the result.
    installations = {game(gog, "GOG")};
    start();
    EXPECT_EQ(folder(), (steam / "data").string());
    app.reset();
    // Both have to go for a true first start: without the config the folder entry is blank, but
    // the Steam mods folder would still be remembered in QSettings.
    fs::remove(config);
    QSettings().remove(QStringLiteral("mod_export"));
    installations = {game(steam, "Steam"), game(gog, "GOG")};
    start();
    EXPECT_EQ(folder(), "");
    EXPECT_EQ(mods_folder(), "");
    // Two finds at a first start raise no question; the entries just stay empty.
    EXPECT_TRUE(dialogs.choice_buttons.empty());
}

TEST_F(FindGameTest, the_button_asks_which_of_several_and_undo_takes_it_back) {
    start();
    // The list is still empty here, so the press only writes to the log and uses up no answer.
    press_find();
    EXPECT_EQ(folder(), "");
    EXPECT_NE(log().find("Keine Installation des Spiels gefunden"), std::string::npos) << log();

    installations = {game(steam, "Steam"), game(gog, "GOG")};
    // One answer is taken per press. The buttons are the installations in order with "Keine" last,
    // so with two of them 2 means none and 1 means the second.
    dialogs.choices = {2, 1};  // "Keine", then the GOG one
    press_find();
    // One entry after two presses: the search that found nothing asked nothing.
    ASSERT_EQ(dialogs.choice_buttons.size(), 1u);
    EXPECT_EQ(dialogs.choice_buttons[0],
              (std::vector<std::string>{"Steam: " + steam.string(), "GOG: " + gog.string(), "Keine"}));
    EXPECT_EQ(folder(), "");
    press_find();
    EXPECT_EQ(folder(), (gog / "data").string());
    EXPECT_EQ(mods_folder(), (gog / "mods").string());

    // Source folder from the find is a single undo step: one Ctrl+Z leads from the GOG data folder
    // back to the empty entry.
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(folder(), "");
}
