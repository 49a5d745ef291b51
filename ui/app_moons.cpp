/*
 * Builds the moon tab and fills its preview list. A refresh computes the preview first and then
 * draws the list and the chart from the same tables_.preview_values, so the two agree. The list is
 * replaced as a whole on each rendering and takes one of three forms: headers alone, headers with
 * a note on why there are no moons to show, or headers with one row per moon.
 */
#include "ui/app.h"

#include "settings/config_values.h"
#include "ui/bindings.h"
#include "ui/logic/empty_notes.h"
#include "project/moons.h"
#include "ui/logic/input_names.h"
#include "ui/panel_rows.h"
#include "ui/qt_text.h"
#include "ui/scroll_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ui {

void App::build_tab_moons(const Pad& pad) {
    doc_.open_moon_fields();
    QWidget* tab = _add_tab("tab_moons", tr("tab_moons"));
    // Relies on _add_tab giving the tab a QVBoxLayout; the cast does not check it.
    auto* column = static_cast<QVBoxLayout*>(tab->layout());
    column->setContentsMargins(pad.x, pad.y, pad.x, pad.y);

    auto* factors = new QGroupBox(literal_label(tr("factors")));
    auto* grid = new QGridLayout(factors);
    int row = 0;
    for (const char* key : {"moon_orbit_factor", "moon_diameter_factor", "moon_resource_factor"})
        _factor_row(factors, grid, key, row++);
    // The empty space goes to column 3, so the factor fields are not pulled apart on a wide
    // window.
    grid->setColumnStretch(3, 1);
    column->addWidget(factors);

    auto* suffix_row = new QHBoxLayout;
    suffix_row->addWidget(new QLabel(qs(tr("moon_suffix_label"))));
    QLineEdit* suffix = narrow_line_edit(tab, 10);
    suffix->setObjectName(QStringLiteral("moon_suffix"));
    bind_entry(suffix, session_.moon_suffix_var);
    suffix_row->addWidget(suffix);
    suffix_row->addStretch(1);
    column->addLayout(suffix_row);

    auto* hint = new QLabel(qs(tr("moon_tab_hint")));
    hint->setWordWrap(true);
    hint->setMaximumWidth(600);
    column->addWidget(hint);

    auto* refresh = new QPushButton(literal_label(tr("preview_refresh")));
    refresh->setObjectName(QStringLiteral("preview_refresh"));
    refresh->setToolTip(_shortcut_tip(false, "F5"));
    QObject::connect(refresh, &QPushButton::clicked, tab, [this] { refresh_preview_moons(); });
    column->addWidget(refresh, 0, Qt::AlignLeft);

    // The moon list above its chart; the user shares the height between them.
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("moons_splitter"));
    split->setChildrenCollapsible(false);
    ScrollFrame* frame = wide_scroll_frame(split, 120);
    split->addWidget(frame);
    // This inner widget stays for the life of the tab. Renderings swap only the content inside it,
    // so the pointer remains usable between refreshes.
    moon_preview_frame = frame->inner();
    moon_preview_frame->setObjectName(QStringLiteral("moon_preview_frame"));
    // Before the first preview the list says how to get one; a preview kept over a
    // language switch waits for the next one from this tab.
    render_moon_preview(!tables_.preview_values);
    auto* chart_pane = new QWidget;
    auto* chart_column = new QVBoxLayout(chart_pane);
    chart_column->setContentsMargins(0, 0, 0, 0);
    // The chart is created with the tab as parent, but adding it to chart_column moves it under
    // chart_pane, so it travels with the splitter's lower half. It gets its first rows from a
    // refresh.
    charts_.moons = _add_chart(tab, chart_column, "moon_chart");
    split->addWidget(chart_pane);
    // Stretch 3 to 2 matches the starting sizes of 300 and 200: when the window grows by 100
    // pixels, the list gets about 60 and the chart about 40.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({300, 200});
    column->addWidget(split, 1);
}

void App::refresh_preview_moons() {
    // When no preview can be computed, the list and the chart both keep what they showed before.
    if (!compute_preview()) return;
    render_moon_preview();
    _render_moon_chart();
}

// Without with_rows only the header line is drawn, even if a preview exists.
void App::render_moon_preview(bool with_rows) {
    QWidget* list = replace_content(moon_preview_frame);
    list->setObjectName(QStringLiteral("moon_list"));
    auto* grid = new QGridLayout(list);
    grid->setHorizontalSpacing(8);
    const std::string headers[] = {tr("header_id"),   tr("override_name"), tr("override_original"),
                                   tr("header_dmin"), tr("header_dmax"),   tr("preview_after")};
    // Every column takes the width of its widest text, so the list fits the window where it can.
    const CellStyle bold{.bold = true, .point_size = 0, .colour = {}};
    for (int c = 0; c < 6; ++c) grid->addWidget(cell(headers[c], 0, bold), 0, c);
    if (!with_rows) {
        grid->setColumnStretch(5, 1);
        return;
    }

    const inputs::PreviewValues* preview = tables_.preview_values ? &*tables_.preview_values : nullptr;
    const inputs::SourceTypes* loaded = tables_.loaded_current ? &*tables_.loaded_current : nullptr;
    // Must come before the rows: the loop below dereferences the preview unchecked and so depends
    // on a note being returned when there is none.
    if (const auto note = moon_list_note(preview, loaded, _parse_val(*session_.fields.find("max_id")))) {
        QLabel* why = cell(note_text(*note, session_.lang_var->get()), 0, {.colour = GREY_TEXT});
        why->setObjectName(QStringLiteral("moon_list_note"));
        why->setWordWrap(true);
        // The note sits in row 1 under the headers and spans the six columns, so it can wrap over
        // the whole width.
        grid->addWidget(why, 1, 0, 1, 6);
        grid->setColumnStretch(5, 1);
        return;
    }
    // Row 0 holds the headers, so the first moon goes into row 1 and the third into row 3.
    int r = 1;
    for (const MoonRow& moon : moon_rows(*tables_.preview_values, tables_.loaded_current ? &*tables_.loaded_current : nullptr,
                                         tr("moon_base"))) {
        grid->addWidget(cell(engine::integer_text(moon.id)), r, 0);
        grid->addWidget(cell(moon.name), r, 1);
        // The two long texts wrap on a narrow window instead of widening the list.
        QLabel* base = cell(moon.base, 0, {.colour = GREY_TEXT});
        base->setWordWrap(true);
        grid->addWidget(base, r, 2);
        grid->addWidget(cell(moon.base_dmin), r, 3);
        grid->addWidget(cell(moon.base_dmax), r, 4);
        QLabel* after = cell(moon.after, 0, {.colour = PREVIEW_BLUE});
        after->setWordWrap(true);
        grid->addWidget(after, r, 5);
        ++r;
    }
    // The last column takes the spare width, as in the two early exits, so the headers keep their
    // layout in each form of the list.
    grid->setColumnStretch(5, 1);
}

}  // namespace ui
