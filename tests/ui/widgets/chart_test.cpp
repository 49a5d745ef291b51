// The charts under the orbit tables and the moon list, on the game's data.
#include "ui/app.h"
#include "ui/orbit_chart_view.h"
#include "ui/orbit_table_view.h"
#include "ui/panel_rows.h"
#include "window_fixture.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QImage>
#include <QRadioButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Drives the charts through the real window. SetUp loads the dw2 fixture folder as override, the
// tests click preview_refresh, and the canvas is then judged by its rows, a painted pixel and its
// tooltips. Both helpers find a row through ChartGeometry, so they follow the layout the canvas
// itself uses. preview_pixel reads a row's preview band, so the refresh has to come before it.
class ChartTest : public test::WindowTest {
protected:
    void SetUp() override {
        start();
        window->resize(760, 780);
        window->show();
        app->document().session().folder_var->set((fs::path(TEST_DATA_DIR) / "fixtures" / "dw2").string());
        click("tab_planets", "override_load");
    }

    // The tooltip the canvas shows for a pointer resting in `row`.
    static std::string tooltip_of_row(ui::OrbitChartCanvas* canvas, std::size_t row) {
        // Half the width and half a row height below the row's top: well inside the row, clear of
        // its neighbours.
        const QPoint pos(canvas->width() / 2, ui::ChartGeometry::y_of(row) + ui::ChartGeometry::ROW_HEIGHT / 2);
        QHelpEvent help(QEvent::ToolTip, pos, canvas->mapToGlobal(pos));
        // sendEvent delivers the event before it returns, so there is no hover delay to wait for
        // and the tooltip text can be read at once.
        QApplication::sendEvent(canvas, &help);
        return QToolTip::text().toStdString();
    }

    // The colour painted in the middle of a row's preview band.
    static QColor preview_pixel(ui::OrbitChartCanvas* canvas, std::size_t row) {
        // The image has the size of the canvas, so a widget coordinate is also a pixel coordinate.
        QImage image(canvas->size(), QImage::Format_RGB32);
        canvas->render(&image);
        // The row must hold a preview for the quantity now shown, as the optional is read
        // directly.
        const ui::ChartBand band = *canvas->rows()[row].of(canvas->quantity()).preview;
        const ui::ChartGeometry g = canvas->chart_geometry();
        return image.pixelColor((g.x_of(band.lo) + g.x_of(band.hi)) / 2,
                                ui::ChartGeometry::y_of(row) + ui::ChartGeometry::ROW_HEIGHT / 2);
    }
};

}  // namespace

TEST_F(ChartTest, planet_chart_shows_the_table_rows_their_preview_and_either_quantity) {
    auto* chart = in_tab<ui::OrbitChartView>("tab_planets", "planet_chart");
    ui::OrbitChartCanvas* canvas = chart->canvas();
    // Lets pending layout and update events run before rows and height are read.
    QApplication::processEvents();

    const auto& table_rows = in_tab<ui::OrbitTableView>("tab_planets", "planet_override_frame")->table().rows();
    // Without this, two empty lists would compare equal below and prove nothing.
    ASSERT_GT(table_rows.size(), 10u);
    std::vector<engine::Id> table_ids, chart_ids;
    for (const auto& row : table_rows) table_ids.push_back(row.id);
    for (const auto& row : canvas->rows()) chart_ids.push_back(row.id);
    EXPECT_EQ(chart_ids, table_ids);
    EXPECT_EQ(canvas->height(), ui::ChartGeometry::height_for(table_ids.size()));
    // The source rows are there before a refresh, but without a preview.
    for (const auto& row : canvas->rows()) EXPECT_FALSE(row.of(ui::ChartQuantity::orbit).preview) << row.id;

    click("tab_planets", "preview_refresh");
    QApplication::processEvents();
    const auto& rows = canvas->rows();
    for (const ui::ChartRow& row : rows) EXPECT_TRUE(row.of(ui::ChartQuantity::orbit).preview) << row.id;
    // Gives rows.size() when no row is of that kind, which the two ASSERT_LT checks catch before
    // the index is used.
    const auto first_of = [&rows](ui::ChartKind kind) {
        return static_cast<std::size_t>(
            std::find_if(rows.begin(), rows.end(), [kind](const ui::ChartRow& r) { return r.kind == kind; }) - rows.begin());
    };
    const std::size_t planet = first_of(ui::ChartKind::planet), asteroid = first_of(ui::ChartKind::asteroid);
    ASSERT_LT(planet, canvas->rows().size());
    ASSERT_LT(asteroid, canvas->rows().size());
    EXPECT_EQ(preview_pixel(canvas, planet), ui::PREVIEW_BLUE);
    EXPECT_NE(preview_pixel(canvas, asteroid), ui::PREVIEW_BLUE);  // asteroids in their own colour

    // A copy, so the expected texts for both quantities come from the same row even after the
    // chart switches.
    const ui::ChartRow first = canvas->rows()[0];
    const std::string orbit_tip = tooltip_of_row(canvas, 0);
    EXPECT_EQ(orbit_tip, ui::chart_tooltip(first, ui::ChartQuantity::orbit));
    // rfind from position 0 can match only at the very start, so a result of 0 means the tooltip
    // begins with id, name and colon.
    EXPECT_EQ(orbit_tip.rfind(std::to_string(first.id) + " " + first.name + ": ", 0), 0u) << orbit_tip;

    QTest::mouseClick(chart->findChild<QRadioButton*>(QStringLiteral("chart_diameter")), Qt::LeftButton);
    EXPECT_EQ(canvas->quantity(), ui::ChartQuantity::diameter);
    const std::string diameter_tip = tooltip_of_row(canvas, 0);
    EXPECT_EQ(diameter_tip, ui::chart_tooltip(first, ui::ChartQuantity::diameter));
    EXPECT_NE(diameter_tip, orbit_tip);
    EXPECT_GT(canvas->chart_geometry().axis_end, 100.0);  // diameters, not orbit ratios
}

// Unlike the planet chart, this one has no rows at all until a preview is made.
TEST_F(ChartTest, moon_chart_lists_the_moon_duplicates_of_a_preview_from_its_tab) {
    auto* chart = in_tab<ui::OrbitChartView>("tab_moons", "moon_chart");
    EXPECT_TRUE(chart->canvas()->rows().empty());
    click("tab_moons", "preview_refresh");

    auto* list = find<QWidget>("moon_list");
    // A grid with a header and four moons has 5 rows and gives 4; a header alone gives 0, which
    // the next line stops.
    const int moons = static_cast<QGridLayout*>(list->layout())->rowCount() - 1;  // less the header
    ASSERT_GT(moons, 0);
    ASSERT_EQ(chart->canvas()->rows().size(), static_cast<std::size_t>(moons));
    for (const ui::ChartRow& row : chart->canvas()->rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.base_name.empty());
        // Each moon needs both values: the source one to compare with and the preview one from the
        // refresh.
        EXPECT_TRUE(row.of(ui::ChartQuantity::orbit).source);
        EXPECT_TRUE(row.of(ui::ChartQuantity::orbit).preview);
    }
}
