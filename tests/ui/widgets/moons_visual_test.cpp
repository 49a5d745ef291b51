/*
 * Runs the moons tab and the visual tab of the real window over a small source of two planets, one
 * of which is also listed as the other's child and so gains a moon duplicate. The fixture writes
 * the source files in SetUp, and each test calls start() itself, so it can put a configuration or
 * a locale in place first. Edits go in as key presses and clicks, and are then checked in the
 * widgets, the document's changes, the message boxes and the written mod file. Tests that need the
 * moon refresh the preview before they load the visual tab.
 */
#include "settings/config_file.h"
#include "settings/stored_families.h"
#include "tests/engine/test_support.h"
#include "tests/project/visual_fixture.h"
#include "ui/app.h"
#include "ui/colour_preview.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

using uitest::colour;

// Terra (3) is listed as a child of Gas (4), so the build gives it a moon duplicate.
std::string moon_set() {
    // AtmosphereColor has no A while CloudColor has one, so both forms of a colour are covered.
    // Terra carries resources 1 and 2 and one bonus; Gas has neither, and no moon of its own.
    return test::orb_file({
        test::body("3", "Terra", "Planet", "0.1", "0.4", "250", "375",
                   colour("AtmosphereColor", {{"R", "108"}, {"G", "160"}, {"B", "224"}}) +
                       colour("CloudColor", {{"R", "255"}, {"G", "255"}, {"B", "255"}, {"A", "200"}}) +
                       test::field("AtmosphereDensity", "0.5") + test::field("SeaLevelMinimum", "0.3") +
                       uitest::resources({{"1", "0.8"}, {"2", "0.25"}}) +
                       uitest::bonuses({{"Scenery", "0.03", "0.12"}})),
        test::body("4", "Gas", "Planet", "0.5", "0.9", "1000", "2000",
                   test::field("AtmosphereDensity", "1.5") + test::children({{"3", "0.5"}})),
    });
}

// Resource 5 is the one Terra does not have, which makes it the only choice the add list can
// offer.
std::string resources_file() {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfResource>\n";
    for (const auto& [id, name] : {std::pair{"1", "Iron"}, {"2", "Gold"}, {"5", "Water"}})
        s += std::string("\t<Resource>\n\t\t<ResourceId>") + id + "</ResourceId>\n\t\t<Name>" + name +
             "</Name>\n\t</Resource>\n";
    return s + "</ArrayOfResource>\n";
}

// The text of `tag` inside the colour `colour_tag` of type `id` in a written mod file.
std::string channel_of(const std::string& bytes, const std::string& id, const std::string& colour_tag,
                       const std::string& tag) {
    // Each search starts where the one before ended. A failed search gives npos, and a search from
    // npos fails too, so one check after all three is enough. The pattern needs CRLF line ends and
    // two tabs, as the mod file is written.
    const auto type = bytes.find("<OrbType>\r\n\t\t<OrbTypeId>" + id + "</OrbTypeId>");
    const auto colour_at = bytes.find("<" + colour_tag + ">", type);
    const auto open = bytes.find("<" + tag + ">", colour_at);
    if (type == std::string::npos || colour_at == std::string::npos || open == std::string::npos) return "<absent>";
    // Skips the tag and its two brackets: for R that is 1 + 2 = 3 characters past the "<".
    const auto from = open + tag.size() + 2;
    return bytes.substr(from, bytes.find('<', from) - from);
}

class MoonsVisualTest : public test::WindowTest {
protected:
    // Only writes files. The window is started later by each test, so that a test can still add
    // files that have to exist at start.
    void SetUp() override {
        fs::create_directories(source);
        tmp.write("src/OrbTypes.xml", moon_set());
        tmp.write("src/Resources.xml", resources_file());
    }

    // Adds to the base start what each test here needs: the window shown and the source folder
    // set. Nothing is loaded yet.
    void start() {
        WindowTest::start();
        window->show();
        app->document().session().folder_var->set(source.string());
    }

    template <class W>
    W* visual(const std::string& name) {
        return in_tab<W>("tab_visual", name.c_str());
    }

    std::vector<std::string> type_list() {
        std::vector<std::string> out;
        auto* combo = visual<QComboBox>("visual_type");
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
        return out;
    }

    // Picks a type as the user does, by the start of its list text.
    void pick(const std::string& start) {
        auto* combo = visual<QComboBox>("visual_type");
        const int index = combo->findText(QString::fromStdString(start), Qt::MatchStartsWith);
        // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
        // with the old type selected.
        ASSERT_GE(index, 0) << start;
        combo->setCurrentIndex(index);
        // Setting the index from code does not emit activated, the signal of a user's choice, so
        // it is emitted by hand.
        emit combo->activated(index);
        QApplication::processEvents();
    }

    std::string entry_text(const std::string& name) { return visual<QLineEdit>(name)->text().toStdString(); }

    void type(const std::string& name, const std::string& text) {
        QLineEdit* e = visual<QLineEdit>(name);
        // Selecting all first lets a single Backspace empty the entry, so the new text replaces
        // the old one. An empty text leaves the entry empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromStdString(text));
    }

    // The canvas's picture as the colours of its items, in drawing order.
    std::vector<std::string> picture() {
        std::vector<std::string> out;
        // Each item becomes fill, slash, outline; a missing colour leaves its side empty.
        // Comparing two such lists tells whether the colours drawn have changed.
        for (const ui::DrawItem& item : visual<ui::ColourPreview>("visual_preview_canvas")->items())
            out.push_back((item.fill ? ui::colour_text(*item.fill) : "") + "/" +
                          (item.outline ? ui::colour_text(*item.outline) : ""));
        return out;
    }

    // The label texts of one row of a panel's grid; a cell spanning columns counts once.
    static std::vector<std::string> row_texts(QWidget* content, int row) {
        auto* grid = qobject_cast<QGridLayout*>(content->layout());
        std::vector<std::string> out;
        QWidget* last = nullptr;
        // A widget that spans columns is returned for each column it covers, hence the comparison
        // with the last one. Cells that are not labels, such as entries, are left out, so
        // positions in the result are not column numbers. Without a grid layout the result is
        // empty.
        for (int c = 0; grid != nullptr && c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (item == nullptr || item->widget() == last) continue;
            last = item->widget();
            if (auto* label = qobject_cast<QLabel*>(last)) out.push_back(label->text().toStdString());
        }
        return out;
    }

    // The content widget a panel frame holds now.
    QWidget* content_of(const char* tab_name, const char* frame) {
        // Ask again after each action that may rebuild the panel, since the old pointer may then
        // be stale. An unchanged pointer, on the other hand, shows that the panel was left alone.
        QWidget* f = in_tab<QWidget>(tab_name, frame);
        return f->layout()->itemAt(0)->widget();
    }

    engine::Id moon_id() {
        // The moon's id is not in the source, so it is looked up by name in the preview. This
        // needs a refreshed preview and the default suffix (P); without a match the test is marked
        // failed and 0 comes back.
        for (const auto& [id, record] : *app->document().tables().preview_values)
            if (record.at("name") == "Terra(P)") return id;
        ADD_FAILURE() << "no moon in the preview";
        return 0;
    }
};

}  // namespace

TEST_F(MoonsVisualTest, load_lists_the_planets_shows_the_first_and_reports_what_it_cannot_load) {
    start();
    // A folder of blanks counts as none, so the click gives no box and no list.
    app->document().session().folder_var->set("  ");
    click("tab_visual", "visual_load");  // no folder: nothing happens
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(type_list().empty());
    EXPECT_TRUE(picture().empty());

    app->document().session().folder_var->set((tmp.path() / "missing").string());
    click("tab_visual", "visual_load");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].title, "Fehler");

    // Blanks around a real path do not matter, and the count of boxes stays at one.
    app->document().session().folder_var->set(" " + source.string() + " ");
    click("tab_visual", "visual_load");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(type_list(), (std::vector<std::string>{"3  Terra [Planet]", "4  Gas [Planet]"}));
    EXPECT_EQ(app->document().visual()._visual_current_oid, 3);
    // A colour without A shows 255; numbers show their source text.
    EXPECT_EQ(entry_text("AtmosphereColor.A"), "255");
    EXPECT_EQ(visual<QSlider>("AtmosphereColor.G.slider")->value(), 160);
    EXPECT_EQ(entry_text("AtmosphereDensity"), "0.5");
    // In this panel row 1 holds the column headings and the resources begin at row 2.
    EXPECT_EQ(row_texts(content_of("tab_visual", "visual_res_frame"), 2),
              (std::vector<std::string>{"1 - Iron", "0.8"}));
    EXPECT_TRUE(visual<QPushButton>("visual_copy")->isEnabled());
    EXPECT_FALSE(picture().empty());

    // A set without planets and no preview: the list keeps what it had.
    const fs::path stars = tmp.path() / "stars";
    fs::create_directories(stars);
    tmp.write("stars/OrbTypes.xml", test::orb_file({test::body("1", "Sun", "Star", "0", "0", "500", "500")}));
    app->document().session().folder_var->set(stars.string());
    click("tab_planets", "override_load");  // the loaded types are the stars only now
    click("tab_visual", "visual_load");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, "Info");
    EXPECT_EQ(dialogs.shown[1].text, "Keine Planeten geladen. Erst 'Vorschau aktualisieren' im Übersicht-Tab klicken.");
    EXPECT_EQ(type_list().size(), 2u);
}

TEST_F(MoonsVisualTest, sliders_entries_and_the_picture_follow_one_another_and_typed_values_survive_switching) {
    start();
    click("tab_visual", "visual_load");
    const std::vector<std::string> before = picture();

    type("AtmosphereColor.G", "200");
    EXPECT_EQ(visual<QSlider>("AtmosphereColor.G.slider")->value(), 200);
    // Compared with the picture taken before typing, as the exact colours are not what matters
    // here.
    EXPECT_NE(picture(), before) << "a channel change redraws";
    const std::vector<std::string> typed = picture();

    // A half-typed channel keeps the last good picture.
    type("AtmosphereColor.B", "x");
    EXPECT_EQ(picture(), typed);
    type("AtmosphereColor.B", "224");

    // Numbers do not redraw; their slider writes a value the entry shows.
    auto* density = visual<QSlider>("AtmosphereDensity.slider");
    // Half of the slider's range is 1.0. The entry writes it with a decimal, not as a bare 1.
    density->setValue(density->maximum() / 2);
    EXPECT_EQ(entry_text("AtmosphereDensity"), "1.0");
    EXPECT_EQ(picture(), typed);
    type("AtmosphereDensity", "0.3000004");  // typing moves the slider but keeps the text
    // The slider counts in millionths, so 0.3000004 lands on 300000 and loses its last digit.
    // Writing the slider's value back would change what the user typed.
    EXPECT_EQ(density->value(), 300000);
    EXPECT_EQ(entry_text("AtmosphereDensity"), "0.3000004");
    type("AtmosphereDensity", "1.25");

    // Going to another type and back fills the entries anew, so 200 and 1.25 must come from the
    // stored changes.
    pick("4  ");
    EXPECT_EQ(entry_text("AtmosphereDensity"), "1.5");
    pick("3  ");
    EXPECT_EQ(entry_text("AtmosphereColor.G"), "200");
    EXPECT_EQ(entry_text("AtmosphereDensity"), "1.25");

    // One changed channel stores the whole colour, with 108 and 224 from the source and 255 for
    // the absent A. The values density passed through leave no trace; only the last, 1.25, is
    // stored.
    EXPECT_EQ(settings::visual_family_to_json(app->document().visual_changes()).dump(),
              R"({"3":{"AtmosphereColor":{"R":108,"G":200,"B":224,"A":255},"AtmosphereDensity":1.25}})");
    // Type 4 was only looked at and has no change, yet it is held as well.
    EXPECT_EQ(app->document().visual_held_ids(), (std::vector<engine::Id>{3, 4}));
}

TEST_F(MoonsVisualTest, colour_entries_keep_what_was_typed_and_entries_that_do_not_read_stop_generating) {
    start();
    const fs::path out = tmp.path() / "mod.xml";
    app->document().session().output_var->set(out.string());
    click("tab_visual", "visual_load");

    // What was typed stays as typed, framed in red when the game cannot take it.
    type("AtmosphereColor.G", "300");
    EXPECT_EQ(entry_text("AtmosphereColor.G"), "300");
    type("AtmosphereColor.B", "-3");
    EXPECT_EQ(entry_text("AtmosphereColor.B"), "-3");
    type("AtmosphereColor.R", "");
    type("AtmosphereDensity", "abc");
    for (const char* name : {"AtmosphereColor.R", "AtmosphereColor.G", "AtmosphereColor.B", "AtmosphereDensity"})
        EXPECT_TRUE(visual<QLineEdit>(name)->property("wrong_entry").toBool()) << name;

    // Leaves the visual tab first, so that the later check proves that generating led the user
    // back to it.
    find<QTabWidget>("notebook")->setCurrentIndex(0);
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // A single box names all four entries, in the order of the fields and not in the order they
    // were typed: R comes first although G was filled before it.
    EXPECT_EQ(dialogs.shown[0].text,
              "Diese Felder enthalten keine Zahl mehr. Bitte eine Zahl eintragen (z.B. 0.5):\n"
              "\nVisual / Resources: 3 Terra – AtmosphereColor/R: ''"
              "\nVisual / Resources: 3 Terra – AtmosphereColor/G: '300'"
              "\nVisual / Resources: 3 Terra – AtmosphereColor/B: '-3'"
              "\nVisual / Resources: 3 Terra – AtmosphereDensity: 'abc'");
    EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), "tab_visual");
    // The check comes before writing, so no output file is left behind.
    EXPECT_FALSE(fs::exists(out));

    // The same entries with readable values let the build through, without loading the tab again.
    type("AtmosphereColor.R", "108");
    type("AtmosphereColor.G", "30");
    type("AtmosphereColor.B", "3");
    type("AtmosphereDensity", "0.5");
    EXPECT_FALSE(visual<QLineEdit>("AtmosphereDensity")->property("wrong_entry").toBool());
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, "Fertig");
}

// A hand-edited configuration can hold what the editor never lets through.
TEST_F(MoonsVisualTest, stored_values_the_game_cannot_read_are_named_by_tab_type_and_field) {
    // Must be written before start(), so that the window finds these values as its stored
    // configuration. They cover a wrong word, a channel out of range and a resource id that is no
    // number.
    tmp.write("vantis_config.json", R"({"visual_overrides": {"3": {"SurfaceDrawType": 12.0, "CloudColor": {"R": 300}}},
                                        "resource_overrides": {"4": {"resources": {"x": 0.5}}}})");
    start();
    const fs::path out = tmp.path() / "mod.xml";
    app->document().session().output_var->set(out.string());
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The types are named "(?)" because no source has been loaded yet that could give ids 3 and 4
    // their names.
    EXPECT_EQ(dialogs.shown[0].text,
              "Diese Werte kann das Spiel nicht lesen; es wurde nichts erzeugt:\n"
              "\nVisual / Resources: 3 (?) – SurfaceDrawType: '12.0' ist keiner der Werte Undefined, StaticMaterial, "
              "PlanetSolid, PlanetSolidContinents, PlanetSolidEmissiveOceans, PlanetGas, PlanetGasEmissive, Star"
              "\nVisual / Resources: 3 (?) – CloudColor/R: '300' ist keine ganze Zahl von 0 bis 255"
              "\nVisual / Resources: 4 (?) – resources/x: 'x' ist keine ganze Zahl von -32768 bis 32767");
    EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), "tab_visual");
    EXPECT_FALSE(fs::exists(out));

    // Shown in the editor, the stored channel is framed; the type now has its name.
    click("tab_visual", "visual_load");
    EXPECT_TRUE(visual<QLineEdit>("CloudColor.R")->property("wrong_entry").toBool());
}

TEST_F(MoonsVisualTest, add_resource_adds_a_row_that_the_resource_family_carries) {
    start();
    click("tab_visual", "visual_load");
    auto* choices = visual<QComboBox>("visual_add_choice");
    // Terra already has 1 and 2 of the three resources, so only 5 remains.
    ASSERT_EQ(choices->count(), 1);
    EXPECT_EQ(choices->itemText(0).toStdString(), "5 - Water");

    click("tab_visual", "visual_add_resource");
    // Fetched after the click, since adding a row fills the frame anew.
    QWidget* panel = content_of("tab_visual", "visual_res_frame");
    // The two source resources take rows 2 and 3, so the new one is in row 4. It shows "-" because
    // the source has no value for it.
    EXPECT_EQ(row_texts(panel, 4), (std::vector<std::string>{"5 - Water", "-"}));
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("visual_add_choice")), nullptr) << "nothing left to add";
    // Entries count from 0 over the resources alone, so the third resource is resource.2.
    type("resource.2", "0.5");
    type("bonus.Scenery.max", "0.2");

    // Only the added resource is stored, not the two unchanged ones. A bonus is stored as a pair,
    // so min comes along with its source value 0.03.
    EXPECT_EQ(settings::resource_family_to_json(app->document().resource_changes()).dump(),
              R"({"3":{"resources":{"5":0.5},"bonuses":{"Scenery":{"min":0.03,"max":0.2}}}})");

    // Undo takes the row away again, and the choice comes back; redo brings both back.
    visual<QComboBox>("visual_type")->setFocus();  // Ctrl+Z in a field would undo its own typing first
    // Three steps: the bonus, the typed resource value and the added row.
    for (int i = 0; i < 3; ++i) press(Qt::CTRL | Qt::Key_Z);
    panel = content_of("tab_visual", "visual_res_frame");
    EXPECT_NE(panel->findChild<QComboBox*>(QStringLiteral("visual_add_choice")), nullptr);
    EXPECT_TRUE(app->document().resource_changes().empty());
    // Ctrl+Shift+Z is redo. The panel is fetched again afterwards because the row has come back.
    for (int i = 0; i < 3; ++i) press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    panel = content_of("tab_visual", "visual_res_frame");
    EXPECT_EQ(row_texts(panel, 4), (std::vector<std::string>{"5 - Water", "-"}));
    EXPECT_EQ(entry_text("resource.2"), "0.5");
}

TEST_F(MoonsVisualTest, copy_to_moon_and_generate_write_the_values_of_the_planet_and_its_moon) {
    start();
    // The refresh must come before the load, as the moon enters the type list from the preview.
    click("tab_moons", "preview_refresh");
    click("tab_visual", "visual_load");
    const engine::Id moon = moon_id();
    const std::string moon_entry = std::to_string(moon) + "  Terra(P) [Mond]";
    EXPECT_EQ(type_list().back(), moon_entry);

    // Gas has no duplicate, so copying ends in a box that says so.
    pick("4  ");
    click("tab_visual", "visual_copy");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Kein Mond");

    pick("3  ");
    // Changed before copying, so the copy must carry the edited value and not the one from the
    // source.
    type("AtmosphereColor.G", "200");
    click("tab_visual", "visual_copy");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, "Kopiert");
    EXPECT_EQ(dialogs.shown[1].text, "'Terra' → 'Terra(P)' (Id " + std::to_string(moon) + ")");

    pick(moon_entry);
    // A moon cannot be copied further, so the button is off while one is selected.
    EXPECT_FALSE(visual<QPushButton>("visual_copy")->isEnabled());
    EXPECT_EQ(entry_text("AtmosphereColor.G"), "200");
    EXPECT_EQ(row_texts(content_of("tab_visual", "visual_res_frame"), 1)[2], "Effektiv (x2.5)");
    // Edited after the copy, so planet and moon must now differ in R: 108 stays with type 3 and 50
    // goes to the moon, while both keep the copied G of 200.
    type("AtmosphereColor.R", "50");

    const fs::path out = tmp.path() / "mod.xml";
    app->document().session().output_var->set(out.string());
    QTest::mouseClick(find<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].title, "Fertig");
    const std::string bytes = test::read_bytes(out);
    const std::string m = std::to_string(moon);
    EXPECT_EQ(channel_of(bytes, "3", "AtmosphereColor", "R"), "108");
    EXPECT_EQ(channel_of(bytes, "3", "AtmosphereColor", "G"), "200");
    EXPECT_EQ(channel_of(bytes, m, "AtmosphereColor", "R"), "50");
    EXPECT_EQ(channel_of(bytes, m, "AtmosphereColor", "G"), "200");

    // The auto-save stored both types' changes.
    const settings::Json saved = settings::load_config(config).object;
    EXPECT_EQ(saved["visual_overrides"]["3"]["AtmosphereColor"]["G"], 200);
    EXPECT_EQ(saved["visual_overrides"][m]["AtmosphereColor"]["R"], 50);
}

TEST_F(MoonsVisualTest, moons_tab_lists_the_duplicates_after_its_refresh_and_keeps_the_suffix_across_a_rebuild) {
    start();
    EXPECT_EQ(in_tab<QLineEdit>("tab_moons", "moon_suffix")->text().toStdString(), "(P)");
    click("tab_planets", "override_load");
    click("tab_moons", "preview_refresh");

    QWidget* list = content_of("tab_moons", "moon_preview_frame");
    EXPECT_EQ(row_texts(list, 0)[0], "Id");
    const std::vector<std::string> row = row_texts(list, 1);
    // Six labels to a row: id, name, parent with its range, the two numbers of the source body and
    // a text that begins with an arrow.
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], std::to_string(moon_id()));
    EXPECT_EQ(row[1], "Terra(P)");
    EXPECT_EQ(row[2], ": Terra (0.1-0.4)");
    EXPECT_EQ(row[3], "250");
    EXPECT_EQ(row[4], "375");
    // Searching backwards from position 0 finds a match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(row[5].rfind("→ ", 0), 0u);
    EXPECT_EQ(row_texts(list, 2).size(), 0u) << "only the one duplicate";

    // A bad factor: the box of the preview, and the list stays.
    app->document().session().fields.find("moon_orbit_factor")->get()->set("x");
    click("tab_moons", "preview_refresh");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The same pointer as before, so the failed refresh did not touch the list.
    EXPECT_EQ(content_of("tab_moons", "moon_preview_frame"), list);
    // A factor that reads again, so that the steps below are not disturbed by the bad one.
    app->document().session().fields.find("moon_orbit_factor")->get()->set("10.0");

    QLineEdit* suffix = in_tab<QLineEdit>("tab_moons", "moon_suffix");
    suffix->clear();
    // The leading blank is part of the suffix and must survive untrimmed.
    QTest::keyClicks(suffix, QStringLiteral(" [M]"));
    // Choosing the language already in use still rebuilds the tabs. The suffix lives in the
    // document and returns, while the list of moons is empty afterwards.
    choose_language(app->document().session().lang_var->get());
    QApplication::processEvents();
    EXPECT_EQ(in_tab<QLineEdit>("tab_moons", "moon_suffix")->text().toStdString(), " [M]");
    EXPECT_TRUE(row_texts(content_of("tab_moons", "moon_preview_frame"), 1).empty());
    EXPECT_EQ(app->document().moon_suffix(), " [M]");
}

TEST_F(MoonsVisualTest, numbers_keep_their_point_under_a_german_numeric_locale) {
    // Qt takes the desktop's locale at start; under German printf writes a decimal comma.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The first name is the Linux one (scripts/install-deps.sh generates it), the others Windows' names.
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de-DE", "German_Germany.1252"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            german = name;
            break;
        }
    // A missing locale fails the test here, since without a decimal comma it would prove nothing.
    ASSERT_NE(german, nullptr) << "no German locale on this system";
    // Puts the old locale back on each way out, also when a failed ASSERT returns early, so later
    // tests in the process are not affected. It holds its own copy of the name, because setlocale
    // may overwrite the text it returned.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
    } restore{before};
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.25);
    // Proves that the C library really writes a comma now; otherwise the checks below would pass
    // without testing anything.
    ASSERT_STREQ(probe, "0,25");

    start();
    click("tab_moons", "preview_refresh");
    click("tab_visual", "visual_load");
    QWidget* params = content_of("tab_visual", "visual_param_frame");
    auto* grid = qobject_cast<QGridLayout*>(params->layout());
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> density;
    // Finds the row by its label, so the test does not depend on how many fields stand above it.
    for (int r = 0; r < grid->rowCount() && density.empty(); ++r)
        if (const auto texts = row_texts(params, r); !texts.empty() && texts[0] == "AtmosphereDensity") density = texts;
    EXPECT_EQ(density, (std::vector<std::string>{"AtmosphereDensity", "0.5"}));
    EXPECT_EQ(entry_text("AtmosphereDensity"), "0.5");

    pick(std::to_string(moon_id()) + "  Terra(P) [Mond]");
    QWidget* resources = content_of("tab_visual", "visual_res_frame");
    EXPECT_EQ(row_texts(resources, 1)[2], "Effektiv (x2.5)");
    // The effective amount is the source value times the factor, 0.25 * 2.5 = 0.625. It is a
    // computed number, so it would show a comma if its formatting followed the locale.
    EXPECT_EQ(row_texts(resources, 3), (std::vector<std::string>{"2 - Gold", "0.25", "0.625"}));
}
