/*
 * Drives the star and planet tables and their child grids with simulated clicks and keys, then
 * checks cell texts, the document's state, the saved configuration and the built XML. A test
 * usually writes source files and a stored configuration first, then starts the window, since the
 * window reads the configuration as it starts. Loading a source folder fills both tables and both
 * grids. Edits, previews, distributions, restores, undo and profiles then work on that one
 * document. The fixture's helpers find grid cells by parent and child id, because their rows move
 * with sorting and reloading.
 */
#include "cli/run.h"
#include "settings/config_file.h"
#include "settings/json_writer.h"
#include "tests/engine/test_support.h"
#include "tests/support/grid_set.h"
#include "tests/support/proc_status.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "ui/app.h"
#include "ui/child_grid_view.h"
#include "ui/orbit_table_view.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;
using settings::Json;

namespace {

// Model columns, with the id in column 0. The two orbit bounds and the two diameters follow the
// name in columns 2 to 5.
constexpr int NAME = 1, ORB_MIN = 2, ORB_MAX = 3, DMIN = 4;
// The star table has one more column before its preview: column 6 holds the energy range there,
// such as "10-20", while the planet table has its spawn factor in column 6. That moves the preview
// from 7 to 8.
constexpr int STAR_PREVIEW = 8, PLANET_PREVIEW = 7;
// What a preview cell reads while no preview has been built for its table. The text is German, so
// a test that compares with it has to run in that language.
const std::string NOT_RUN = "(Vorschau aktualisieren klicken)";

// Builds one star entry. The diameter given serves as both minimum and maximum, and the orbit is 0
// to 0 until a test or a distribution changes it. Child entries go in through `extra`, which is
// appended as ready XML.
std::string star(const std::string& id, const std::string& name, const std::string& dmin,
                 const std::string& extra = "") {
    // The values go in as text and a table shows them as written, so an untouched star reads "0"
    // and not "0.0". Several tests tell a file value from a stored number by this.
    return test::field("OrbTypeId", id) + test::field("Name", name) + test::field("Category", "Star") +
           test::field("OrbitalDistanceFromSunRatioMinimum", "0") +
           test::field("OrbitalDistanceFromSunRatioMaximum", "0") + test::field("DiameterMinimum", dmin) +
           test::field("DiameterMaximum", dmin) + test::field("EnergyOutputMinimum", "10") +
           test::field("EnergyOutputMaximum", "20") + extra;
}

// Two stars (one listing a type no file defines), three planets and an asteroid.
std::string small_set() {
    // The factors are picked so that averages differ from single values. Type 5 is listed at 0.2
    // under 3 and at 0.3 under 4, which gives 0.2500 (n=2). Type 6 is listed once at 0.1, type 3
    // once at 0.5, and type 4 by nobody, so its cell shows a dash. Changing a number here changes
    // expected texts across the tests.
    return test::orb_file({
        star("1", "Sun", "500", test::children({{"3", "0.5"}})),
        star("2", "Dwarf", "100", test::children({{"99", "0.1"}})),
        test::body("3", "Rock", "Planet", "0.1", "0.4", "250", "375", test::children({{"5", "0.2"}})),
        test::body("4", "Gas", "Planet", "0.5", "0.9", "1000", "2000", test::children({{"5", "0.3"}, {"6", "0.1"}})),
        test::body("5", "Ice", "Planet", "0.2", "0.3", "50", "80"),
        test::body("6", "Belt", "Asteroid", "0.6", "0.7", "1", "2"),
    });
}

// Starts no window by itself, so that a test can first write a configuration or more source files.
// Calling start() again stands for a restart: it replaces the window, and pointers to the old
// one's widgets must not be used afterwards.
class StarsPlanetsTest : public test::WindowTest {
protected:
    // The small set is written for all tests here, including those that load another folder.
    void SetUp() override {
        fs::create_directories(source);
        tmp.write("src/OrbTypes.xml", small_set());
    }

    // Shows the window after the base's start. The tests click at cell positions and ask whether
    // labels are visible, and both need a window on the screen.
    void start() {
        WindowTest::start();
        window->show();
    }

    // Sets the folder in the session directly, without the folder dialog, and presses the load
    // button of the planets tab. That one load fills the star table as well. The folder counts as
    // an unsaved change afterwards, and a load that asks a question needs its answer queued in
    // `dialogs` beforehand.
    void start_and_load(const fs::path& folder) {
        start();
        app->document().session().folder_var->set(folder.string());
        click("tab_planets", "override_load");
    }

    // The views are looked up at each call and not kept in the fixture, so they belong to the
    // current window even after a restart.
    ui::OrbitTableView* star_table() { return in_tab<ui::OrbitTableView>("tab_stars", "star_override_frame"); }
    ui::OrbitTableView* planet_table() { return in_tab<ui::OrbitTableView>("tab_planets", "planet_override_frame"); }
    ui::ChildGridView* planet_grid() { return in_tab<ui::ChildGridView>("tab_planets", "planet_child_frame"); }

    // A cell's text; one that a narrow column shows on two lines as its tooltip tells it whole.
    static std::string cell(QTableView* view, int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        // The tooltip is passed over for editable cells, because theirs can hold an error message,
        // such as the one for a cell that is not a number, and not the cell's own text.
        const QVariant whole = (index.flags() & Qt::ItemIsEditable) ? QVariant() : index.data(Qt::ToolTipRole);
        return (whole.toString().isEmpty() ? index.data() : whole).toString().toStdString();
    }

    // Reads through the model, so rows scrolled out of view are included.
    static std::vector<std::string> column(QTableView* view, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < view->model()->rowCount(); ++r) out.push_back(cell(view, r, c));
        return out;
    }

    // The first row of `parent`'s block in a grid, and the rows of candidates after its header.
    static std::pair<int, int> grid_block(QTableView* grid, engine::Id parent) {
        // A heading is the parent's id followed by two spaces, as in "3  Rock". The spaces keep
        // parent 3 from matching a heading such as "30  ...".
        const QString heading = QString::number(parent) + QStringLiteral("  ");
        const int rows = grid->model()->rowCount();
        // Row 0 is the legend, so the search starts below it.
        int first = 1;
        while (first < rows && !cell(grid, first, 0).starts_with(heading.toStdString())) ++first;
        // `first` is the heading and `first + 1` the header row, so candidates begin two rows
        // down. The block ends where a cell spans several columns, as the next parent's heading
        // does, or at the last row.
        int end = first + 2;
        while (end < rows && grid->columnSpan(end, 0) == 1) ++end;
        // A half-open range: `end` is one past the last candidate. In the small set parent 3 has
        // its heading in row 1 and its header in row 2, so the range starts at 3. For a parent
        // that is not in the grid both numbers are the row count plus 2, an empty range.
        return {first + 2, end};
    }

    // Where `child` stands in `parent`'s block: its tick cell's row and column.
    static std::pair<int, int> grid_cell(QTableView* grid, engine::Id parent, engine::Id child) {
        // A candidate takes two columns, the tick cell and its factor to the right, hence the step
        // of 2 in the loop. Callers reach the factor at the returned column plus 1.
        const auto [first, end] = grid_block(grid, parent);
        // The space after the id keeps 5 from matching a label such as "50 ...".
        const std::string label = std::to_string(child) + " ";
        for (int r = first; r < end; ++r)
            for (int c = 0; c < grid->model()->columnCount(); c += 2) {
                const std::string text = cell(grid, r, c);
                // A label starts with a mark and a space, "* " where the parent lists the child in
                // the source and two spaces where it does not, so the id begins at position 2. The
                // size check comes first because blank cells fill up a short last column, and
                // substr(2) throws on an empty string.
                if (text.size() > 2 && text.substr(2).starts_with(label)) return {r, c};
            }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the test goes on with the legend's cell. Later failures in the same test may follow
        // from this one.
        ADD_FAILURE() << "no cell of " << child << " under " << parent;
        return {0, 0};
    }

    // A parent's candidate labels in reading order: down each column, then the next.
    static std::vector<std::string> grid_order(QTableView* grid, engine::Id parent) {
        // The columns are the outer loop because candidates run downwards first. Blank cells are
        // left out, so the result has one entry per candidate.
        const auto [first, end] = grid_block(grid, parent);
        std::vector<std::string> out;
        for (int c = 0; c < grid->model()->columnCount(); c += 2)
            for (int r = first; r < end; ++r)
                if (const std::string text = cell(grid, r, c); !text.empty()) out.push_back(text);
        return out;
    }

    // Clicks a cell as the user would; an entry cell opens its editor.
    static void click_cell(QTableView* view, int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        // The click position comes from visualRect, which is relative to the viewport, so the cell
        // has to be scrolled into view before its rectangle is taken.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Types into a cell's entry, replacing its text.
    static void type(QTableView* view, int row, int column, const std::string& text) {
        click_cell(view, row, column);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->model()->index(row, column)));
        // A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Backspace empties the field even when `text` is empty. The characters then arrive one by
        // one, as from a keyboard, and the editor stays open until the test clicks or tabs
        // elsewhere.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QString::fromStdString(text));
    }

    // The counterpart of type() for a plain entry field outside the tables. Clearing and typing
    // count as one undo step together, which the undo test below relies on.
    void type_entry(const char* tab_name, const char* name, const std::string& text) {
        auto* entry = in_tab<QLineEdit>(tab_name, name);
        entry->clear();
        QTest::keyClicks(entry, QString::fromStdString(text));
    }
};

}  // namespace

TEST_F(StarsPlanetsTest, load_fills_both_tables_and_grids_from_the_source_and_the_stored_values) {
    // The stored values differ from the file's on purpose: type 3 has 0.1 as its minimum in the
    // file and 0.25 here, and parent 4 lists 5 and 6 in the file but has just 3 here. What the
    // cells show tells which source won.
    settings::save_config(config, Json::parse(R"({"orbit_overrides": {"3": {"min": 0.25, "max": 0.5, "dmin": 1.0,
                                                  "dmax": 2.0}}, "child_overrides": {"4": [3]}})"));
    start();
    click("tab_stars", "override_load");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Bitte einen gültigen Quell-Ordner wählen.");

    // The spaces around the path must not keep the folder from loading.
    app->document().session().folder_var->set(" " + source.string() + " ");
    click("tab_stars", "override_load");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(column(star_table(), NAME), (std::vector<std::string>{"Sun", "Dwarf"}));
    EXPECT_EQ(cell(star_table(), 0, 6), "10-20");
    EXPECT_EQ(cell(star_table(), 0, STAR_PREVIEW), NOT_RUN);
    EXPECT_EQ(column(planet_table(), NAME), (std::vector<std::string>{"Rock", "Gas", "Ice", "Belt"}));
    EXPECT_EQ(column(planet_table(), ORB_MIN), (std::vector<std::string>{"0.25", "0.5", "0.2", "0.6"}));
    // A stored number is shown with a decimal part, "1.0", while values from the file keep their
    // own spelling, such as "0.5" or "250".
    EXPECT_EQ(cell(planet_table(), 0, DMIN), "1.0");
    EXPECT_EQ(column(planet_table(), 6),
              (std::vector<std::string>{"0.5000 (n=1)", "–", "0.2500 (n=2)", "0.1000 (n=1)"}));

    // Legend, then per parent a heading, a header row and the candidates down the columns.
    ui::ChildGridView* grid = planet_grid();
    EXPECT_EQ(cell(grid, 1, 0), "3  Rock");
    EXPECT_EQ(cell(grid, 2, 0), "✓ Name");
    EXPECT_EQ(grid_order(grid, 3), (std::vector<std::string>{"  3 Rock", "  4 Gas", "* 5 Ice", "  6 Belt"}));
    const auto [ice_row, ice_column] = grid_cell(grid, 3, 5);
    EXPECT_EQ(cell(grid, ice_row, ice_column + 1), "0.2000");
    EXPECT_EQ(grid->model()->index(ice_row, ice_column).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    const auto [belt_row, belt_column] = grid_cell(grid, 3, 6);
    EXPECT_EQ(cell(grid, belt_row, belt_column + 1), "0.1000");  // the average of the parents that list it
    // Parent 4 is stored with only 3 ticked.
    const auto [rock_row, rock_column] = grid_cell(grid, 4, 3);
    const auto [gas_row, gas_column] = grid_cell(grid, 4, 5);
    EXPECT_EQ(grid->model()->index(rock_row, rock_column).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The file lists 5 under parent 4, but the stored list replaces the file's and does not add to
    // it, so 5 loses its tick.
    EXPECT_EQ(grid->model()->index(gas_row, gas_column).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ui::ChildGridView* stars = in_tab<ui::ChildGridView>("tab_stars", "star_child_frame");
    EXPECT_EQ(grid_order(stars, 2).back(), "* 99 Id 99 (?)");  // a listed id no file defines

    // A folder that fails to load keeps what was shown; a second folder replaces every row.
    tmp.write("src/OrbTypes_Bad.xml", "<r><OrbType><OrbTypeId>x</OrbTypeId></OrbType></r>");
    // The extra file makes the whole folder fail. The box names the file and the line, and the
    // four planet rows stay.
    click("tab_planets", "override_load");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "OrbTypes_Bad.xml, Zeile 1: OrbTypeId 'x' ist keine ganze Zahl.");
    EXPECT_EQ(planet_table()->model()->rowCount(), 4);
    fs::create_directories(tmp.path() / "other");
    tmp.write("other/OrbTypes.xml", test::orb_file({test::body("8", "Lone", "Planet", "1", "2", "3", "4")}));
    app->document().session().folder_var->set((tmp.path() / "other").string());
    click("tab_planets", "override_load");
    EXPECT_EQ(column(planet_table(), NAME), std::vector<std::string>{"Lone"});
    EXPECT_EQ(star_table()->model()->rowCount(), 0);
    // The document must drop the old types along with the rows: one set of fields and one parent
    // over both grids are left, those of type 8.
    EXPECT_EQ(app->document().tables().override_vars.size(), 1u);
    const auto& grids = app->document().tables().grids;
    EXPECT_EQ(grids[0]->parents().size() + grids[1]->parents().size(), 1u);
}

TEST_F(StarsPlanetsTest, the_folder_parsed_since_the_start_is_read_again_at_the_load_and_changes_are_seen) {
    settings::save_config(config, Json{{"source_folder", source.string()}});
    start();
    // The file may be rewritten only after the parse ahead has ended. Otherwise that parse could
    // pick up the new text itself, and the test would not show that the load notices the change.
    app->document().wait_for_sources_ahead();
    tmp.write("src/OrbTypes.xml", test::orb_file({test::body("8", "Lone", "Planet", "1", "2", "3", "4")}));
    click("tab_planets", "override_load");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(column(planet_table(), NAME), std::vector<std::string>{"Lone"});

    // A folder chosen later is parsed ahead too.
    fs::create_directories(tmp.path() / "other");
    tmp.write("other/OrbTypes.xml", small_set());
    dialogs.paths.push_back((tmp.path() / "other").string());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("folder_entry_choose")), Qt::LeftButton);
    app->document().wait_for_sources_ahead();
    // Here a file is added to the folder and none is changed, so the load has to notice new names
    // as well as new contents.
    tmp.write("other/OrbTypes_b.xml", test::orb_file({test::body("9", "Late", "Planet", "1", "2", "3", "4")}));
    click("tab_planets", "override_load");
    EXPECT_EQ(column(planet_table(), NAME), (std::vector<std::string>{"Rock", "Gas", "Ice", "Belt", "Late"}));
}

TEST_F(StarsPlanetsTest, preview_before_a_load_builds_without_orbit_values_and_keeps_the_stored_ones) {
    const Json stored = Json::parse(R"({"orbit_overrides": {"5": {"min": 0.3, "max": 0.35, "dmin": 5.0,
                                        "dmax": 6.0}}})");
    settings::save_config(config, stored);
    start();
    app->document().session().folder_var->set(source.string());
    click("tab_planets", "preview_refresh");
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_TRUE(app->document().tables().preview_values);
    // The reference is built by the engine directly, with default parameters and no overrides.
    // Equal values show that the stored entry for type 5 did not enter the preview while the
    // tables were empty.
    const auto built = engine::build_mod_with_moons(source, test::default_params(), [](std::string_view) {});
    EXPECT_EQ(*app->document().tables().preview_values, ui::preview_values_from(built.root, built.moons));
    // The stored entry must still be there, because a later load needs it to fill the row.
    EXPECT_EQ(app->document().session().cfg, stored);
}

TEST_F(StarsPlanetsTest, preview_rerenders_only_its_own_table_with_the_typed_values) {
    start_and_load(source);
    type(planet_table(), 0, ORB_MIN, "0,5");
    type(planet_table(), 0, ORB_MAX, "1");
    type(star_table(), 1, DMIN, "99,5");  // below its DMax of 100
    // The comma reads as a decimal point when the overrides are collected, while the cell keeps
    // the text as typed. Index 0 is the orbit minimum.
    EXPECT_EQ(app->document().tables().collect_overrides().find(3)->at(0), 0.5);

    click("tab_planets", "preview_refresh");
    EXPECT_TRUE(dialogs.shown.empty());
    // A preview draws its table again from the numbers it read, so "0,5" turns into "0.5" and "1"
    // into "1.0". This new spelling is how the test sees which table was drawn again.
    EXPECT_EQ(cell(planet_table(), 0, ORB_MIN), "0.5");
    EXPECT_EQ(cell(planet_table(), 0, ORB_MAX), "1.0");
    EXPECT_EQ(cell(planet_table(), 0, PLANET_PREVIEW).rfind("→ ", 0), 0u);
    EXPECT_EQ(cell(star_table(), 0, STAR_PREVIEW), NOT_RUN);
    EXPECT_EQ(cell(star_table(), 1, DMIN), "99,5");  // not re-rendered
    // The configuration keeps what was last saved.
    EXPECT_FALSE(app->document().session().cfg.contains("orbit_overrides"));
    // A preview saves nothing: neither the session's configuration nor the file gains the typed
    // values.
    EXPECT_FALSE(fs::exists(config));

    click("tab_stars", "preview_refresh");
    EXPECT_EQ(cell(star_table(), 0, STAR_PREVIEW).rfind("→ ", 0), 0u);
    EXPECT_EQ(cell(star_table(), 1, DMIN), "99.5");
    EXPECT_EQ(cell(planet_table(), 0, ORB_MIN), "0.5");

    // A factor that does not read stops the preview before anything changes.
    const inputs::PreviewValues before = *app->document().tables().preview_values;
    const Json cfg_before = app->document().session().cfg;
    type_entry("tab_planets", "factor_planet_diameter_factor", "x");
    // A valid edit made next to the wrong factor. Had the preview run in spite of the factor, this
    // 0.7 would have changed its values, so the comparison below would notice.
    type(planet_table(), 0, ORB_MIN, "0.7");
    click("tab_planets", "preview_refresh");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4).\n\n"
                                     "Planeten → Planet-Durchmesser-Faktor: 'x'");
    EXPECT_EQ(*app->document().tables().preview_values, before);
    EXPECT_EQ(app->document().session().cfg, cfg_before);
}

TEST_F(StarsPlanetsTest, restore_asks_and_on_yes_forgets_the_table_and_child_values) {
    const Json stored = Json::parse(R"({"language": "de", "orbit_overrides": {"3": {"min": 0.25, "max": 0.5,
                                        "dmin": 1.0, "dmax": 2.0}}, "child_overrides": {"3": []}})");
    settings::save_config(config, stored);
    start();
    click("tab_stars", "reset_defaults");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");  // nothing loaded yet

    app->document().session().folder_var->set(source.string());
    click("tab_stars", "override_load");
    // An edit that is not saved yet, to show that answering no keeps typed values as well as the
    // stored ones.
    type(planet_table(), 1, ORB_MIN, "0.55");
    dialogs.answers = {false};
    click("tab_stars", "reset_defaults");
    EXPECT_EQ(dialogs.shown.back().kind, "question");
    EXPECT_EQ(dialogs.shown.back().title, "Standard wiederherstellen");
    EXPECT_EQ(cell(planet_table(), 1, ORB_MIN), "0.55");
    // After a no, the file must still hold both override families.
    EXPECT_EQ(settings::load_config(config).object, stored);

    dialogs.answers = {true};
    click("tab_stars", "reset_defaults");
    // The yes brings back the file's values in both places: 0.25 returns to 0.1 for the stored row
    // and 0.55 to 0.5 for the typed one.
    EXPECT_EQ(column(planet_table(), ORB_MIN), (std::vector<std::string>{"0.1", "0.5", "0.2", "0.6"}));
    const auto [tick_row, tick_column] = grid_cell(planet_grid(), 3, 5);
    EXPECT_EQ(planet_grid()->model()->index(tick_row, tick_column).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The restore is saved at once. Both override families leave the file, the language stays, and
    // the folder set in this test is not written along.
    EXPECT_EQ(settings::load_config(config).object, Json::parse(R"({"language": "de"})"));
    EXPECT_TRUE(app->document().tables().collect_child_overrides().empty());
}

TEST_F(StarsPlanetsTest, star_distribution_sets_the_star_rows_and_the_stored_entries) {
    struct Case {
        std::string name;
        int stars;
        std::string min, max;
        std::vector<std::string> lows, highs;  // in table order (ascending id; larger ids are smaller stars)
    };
    // The range is cut into equal shares and the first star gets the one at the maximum. With 0 to
    // 1 and three stars a share is 1/3, so star 1 gets 0.6667 to 1.0 and star 3 gets 0.0 to
    // 0.3333, rounded to four places. With 1 to 0 and two stars the share is -0.5: star 1 gets 0.5
    // to 0.0 and star 2 gets 1.0 to 0.5.
    const Case CASES[] = {
        {"three", 3, "0.0", "1.0", {"0.6667", "0.3333", "0.0"}, {"1.0", "0.6667", "0.3333"}},
        {"eight", 8, "0", "1", {"0.875", "0.75", "0.625", "0.5", "0.375", "0.25", "0.125", "0.0"},
         {"1.0", "0.875", "0.75", "0.625", "0.5", "0.375", "0.25", "0.125"}},
        {"min above max", 2, "1,0", "0", {"0.5", "1.0"}, {"0.0", "0.5"}},
        {"no stars", 0, "0.0", "1.0", {}, {}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> types;
        // The diameters fall as the ids rise: 900 for star 1, 200 for star 8. The formula stays
        // above zero up to nine stars, so a longer case needs another one.
        for (int i = 1; i <= c.stars; ++i)
            types.push_back(star(std::to_string(i), "S" + std::to_string(i), std::to_string(100 * (10 - i))));
        // The planet gives the case without stars a type to load, so that it tests an empty star
        // table and not an empty folder. It also must not turn up among the stored entries below.
        types.push_back(test::body("50", "Rock", "Planet", "0.1", "0.4", "250", "375"));
        const fs::path folder = tmp.path() / c.name;
        fs::create_directories(folder);
        tmp.write(c.name + "/OrbTypes.xml", test::orb_file(types));
        dialogs.shown.clear();

        start_and_load(folder);
        type_entry("tab_stars", "star_min", c.min);
        type_entry("tab_stars", "star_max", c.max);
        click("tab_stars", "star_dist_apply");
        EXPECT_TRUE(dialogs.shown.empty());
        // Every star moved here: each is marked, and the status line counts them.
        EXPECT_EQ(in_tab<QLabel>("tab_stars", "star_dist_status")->text().toStdString(),
                  texts::replace_placeholder(texts::t("de", "star_dist_done"), "{count}", std::to_string(c.stars)));
        for (int id = 1; id <= c.stars; ++id) EXPECT_TRUE(star_table()->table().marked(id)) << id;
        EXPECT_EQ(column(star_table(), ORB_MIN), c.lows);
        EXPECT_EQ(column(star_table(), ORB_MAX), c.highs);
        const Json& family = app->document().session().cfg["orbit_overrides"];
        ASSERT_TRUE(family.is_object());
        // Just the stars are stored, so the planet adds no entry. Without stars the family is
        // still an object, but an empty one.
        ASSERT_EQ(family.size(), static_cast<std::size_t>(c.stars));
        if (c.stars > 0) {
            EXPECT_EQ(family["1"]["max"], std::stod(c.highs[0]));
            // The entry holds the star's diameters too, not just the new orbit: 100 * (10 - 1) is
            // 900 for star 1.
            EXPECT_EQ(family["1"]["dmin"], 900.0);
        }
    }
}

TEST_F(StarsPlanetsTest, ctrl_z_undoes_a_distribution_and_typing_in_a_cell_is_one_step) {
    start_and_load(source);
    EXPECT_TRUE(window->windowTitle().toStdString().ends_with(" *"));  // the folder, not saved yet
    // Saving here sets the point at which the title loses its mark. The last check of the test
    // undoes its way back to exactly this point.
    auto_save();
    const std::string title = window->windowTitle().toStdString();
    EXPECT_FALSE(title.ends_with(" *")) << title;
    type(star_table(), 1, ORB_MAX, "0,7");  // star 2, typed and left
    // Clicking another cell closes the editor, which ends the typed text as a step of its own.
    click_cell(planet_table(), 0, NAME);
    QApplication::processEvents();
    EXPECT_TRUE(window->windowTitle().toStdString().ends_with(" *"));

    type_entry("tab_stars", "star_min", "0.2");
    // Taken after the typing and before the distribution, because the distribution writes its
    // entries into the session's configuration and undo has to take them out again.
    const Json saved = app->document().session().cfg;
    click("tab_stars", "star_dist_apply");
    QApplication::processEvents();
    // From 0.2 to 1.0 with two stars a share is 0.4. Star 1 gets 0.6 to 1.0 and star 2 gets 0.2 to
    // 0.6, which gives these two maxima.
    EXPECT_EQ(column(star_table(), ORB_MAX), (std::vector<std::string>{"1.0", "0.6"}));
    const Json stored = app->document().session().cfg["orbit_overrides"];

    press(Qt::CTRL | Qt::Key_Z);  // the distribution, as one step
    // Undo returns the text as it was typed, comma included, and not a number written anew.
    EXPECT_EQ(column(star_table(), ORB_MAX), (std::vector<std::string>{"0", "0,7"}));
    EXPECT_EQ(app->document().session().cfg, saved);
    EXPECT_EQ(in_tab<QLineEdit>("tab_stars", "star_min")->text().toStdString(), "0.2");
    press(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(column(star_table(), ORB_MAX), (std::vector<std::string>{"1.0", "0.6"}));
    EXPECT_EQ(app->document().session().cfg["orbit_overrides"], stored);
    // A redo with nothing left must leave the history alone. The next three undos then meet the
    // distribution, the star minimum and the cell in that order.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);  // nothing more to redo
    press(Qt::CTRL | Qt::Key_Z);
    press(Qt::CTRL | Qt::Key_Z);  // the star minimum, typed key by key
    EXPECT_EQ(in_tab<QLineEdit>("tab_stars", "star_min")->text().toStdString(), "0.0");
    press(Qt::CTRL | Qt::Key_Z);  // the cell, typed key by key
    EXPECT_EQ(column(star_table(), ORB_MAX), (std::vector<std::string>{"0", "0"}));
    // Undoing back to the saved state clears the mark, although nothing was saved again.
    EXPECT_FALSE(window->windowTitle().toStdString().ends_with(" *"));
}

TEST_F(StarsPlanetsTest, werte_laden_keeps_what_was_typed_and_undo_takes_a_restore_back) {
    start_and_load(source);
    type(planet_table(), 1, ORB_MIN, "0.55");
    const auto [belt_row, belt_column] = grid_cell(planet_grid(), 3, 6);
    // The click ticks type 6 under parent 3, which lists just 5 in the file. Type 6 takes the 0.1
    // its cell shows, so the collected map holds both children.
    click_cell(planet_grid(), belt_row, belt_column);
    // Loading the folder that is already loaded must not put the file's values over the edits.
    click("tab_planets", "override_load");
    EXPECT_EQ(cell(planet_table(), 1, ORB_MIN), "0.55");
    EXPECT_EQ(*app->document().tables().collect_child_overrides().find(3), (engine::ChildFactors{{5, 0.2}, {6, 0.1}}));

    dialogs.answers = {true};
    click("tab_stars", "reset_defaults");
    EXPECT_EQ(cell(planet_table(), 1, ORB_MIN), "0.5");
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(cell(planet_table(), 1, ORB_MIN), "0.55");
    EXPECT_TRUE(app->document().tables().collect_child_overrides().contains(3));

    // Back to the start: no rows, no folder; forward again to the first load.
    while (app->document().can_undo()) press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(planet_table()->model()->rowCount(), 0);
    EXPECT_FALSE(app->document().tables().tables_filled());
    EXPECT_EQ(app->document().session().folder_var->get(), "");
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // The first redo brings the folder back and the second the load. The typed 0.55 is a later
    // step, so row 1 shows the file's 0.5 here.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(column(planet_table(), ORB_MIN), (std::vector<std::string>{"0.1", "0.5", "0.2", "0.6"}));
}

TEST_F(StarsPlanetsTest, star_distribution_refuses_what_does_not_read_and_needs_loaded_types) {
    start();
    // Before the values are loaded the status line says so, instead of a box about the folder.
    click("tab_stars", "star_dist_apply");
    EXPECT_TRUE(dialogs.shown.empty());
    auto* status = in_tab<QLabel>("tab_stars", "star_dist_status");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text().toStdString(), texts::t("de", "star_dist_load_first"));

    app->document().session().folder_var->set(source.string());
    click("tab_stars", "override_load");
    const Json cfg_before = app->document().session().cfg;
    type_entry("tab_stars", "star_max", "eins");
    click("tab_stars", "star_dist_apply");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4).\n\n"
                                     "Stern-Verteilung: Max 'eins' ist keine Zahl.");
    // The line from the first attempt must go when the next one is refused with a box, or it would
    // still ask for a load that has since been done.
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(cell(star_table(), 0, ORB_MIN), "0");
    // The range is read before any star is changed, so a wrong maximum leaves both the rows and
    // the configuration as they were.
    EXPECT_EQ(app->document().session().cfg, cfg_before);
}

TEST_F(StarsPlanetsTest, grid_ticks_and_factors_reach_the_child_family_and_survive_a_sort) {
    start_and_load(source);
    ui::ChildGridView* grid = planet_grid();
    // Parent 3 lists only 5.
    const auto [ice_row, ice_column] = grid_cell(grid, 3, 5);
    click_cell(grid, ice_row, ice_column);
    engine::ChildOverrides family = app->document().tables().collect_child_overrides();
    ASSERT_TRUE(family.contains(3));
    // An empty map and a missing entry mean different things: the empty map says that the parent
    // has no children, a missing entry that its list was not changed.
    EXPECT_TRUE(family.find(3)->empty());  // nothing ticked: an empty map

    const auto [belt_row, belt_column] = grid_cell(grid, 3, 6);
    click_cell(grid, belt_row, belt_column);
    // The factor is typed after the tick. With 5 unticked before, the family for parent 3 holds 6
    // at 0.25 and nothing else.
    type(grid, belt_row, belt_column + 1, "0,25");
    family = app->document().tables().collect_child_overrides();
    ASSERT_TRUE(family.contains(3));
    EXPECT_EQ(*family.find(3), (engine::ChildFactors{{6, 0.25}}));

    // A sort choice renders the grid again, highest average first, and keeps what was typed.
    QTest::mouseClick(in_tab<QRadioButton>("tab_planets", "sort_factor"), Qt::LeftButton);
    EXPECT_EQ(app->document().session().planet_sort_var->get(), "factor");
    const std::vector<std::string> order = grid_order(planet_grid(), 3);
    // Guards the range below, which reads three entries from the start.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"* 5 Ice", "  6 Belt", "  3 Rock"}));
    family = app->document().tables().collect_child_overrides();
    ASSERT_TRUE(family.contains(3));
    EXPECT_EQ(*family.find(3), (engine::ChildFactors{{6, 0.25}}));
}

TEST_F(StarsPlanetsTest, typed_spawn_factors_survive_a_restart_a_language_switch_and_a_profile) {
    start_and_load(source);
    // Parent 3 lists 5 at 0.2; 6 is newly ticked.
    const auto [ice_row, ice_column] = grid_cell(planet_grid(), 3, 5);
    // A factor with more than four decimals, to show that none is lost on the way through the
    // display, the file and a profile.
    type(planet_grid(), ice_row, ice_column + 1, "0,00425");
    const auto [belt_row, belt_column] = grid_cell(planet_grid(), 3, 6);
    click_cell(planet_grid(), belt_row, belt_column);
    type(planet_grid(), belt_row, belt_column + 1, "0.02");
    const engine::ChildFactors typed{{5, 0.00425}, {6, 0.02}};
    ASSERT_EQ(*app->document().tables().collect_child_overrides().find(3), typed);
    // Looks the cells up anew at each call, because the restart replaces the grid and loads and
    // sorting can move its rows.
    auto factor_texts = [&] {
        const auto [ice_r, ice_c] = grid_cell(planet_grid(), 3, 5);
        const auto [belt_r, belt_c] = grid_cell(planet_grid(), 3, 6);
        return std::pair(cell(planet_grid(), ice_r, ice_c + 1), cell(planet_grid(), belt_r, belt_c + 1));
    };
    // The grid shows at least four decimals and more where the number needs them: 0.02 becomes
    // "0.0200", while 0.00425 keeps its five.
    const auto shown = std::pair<std::string, std::string>("0.00425", "0.0200");

    // Closing the window saves, so the file can be read right after it.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(settings::load_config(config).object["child_factors"],
              Json::parse(R"({"3": {"5": 0.00425, "6": 0.02}})"));
    start_and_load(source);
    EXPECT_EQ(factor_texts(), shown);
    EXPECT_EQ(*app->document().tables().collect_child_overrides().find(3), typed);

    choose_language("en");
    click("tab_planets", "override_load");
    EXPECT_EQ(factor_texts(), shown);

    // The same path twice: one for the save dialog and one for the load dialog further down.
    dialogs.paths = {(tmp.path() / "p.json").string(), (tmp.path() / "p.json").string()};
    click("tab_overview", "cfg_save_as");
    dialogs.answers = {true};
    // Without this restore the profile would have nothing to bring back, and the check after
    // loading it would pass on the old values.
    click("tab_stars", "reset_defaults");
    EXPECT_EQ(factor_texts(), (std::pair<std::string, std::string>("0.2000", "0.1000")));  // 6 at its average
    click("tab_overview", "cfg_load");
    EXPECT_EQ(factor_texts(), shown);
    EXPECT_EQ(*app->document().tables().collect_child_overrides().find(3), typed);
}

TEST_F(StarsPlanetsTest, a_wheel_notch_scrolls_a_grid_one_row) {
    start_and_load(fs::path(TEST_DATA_DIR) / "fixtures" / "dw2");
    ui::ChildGridView* grid = planet_grid();
    QApplication::processEvents();  // lays the shown tab out
    // The cases scroll down to row 3 at most (2 + 0 + 1), so the grid needs that much room below
    // the start.
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 2);
    struct Case { int delta; int rows; };
    // A notch is 120 units in Qt and a negative delta scrolls down. The first -60 moves nothing
    // and the second completes the notch. The order matters, because the half notch is carried
    // from one case to the next.
    const Case CASES[] = {{-240, 2}, {-60, 0}, {-60, 1}, {120, -1}};  // parts of a notch add up
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.delta);
        const int before = grid->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
        EXPECT_EQ(grid->verticalScrollBar()->value() - before, c.rows);
    }
}

TEST_F(StarsPlanetsTest, profile_load_renders_the_tables_from_the_profile) {
    start_and_load(source);
    // The folder named in the profile does not exist. The rows come from the types already loaded,
    // with the profile's values laid over them.
    settings::write_json_file((tmp.path() / "p.json").string(),
                              Json::parse(R"({"source_folder": "elsewhere", "star_min": "0,2",
                                              "orbit_overrides": {"5": {"min": 0.3, "max": 0.35, "dmin": 5.0,
                                              "dmax": 6.0}}, "child_overrides": {"5": [6]}})"));
    dialogs.paths.push_back((tmp.path() / "p.json").string());
    click("tab_overview", "cfg_load");
    EXPECT_EQ(dialogs.shown.back().title, "Erfolg");
    EXPECT_EQ(in_tab<QLineEdit>("tab_stars", "star_min")->text().toStdString(), "0,2");
    EXPECT_EQ(column(planet_table(), ORB_MIN), (std::vector<std::string>{"0.1", "0.5", "0.3", "0.6"}));
    const engine::ChildOverrides family = app->document().tables().collect_child_overrides();
    ASSERT_TRUE(family.contains(5));
    // The profile ticks 6 under parent 5 but holds no factor for it, so the average of 0.1 is
    // used.
    EXPECT_EQ(*family.find(5), (engine::ChildFactors{{6, 0.1}}));
}

TEST_F(StarsPlanetsTest, after_a_restart_ctrl_g_builds_with_the_stored_overrides_as_the_command_line_does) {
    const fs::path dw2 = fs::path(TEST_DATA_DIR) / "fixtures" / "dw2";
    const fs::path window_out = tmp.path() / "window.xml";
    // The entries cover the different kinds of child lists: 7 has one child with a factor of its
    // own and one without, and 14 has an empty list. Factors with a comma and a moon suffix check
    // that both ways of building read the texts alike.
    Json stored = Json::parse(R"json({"factors": {"target_max_orbit": "1,2", "moon_diameter_factor": "0.3"},
        "orbit_overrides": {"7": {"min": 0.05, "max": 0.2, "dmin": 3000.0, "dmax": 3900.0},
                            "0": {"min": 0.0, "max": 0.5, "dmin": 30000.0, "dmax": 32000.0}},
        "child_overrides": {"7": [13, 16], "14": []}, "child_factors": {"7": {"13": 0.05}},
        "moon_suffix": " (M)"})json");
    stored["source_folder"] = dw2.string();
    stored["output_path"] = window_out.string();
    settings::save_config(config, stored);

    auto cli_bytes = [&](const std::string& name) {
        const fs::path cli_config = tmp.path() / (name + ".json");
        // The command line works on a copy, so its run cannot touch the window's configuration.
        // Its own output path takes the place of the stored one, which names the window's file.
        fs::copy_file(config, cli_config, fs::copy_options::overwrite_existing);
        const fs::path cli_out = tmp.path() / (name + ".xml");
        std::ostringstream out, err;
        EXPECT_EQ(cli::run_cli({"--config", cli_config.string(), "--out", cli_out.string()}, out, err), 0) << err.str();
        return test::read_bytes(cli_out);
    };
    // Built before the window starts, because a running window can rewrite the configuration.
    // Comparing with this and with a build made after the run shows that the rewriting changed
    // nothing in the mod.
    const std::string before_start = cli_bytes("before");

    // A restart, and a run after a language switch: no click but "Mod erzeugen".
    for (const std::string lang : {"de", "en"}) {
        SCOPED_TRACE(lang);
        start();
        if (lang != "de") {
            choose_language(lang);
        }
        dialogs.shown.clear();
        press(Qt::CTRL | Qt::Key_G);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "info") << dialogs.shown[0].text;
        const std::string window_bytes = test::read_bytes(window_out);
        // Checks one override by its value. Comparing the two files alone would also succeed if
        // both builds left the overrides out.
        EXPECT_EQ(test::field_of(window_bytes, "7", "DiameterMinimum"), "3000");
        EXPECT_EQ(window_bytes, before_start);
        EXPECT_EQ(window_bytes, cli_bytes("after_" + lang));
        const QString log = find<QPlainTextEdit>("log_text")->toPlainText();
        // Nobody pressed the load button, so the log has to begin with the line saying that the
        // tables were filled for this run.
        EXPECT_TRUE(log.startsWith(QString::fromStdString(std::string(texts::t(lang, "tables_filled"))) + QLatin1Char('\n')))
            << log.left(200).toStdString();
    }
}

TEST_F(StarsPlanetsTest, a_number_typed_wrong_is_marked_stops_generate_and_keeps_the_stored_value) {
    settings::save_config(config, Json::parse(R"({"orbit_overrides": {"4": {"min": 0.45, "max": 0.9, "dmin": 1000.0,
                                                  "dmax": 2000.0}}})"));
    // A planet whose DiameterMaximum is empty: its field holds no number from the start.
    tmp.write("src/OrbTypes_Extra.xml", test::orb_file({test::body("8", "Bare", "Planet", "0.3", "0.4", "10", "")}));
    start_and_load(source);
    constexpr int DMAX = 5;
    // Rows follow ascending ids, 3, 4, 5, 6 and 8, so row 1 is type 4 and row 4 is the added type
    // 8.
    type(planet_table(), 1, ORB_MIN, "abc");
    type(planet_table(), 4, DMAX, "abc");
    const auto [ice_row, ice_column] = grid_cell(planet_grid(), 3, 5);
    type(planet_grid(), ice_row, ice_column + 1, "x");
    const QModelIndex wrong = planet_table()->model()->index(1, ORB_MIN);
    EXPECT_TRUE(wrong.data(ui::WRONG_ENTRY_ROLE).toBool());
    EXPECT_EQ(wrong.data(Qt::ToolTipRole).toString().toStdString(),
              "Keine Zahl: \"Mod erzeugen\" und \"Vorschau aktualisieren\" halten hier an.");
    // A field that held no number when it was loaded is not treated as an error when letters go
    // into it, and so it does not stop the run either.
    EXPECT_FALSE(planet_table()->model()->index(4, DMAX).data(ui::WRONG_ENTRY_ROLE).toBool()) << "empty since loading";
    EXPECT_TRUE(planet_grid()->model()->index(ice_row, ice_column + 1).data(ui::WRONG_ENTRY_ROLE).toBool());

    const fs::path out = tmp.path() / "mod.xml";
    app->document().session().output_var->set(out.string());
    in_tab<QWidget>("tab_overview", "log_text");
    click("tab_overview", "generate");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The list covers both tables and grids, with the child named after its parent. Type 8 is not
    // in it, although its cell also reads "abc".
    EXPECT_EQ(dialogs.shown[0].text,
              "Diese Felder enthalten keine Zahl mehr. Bitte eine Zahl eintragen (z.B. 0.5):\n\n"
              "Planeten: 4 Gas – Orb-Min: 'abc'\n"
              "Planeten: 3 Rock → 5 Ice – Ø Spawn-Factor: 'x'");
    // The window goes to the tab that holds the wrong fields, even though the run was started from
    // the overview.
    EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), "tab_planets");
    EXPECT_FALSE(fs::exists(out));

    // Any auto-save keeps the stored value of the row typed wrong.
    choose_language(app->document().session().lang_var->get());
    const Json saved = settings::load_config(config).object["orbit_overrides"];
    EXPECT_EQ(saved["4"], Json::parse(R"({"min": 0.45, "max": 0.9, "dmin": 1000.0, "dmax": 2000.0})"));
    // Type 8 has no earlier number to fall back on, so its row is left out. Type 3 is complete and
    // is saved as usual.
    EXPECT_FALSE(saved.contains("8"));
    EXPECT_TRUE(saved.contains("3"));
}

TEST_F(StarsPlanetsTest, werte_laden_of_another_folder_asks_whether_to_keep_the_stored_values) {
    // The same types, but the gas giant is smaller in the other folder.
    const fs::path other = tmp.path() / "other";
    fs::create_directories(other);
    std::string bytes = small_set();
    // The 22 characters are the opening tag (17), "1000" and the next "<". If the text were not
    // found, replace would throw and end the test there.
    bytes.replace(bytes.find("<DiameterMinimum>1000<"), 22, "<DiameterMinimum>900<");
    tmp.write("other/OrbTypes.xml", bytes);

    struct Case {
        int answer;  // 0: the new folder's (the default), 1: keep, -1: the box closed
        std::string gas_dmin;
    };
    for (const Case& c : {Case{0, "900"}, Case{1, "1000.0"}, Case{-1, "900"}}) {
        SCOPED_TRACE(c.answer);
        // Each case begins without the configuration saved by the one before.
        fs::remove(config);
        start_and_load(source);
        // The question is about stored values, so the first folder's table has to be stored before
        // the folder changes.
        auto_save();  // the stored table holds every row
        click("tab_planets", "preview_refresh");
        app->document().session().folder_var->set(other.string());
        dialogs.shown.clear();
        dialogs.choices = {c.answer};
        click("tab_planets", "override_load");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "choice");
        // Of the six types just the gas giant differs between the folders, 1000 against 900, and
        // unchanged rows are not counted.
        EXPECT_NE(dialogs.shown[0].text.find("In 1 von 6 Zeilen"), std::string::npos) << dialogs.shown[0].text;
        EXPECT_EQ(dialogs.choice_buttons.back(),
                  (std::vector<std::string>{"Werte des neuen Ordners (1 Zeilen)", "Gespeicherte behalten (1 Zeilen)"}));
        // The spelling shows where the value came from: "900" is the new file's text, "1000.0" the
        // stored number. Closing the box has the same effect as the default answer.
        EXPECT_EQ(cell(planet_table(), 1, DMIN), c.gas_dmin);
        // The old folder's preview is gone with it.
        EXPECT_EQ(cell(planet_table(), 1, PLANET_PREVIEW), NOT_RUN);
        // Undo brings back the stored values and the preview.
        press(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(cell(planet_table(), 1, DMIN), "1000.0");  // as the preview drew the stored row
        EXPECT_EQ(cell(planet_table(), 1, PLANET_PREVIEW).rfind("→ ", 0), 0u);
    }
    // Loading the same folder again asks nothing.
    dialogs.shown.clear();
    click("tab_planets", "override_load");
    click("tab_planets", "override_load");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StarsPlanetsTest, ctrl_z_after_tab_undoes_the_cell_left_behind) {
    start_and_load(source);
    window->activateWindow();
    // Without an active window there is no focus widget, and the key presses below would have no
    // receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    type(planet_table(), 0, ORB_MIN, "0,3");
    // Tab closes the first editor and opens the next, so the undo that follows is pressed in a
    // field that nobody typed into.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // The field now in focus has nothing of its own to undo: the window's undo takes the key.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(cell(planet_table(), 0, ORB_MIN), "0.1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(cell(planet_table(), 0, ORB_MIN), "0,3");
}

TEST_F(StarsPlanetsTest, quitting_with_letters_in_a_cell_asks_and_keeps_the_last_number) {
    start_and_load(source);
    type(planet_table(), 1, ORB_MIN, "0,25");
    // Leaving the cell makes 0.25 the last number it held before the letters come.
    click_cell(planet_table(), 0, NAME);
    type(planet_table(), 1, ORB_MIN, "abc");
    click_cell(planet_table(), 0, NAME);
    dialogs.choices = {0};  // fix it
    // The first answer keeps the window open and writes no file, so the same close can be tried
    // again below.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "choice");
    EXPECT_NE(dialogs.shown[0].text.find("Planeten: 4 Gas – Orb-Min: 'abc'"), std::string::npos)
        << dialogs.shown[0].text;
    EXPECT_FALSE(fs::exists(config));
    dialogs.choices = {1};  // quit, keeping the last number
    EXPECT_TRUE(window->close());
    // The saved value is the last number typed, 0.25, and not the file's 0.5.
    EXPECT_EQ(settings::load_config(config).object["orbit_overrides"]["4"]["min"], 0.25);
}

TEST_F(StarsPlanetsTest, undo_takes_back_a_distributions_marks_and_a_restores_preview) {
    start_and_load(source);
    auto* status = in_tab<QLabel>("tab_stars", "star_dist_status");
    click("tab_stars", "star_dist_apply");
    ASSERT_TRUE(star_table()->table().marked(1));
    // Kept so that redo can be checked to bring back the same line, count included, and not just
    // some text.
    const std::string line = status->text().toStdString();
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_FALSE(star_table()->table().marked(1));
    EXPECT_TRUE(status->isHidden());
    press(Qt::CTRL | Qt::Key_Y);
    EXPECT_TRUE(star_table()->table().marked(1));
    EXPECT_EQ(status->text().toStdString(), line);
    EXPECT_FALSE(status->isHidden());

    click("tab_planets", "preview_refresh");
    const std::string preview = cell(planet_table(), 0, PLANET_PREVIEW);
    ASSERT_EQ(preview.rfind("→ ", 0), 0u);
    dialogs.answers = {true};
    click("tab_stars", "reset_defaults");
    // The preview was built from values the restore has replaced, so it is dropped. Undo brings it
    // back with them, and no new build is needed.
    EXPECT_EQ(cell(planet_table(), 0, PLANET_PREVIEW), NOT_RUN);
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(cell(planet_table(), 0, PLANET_PREVIEW), preview);
}

// Typing into the planets table of the 255-type set, whose grids hold about 19,000
// rows: each edit is a step, and the steps keep the history and the process small.
TEST_F(StarsPlanetsTest, three_hundred_typed_edits_on_the_large_set_keep_memory_within_bounds) {
    const fs::path large = tmp.path() / "large";
    test::write_grid_set(large);
    start_and_load(large);
    ui::OrbitTableView* table = planet_table();
    ASSERT_EQ(table->model()->rowCount(), 247);
    const std::size_t steps_before = app->document().history().undo_steps();
    // Measured after the load, so the limit below applies to what the edits add and not to the
    // large set itself.
    const long loaded_kib = test::status_kib("VmRSS");
    // Rows advance by 7, which shares no factor with 247, so a row comes round again after 247
    // edits. The column has shifted by then: edit 0 is row 0, column 2, and edit 247 is row 0,
    // column 5. All 300 edits therefore hit different cells.
    for (int i = 0; i < 300; ++i) {
        // A new cell each time, so that no two edits merge into one step.
        type(table, (i * 7) % 247, ORB_MIN + i % 4, std::to_string(i % 9 + 1));
        QApplication::processEvents();
    }
    click_cell(table, 0, NAME);  // the last editor closes
    QApplication::processEvents();
    EXPECT_GE(app->document().history().undo_steps() - steps_before, 300u);
    // Shifting by 20 turns the number into MiB: 20 MiB for the whole history.
    EXPECT_LT(app->document().history().bytes(), std::size_t{20} << 20);
    // Where the system tells a process its resident memory.
    if (loaded_kib > 0) {
        // The status value is in KiB, so this is 20 MiB as well.
        EXPECT_LT(test::status_kib("VmRSS") - loaded_kib, 20 * 1024);
    }
}

// The 255-type set with the keyboard alone: Ctrl+Tab walks every tab and comes round,
// and in the planets table and grid the arrows go from entry to entry, Tab to the next
// field, and typing changes the value the document holds.
TEST_F(StarsPlanetsTest, the_keyboard_walks_every_tab_and_the_views_of_the_large_set) {
    const fs::path large = tmp.path() / "large";
    test::write_grid_set(large);
    start_and_load(large);
    auto* notebook = window->findChild<QTabWidget*>(QStringLiteral("notebook"));
    notebook->setCurrentIndex(0);
    std::vector<std::string> walked;
    // Runs once more than there are tabs, so the last entry shows whether the walk comes back to
    // the first one.
    for (int k = 0; k <= notebook->count(); ++k) {
        walked.push_back(notebook->currentWidget()->objectName().toStdString());
        press(Qt::CTRL | Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"tab_overview", "tab_stars", "tab_planets", "tab_moons", "tab_visual",
                                                "tab_overview"}));

    // The focus moves with nearly every key, so the receiver is looked up at each press.
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    const auto type_here = [](const char* text) {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // This leaves just the lambda. The check of the cell after the call is what then fails in
        // the test.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(text));
    };
    ui::OrbitTableView* table = planet_table();
    click_cell(table, 0, ORB_MIN);
    // Three steps down from row 0 lead to row 3, and Tab goes on from the minimum to the maximum
    // of that row.
    for (int k = 0; k < 3; ++k) key(Qt::Key_Down);
    key(Qt::Key_Tab);
    type_here("0,9");
    EXPECT_EQ(cell(table, 3, ORB_MAX), "0,9");
    const engine::Id id = std::stoll(cell(table, 3, 0));
    // Index 1 is the orbit maximum. The document holds the typed text itself, comma included, and
    // it becomes a number when the overrides are collected.
    EXPECT_EQ((*app->document().tables().override_vars.find(id))[1]->get(), "0,9");

    // In the grid: down from a parent's first factor to the next one, typed there.
    ui::ChildGridView* grid = planet_grid();
    const auto [first, end] = grid_block(grid, 8);
    // The test types into the second candidate row, so the block needs more than one.
    ASSERT_GT(end - first, 2);
    // Column 1 is the factor beside the first tick cell. Clicking column 0 would change the tick
    // and open no entry.
    click_cell(grid, first, 1);
    key(Qt::Key_Down);
    type_here("0,25");
    EXPECT_EQ(cell(grid, first + 1, 1), "0,25");
}
