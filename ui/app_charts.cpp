/*
 * Creates the orbit charts and feeds them from the loaded tables. The star and planet charts draw
 * the loaded rows and are handed the preview values when there are some, while the moon chart
 * lives on the preview and takes the loaded types just as an optional extra.
 */
#include "ui/app.h"

#include "ui/logic/orbit_chart.h"
#include "ui/orbit_chart_view.h"

#include <QVBoxLayout>

namespace ui {

OrbitChartView* App::_add_chart(QWidget* tab, QVBoxLayout* column, const char* name) {
    auto* chart = new OrbitChartView(tab, {tr("chart_title"), tr("chart_orbit"), tr("chart_diameter")});
    chart->setObjectName(QString::fromLatin1(name));
    column->addWidget(chart, 1);
    return chart;
}

void App::_render_charts() {
    _render_chart(true);
    _render_chart(false);
}

void App::_render_chart(bool stars) {
    OrbitChartView* chart = stars ? charts_.stars : charts_.planets;
    // Without loaded types the chart keeps what it last showed, whereas the moon chart is emptied
    // when its preview is missing.
    if (!chart || !tables_.loaded_current) return;
    const PreviewValues* preview = tables_.preview_values ? &*tables_.preview_values : nullptr;
    chart->show_rows(chart_rows(*tables_.loaded_current, stars ? Categories(STAR_TABLE) : Categories(PLANET_TABLE), preview));
}

void App::_render_moon_chart() {
    if (!charts_.moons) return;
    if (!tables_.preview_values) {
        charts_.moons->show_rows({});
        return;
    }
    charts_.moons->show_rows(moon_chart_rows(*tables_.preview_values,
                                             tables_.loaded_current ? &*tables_.loaded_current : nullptr));
}

}  // namespace ui
