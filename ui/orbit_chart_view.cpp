/*
 * Draws the chart of orbit or diameter ranges: a fixed axis above a scrolled canvas, with radio
 * buttons that choose the quantity. New rows and a new quantity both end in
 * OrbitChartCanvas::changed(), which works out the axis end and the height again and repaints
 * canvas and axis. The axis has no geometry of its own but asks the canvas at each paint, so its
 * labels stand over the canvas's grid lines. Painting and tooltips find their rows through the
 * same ChartGeometry.
 */
#include "ui/orbit_chart_view.h"

#include "ui/flow_layout.h"
#include "ui/panel_rows.h"
#include "ui/qt_text.h"
#include "ui/scroll_frame.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

const QColor SOURCE_GREY(0xb4, 0xb8, 0xbc);
const QColor STAR_AMBER(0xe0, 0x9a, 0x2c);
const QColor ASTEROID_BROWN(0xa8, 0x72, 0x3c);
const QColor GRID_LINE(0xdc, 0xdf, 0xe3);
// Black at an alpha of 10 out of 255, so it only tints what is already painted beneath it.
const QColor ZEBRA(0, 0, 0, 10);

// One row: the chart takes what the table above leaves and adds little to the window's height.
constexpr int CHART_MIN_HEIGHT = ChartGeometry::ROW_HEIGHT;
constexpr int MIN_WIDTH = 120;

// Planets take the colour after the switch, which also gives the function a return value on every
// path.
QColor colour_of(ChartKind kind) {
    switch (kind) {
    case ChartKind::star: return STAR_AMBER;
    case ChartKind::asteroid: return ASTEROID_BROWN;
    case ChartKind::planet: break;
    }
    return PREVIEW_BLUE;
}

// A band from its smaller to its larger value, at least 2 pixels wide so a point shows.
QRect band_rect(const ChartGeometry& g, const ChartBand& band, int y, int inset) {
    const int x0 = g.x_of(std::min(band.lo, band.hi));
    const int x1 = g.x_of(std::max(band.lo, band.hi));
    return {x0, y + inset, std::max(2, x1 - x0), ChartGeometry::ROW_HEIGHT - 2 * inset};
}

// pointSizeF() is -1 for a font sized in pixels; such a font keeps its size.
QFont small_font(QFont font) {
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// The quarter labels above the canvas; they stay in sight while the rows scroll.
class ChartAxis : public QWidget {
public:
    explicit ChartAxis(const OrbitChartCanvas* canvas) : canvas_(canvas) {
        setFont(small_font(font()));
        setFixedHeight(fontMetrics().height() + 4);
        // The width hint is ignored, so the labels never keep the column from getting narrower.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ChartGeometry g = canvas_->chart_geometry();
        p.setPen(palette().color(QPalette::PlaceholderText));
        for (int q = 0; q <= 4; ++q) {
            const double value = g.axis_end * q / 4.0;
            const QString label = qs(axis_label(value));
            const int w = fontMetrics().horizontalAdvance(label);
            // Centred on its grid line, but pushed inwards at both ends so that the first and last
            // labels are not cut off. The inner max keeps clamp's bounds in order when the widget
            // is narrower than the label.
            const int x = std::clamp(g.x_of(value) - w / 2, 0, std::max(0, g.width - w));
            p.drawText(x, height() - fontMetrics().descent() - 2, label);
        }
    }

private:
    // Not owned; it is read at each paint, so the canvas has to exist as long as the axis can be
    // painted.
    const OrbitChartCanvas* canvas_;
};

// Asks for no more than its minimum, so that the chart's height for a width (its
// header wraps) never exceeds what the tab can give; the stretch gives it the rest.
class ChartScrollFrame : public ScrollFrame {
public:
    explicit ChartScrollFrame(QWidget* parent) : ScrollFrame(parent, CHART_MIN_HEIGHT) {}
    QSize sizeHint() const override { return {ScrollFrame::sizeHint().width(), CHART_MIN_HEIGHT}; }
    QSize minimumSizeHint() const override { return {ScrollFrame::minimumSizeHint().width(), CHART_MIN_HEIGHT}; }
};

}  // namespace

OrbitChartCanvas::OrbitChartCanvas(QWidget* parent) : QWidget(parent) {
    setFont(small_font(font()));
    // Qt then no longer clears the background, so paintEvent has to fill the whole area it is
    // asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The id column is four digits wide, measured in the small font, which therefore has to be set
    // first.
    label_width_ = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    changed();
}

void OrbitChartCanvas::show_rows(std::vector<ChartRow> rows) {
    rows_ = std::move(rows);
    changed();
}

void OrbitChartCanvas::show_quantity(ChartQuantity quantity) {
    quantity_ = quantity;
    changed();
}

// Has to run after each change of the rows or the quantity, since axis end and height depend on
// them.
void OrbitChartCanvas::changed() {
    axis_end_ = chart_axis_end(rows_, quantity_);
    // 20 rows make 320 pixels; without rows the canvas keeps a height of 1.
    setFixedHeight(std::max(1, ChartGeometry::height_for(rows_.size())));
    update();
    if (companion_) companion_->update();
}

// Made anew from the current width on each call, so nothing is left stale after a resize.
ChartGeometry OrbitChartCanvas::chart_geometry() const {
    return {.width = width(), .label_width = label_width_, .axis_end = axis_end_};
}

// Empty above the first row and below the last, which event() takes as no tooltip. Only the height
// of `pos` matters, so the whole row answers.
QString OrbitChartCanvas::tooltip_at(QPoint pos) const {
    const auto row = ChartGeometry::row_at(pos.y(), rows_.size());
    return row ? qs(chart_tooltip(rows_[*row], quantity_)) : QString();
}

QSize OrbitChartCanvas::sizeHint() const { return {240, height()}; }

QSize OrbitChartCanvas::minimumSizeHint() const { return {MIN_WIDTH, height()}; }

void OrbitChartCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    p.fillRect(area, palette().base());
    const ChartGeometry g = chart_geometry();
    // QRect::bottom() is the last row of pixels inside, while rows_between wants the one after it:
    // an area from 16 to 47 is passed as 16 and 48 and touches rows 1 and 2.
    const auto [first, last] = ChartGeometry::rows_between(area.top(), area.bottom() + 1, rows_.size());

    // The grid goes first, so that stripes and bands lie over it.
    p.setPen(GRID_LINE);
    for (int q = 0; q <= 4; ++q) {
        const int x = g.x_of(g.axis_end * q / 4.0);
        p.drawLine(x, area.top(), x, area.bottom());
    }
    const QColor label_colour = palette().color(QPalette::PlaceholderText);
    // The baseline that centres the text in its row: ascent 10 and descent 3 give (16 + 10 - 3) /
    // 2 = 11.
    const int text_base = (ChartGeometry::ROW_HEIGHT + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    for (std::size_t i = first; i < last; ++i) {
        const ChartRow& r = rows_[i];
        const int y = ChartGeometry::y_of(i);
        // Goes by the index in the whole list, not in the painted part, so the stripes stay put
        // when only some rows are repainted.
        if (i % 2 == 1) p.fillRect(0, y, width(), ChartGeometry::ROW_HEIGHT, ZEBRA);
        p.setPen(label_colour);
        const QString id = QString::number(r.id);
        p.drawText(label_width_ - fontMetrics().horizontalAdvance(id), y + text_base, id);
        const ChartBands& b = r.of(quantity_);
        // The source band is 16 - 2 * 2 = 12 pixels high and the preview band over it 6, so grey
        // still shows above and below where they overlap.
        if (b.source) p.fillRect(band_rect(g, *b.source, y, 2), SOURCE_GREY);
        if (b.preview) p.fillRect(band_rect(g, *b.preview, y, 5), colour_of(r.kind));
    }
}

void OrbitChartCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The axis places its labels by the canvas's width, so it has to follow each resize.
    if (companion_) companion_->update();
}

bool OrbitChartCanvas::event(QEvent* event) {
    // Everything else must reach QWidget::event, which calls paintEvent and resizeEvent.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = tooltip_at(help->pos());
    if (text.isEmpty()) {
        // Takes away a tooltip still showing from a row the mouse has left.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A text was found at this height, so `row` holds a value. The rectangle passed on ends the
    // tooltip once the mouse leaves the row, and the next row can then show its own.
    const auto row = ChartGeometry::row_at(help->pos().y(), rows_.size());
    QToolTip::showText(help->globalPos(), text, this, QRect(0, ChartGeometry::y_of(*row), width(), ChartGeometry::ROW_HEIGHT));
    return true;
}

// The canvas is created without a parent because the axis needs it before the scroll frame exists;
// adding it to the inner layout below gives it its owner.
OrbitChartView::OrbitChartView(QWidget* parent, const ChartTexts& texts) : QWidget(parent), canvas_(new OrbitChartCanvas) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // The choice first: in a narrow column the legend is what wraps.
    auto* header = new FlowLayout;
    // Refers to the strings of `texts` without copying them, which is enough because the array is
    // used only in this constructor.
    const struct {
        const char* name;
        const std::string& text;
        ChartQuantity quantity;
    } choices[] = {{"chart_orbit", texts.orbit, ChartQuantity::orbit}, {"chart_diameter", texts.diameter, ChartQuantity::diameter}};
    for (const auto& choice : choices) {
        auto* radio = new QRadioButton(literal_label(choice.text));
        radio->setObjectName(QString::fromLatin1(choice.name));
        radio->setChecked(choice.quantity == canvas_->quantity());
        // clicked answers the user's choice alone; toggled would also fire for the button being
        // switched off. The quantity is captured by value because `choices` is gone by then.
        connect(radio, &QRadioButton::clicked, this, [this, q = choice.quantity] { canvas_->show_quantity(q); });
        header->addWidget(radio);
    }
    auto* legend = new QLabel(qs(texts.title));
    legend->setObjectName(QStringLiteral("chart_title"));
    legend->setFont(small_font(legend->font()));
    legend->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(legend);
    column->addLayout(header);

    auto* axis = new ChartAxis(canvas_);
    // From here on the canvas repaints the axis whenever its rows, quantity or size change.
    canvas_->repaint_with(axis);
    column->addWidget(axis);

    auto* frame = new ChartScrollFrame(this);
    auto* inner = new QVBoxLayout(frame->inner());
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(canvas_);
    // Takes up the spare height, so that a few rows stay at the top of a tall frame.
    inner->addStretch(1);
    column->addWidget(frame, 1);
    setMinimumWidth(MIN_WIDTH);
}

}  // namespace ui
