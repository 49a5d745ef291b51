#pragma once

#include "ui/logic/orbit_chart.h"

#include <QWidget>

#include <string>
#include <vector>

class QRadioButton;

namespace ui {

// The chart's translated texts.
struct ChartTexts {
    std::string title;  // the legend: what grey and colour mean
    std::string orbit;
    std::string diameter;
};

// The rows of a chart on one shared axis: id label, grey source band, coloured preview
// band. As tall as its rows and any width; it paints only the rows in sight, so the
// largest sets stay instant. Hovering a row shows its type and numbers.
class OrbitChartCanvas : public QWidget {
public:
    explicit OrbitChartCanvas(QWidget* parent = nullptr);

    void show_rows(std::vector<ChartRow> rows);
    void show_quantity(ChartQuantity quantity);
    const std::vector<ChartRow>& rows() const { return rows_; }
    ChartQuantity quantity() const { return quantity_; }
    ChartGeometry chart_geometry() const;
    // The tooltip of the row under `pos`, empty between rows.
    QString tooltip_at(QPoint pos) const;
    // A widget that draws from this canvas's geometry and repaints with it.
    void repaint_with(QWidget* companion) { companion_ = companion; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void changed();

    std::vector<ChartRow> rows_;
    ChartQuantity quantity_ = ChartQuantity::orbit;
    double axis_end_ = 1;
    int label_width_ = 0;
    QWidget* companion_ = nullptr;
};

// A chart with the orbit/diameter choice, its legend, the axis labels at the quarters
// and the canvas in a vertically scrolling area.
class OrbitChartView : public QWidget {
public:
    OrbitChartView(QWidget* parent, const ChartTexts& texts);

    void show_rows(std::vector<ChartRow> rows) { canvas_->show_rows(std::move(rows)); }
    OrbitChartCanvas* canvas() const { return canvas_; }

private:
    OrbitChartCanvas* canvas_;
};

}  // namespace ui
