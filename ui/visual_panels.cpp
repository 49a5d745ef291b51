/*
 * Builds the two panels as grids, filled row by row from data the caller has prepared. An entry is
 * bound to a variable of its row, and a slider beside it follows the entry's text and writes into
 * the same variable, so that variable is all the two share. An entry whose text fails its rule is
 * framed in red but keeps the text. The rows are read once, while building; showing other rows
 * takes another call with an empty content widget.
 */
#include "ui/visual_panels.h"

#include "engine/game_values.h"
#include "texts/translations.h"
#include "ui/bindings.h"
#include "project/visual_checks.h"
#include "project/visual_fields.h"
#include "ui/logic/visual_slider.h"
#include "project/visual_texts.h"
#include "ui/logic/input_names.h"
#include "ui/panel_rows.h"
#include "ui/qt_text.h"
#include "ui/value_slider.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ui {
namespace {

namespace keys = visual_texts;

const CellStyle HEADING{.bold = true, .point_size = 9, .colour = {}};
const CellStyle HEADER{.bold = true, .point_size = 8, .colour = {}};
const CellStyle ORIGINAL{.colour = GREY_TEXT};
const CellStyle EFFECTIVE{.colour = PREVIEW_BLUE};
const CellStyle EFFECTIVE_HEADER{.bold = true, .point_size = 8, .colour = PREVIEW_BLUE};

// Sliders take what the column leaves; these are their widths before they stretch.
constexpr int PARAMETER_SLIDER = 48;
constexpr int PREVALENCE_SLIDER = 40;

// Frames the entry in red, as the tables frame a cell, while its text does not read.
void mark_when_wrong(QLineEdit* entry, bool (*reads)(std::string_view), const QString& tip) {
    // The check and the tip are copied into the lambda, because the rule they come from is a local
    // of the panel builder and is gone by the time the user types.
    auto mark = [entry, reads, tip](const QString& text) {
        const bool wrong = !reads(to_std(text));
        // The property remembers the last verdict, so the style sheet is set only when a text
        // turns from right to wrong or back, not at each key.
        if (entry->property("wrong_entry").toBool() == wrong) return;
        entry->setProperty("wrong_entry", wrong);
        entry->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid red; }") : QString());
        entry->setToolTip(wrong ? tip : QString());
    };
    entry->setProperty("wrong_entry", false);
    mark(entry->text());
    QObject::connect(entry, &QLineEdit::textChanged, entry, mark);
}

// What an entry must hold, and the tip its red frame shows otherwise.
struct EntryRule {
    bool (*reads)(std::string_view);
    QString tip;
};

// Binding comes before marking, since the first check reads the text the entry holds at that
// moment. The object name is how other code can find the entry.
QLineEdit* bound_entry(QWidget* content, const TextVarPtr& var, int chars, const QString& name, const EntryRule& rule) {
    QLineEdit* entry = narrow_line_edit(content, chars);
    entry->setObjectName(name);
    bind_entry(entry, var);
    mark_when_wrong(entry, rule.reads, rule.tip);
    return entry;
}

// A slider and its entry side by side, both over `var`.
QWidget* slider_and_entry(QWidget* content, const TextVarPtr& var, const SliderScale& scale, int length, int chars,
                          const QString& name, const EntryRule& rule, QLineEdit** entry_out = nullptr) {
    // It starts without a parent: the grid that takes it becomes responsible for it, and the row
    // layout makes it the parent of the slider and the entry.
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    // The entry has to exist and be bound first, because the slider listens to its text and
    // compares it with the variable.
    QLineEdit* entry = bound_entry(content, var, chars, name, rule);
    QSlider* slider = value_slider(entry, var, scale, length);
    slider->setObjectName(name + QStringLiteral(".slider"));
    row->addWidget(slider, 1);
    row->addWidget(entry);
    // Handed out for callers that want to listen to the entry as well; the pair still owns it.
    if (entry_out != nullptr) *entry_out = entry;
    return pair;
}

// A header that takes two lines rather than widening its column.
QLabel* wrapped(QLabel* header) {
    header->setWordWrap(true);
    return header;
}

// "min/max" on two lines where the column is narrow, but never a number split: the
// line may break after the "/" only, and the cell is at least as wide as each number.
QLabel* wrapped_range(QLabel* range) {
    // "10/250" gives "10" and "250"; the slash stays with the first, so "10/" and "250" are
    // measured and the wider one sets the least width. The label's present font is used, so its
    // style must be set before.
    const QStringList numbers = range->text().split(QLatin1Char('/'));
    int widest = 0;
    for (int i = 0; i < numbers.size(); ++i)
        widest = std::max(widest, range->fontMetrics().horizontalAdvance(numbers[i] + (i + 1 < numbers.size() ? QStringLiteral("/") : QString())));
    // The zero-width space after the slash is the place where the line may break. It stays in the
    // label's text, so that text no longer equals the plain "10/250".
    range->setText(numbers.join(QStringLiteral("/\u200B")));
    range->setMinimumWidth(widest + 2);
    return wrapped(range);
}

// A widget keeps the first layout it gets, so the content must come without one.
QGridLayout* panel_grid(QWidget* content) {
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    return grid;
}

}  // namespace

void build_parameter_panel(QWidget* content, const VisualEntry& entry, const std::function<void()>& colour_changed,
                           std::string_view lang) {
    auto text = [lang](std::string_view key) { return ::texts::t(lang, key); };
    QGridLayout* grid = panel_grid(content);
    // The next free row: cells of one row share it, and the last of them moves it on.
    int r = 0;
    grid->addWidget(cell(text(keys::PARAMETER_HEADING), 0, HEADING), r++, 0, 1, 3);
    grid->addWidget(wrapped(cell(text(keys::PARAMETER_HEADER), 0, HEADER)), r, 0);
    grid->addWidget(wrapped(cell(text(keys::ORIGINAL_HEADER), 6, HEADER)), r, 1);
    grid->addWidget(wrapped(cell(text(keys::SLIDER_HEADER), 0, HEADER)), r++, 2);

    const EntryRule number{number_entry_reads, qs(text("cell_not_number"))};
    const EntryRule channel_rule{channel_entry_reads, qs(text("cell_not_channel"))};
    const engine::GameValue& channel = engine::colour_channel();
    // The limits come from the engine's own value, and one scale serves all the channels.
    const SliderScale channel_scale(static_cast<double>(channel.min), static_cast<double>(channel.max), 1);
    for (const auto& [tag, input] : entry.colours) {
        grid->addWidget(cell(tag, 0, {.bold = true, .point_size = 8, .colour = QColor(0x55, 0xaa, 0xff)}), r++, 0,
                        1, 3);
        // Channel names, original texts and variables are parallel lists, so one index must mean
        // the same channel in each of them.
        for (std::size_t c = 0; c < COLOUR_CHANNELS.size(); ++c) {
            grid->addWidget(cell("  " + std::string(COLOUR_CHANNELS[c]), 6), r, 0);
            grid->addWidget(cell(input.orig_text[c], 6, ORIGINAL), r, 1);
            QLineEdit* channel_entry = nullptr;
            grid->addWidget(slider_and_entry(content, input.channels[c], channel_scale, PARAMETER_SLIDER, 4,
                                             qs(tag) + QLatin1Char('.') + qs(COLOUR_CHANNELS[c]), channel_rule,
                                             &channel_entry),
                            r++, 2);
            // The entry follows its variable, so this sees typing and slider moves alike.
            QObject::connect(channel_entry, &QLineEdit::textChanged, content, [colour_changed] { colour_changed(); });
        }
    }
    for (const auto& [tag, input] : entry.numbers) {
        // The field's limits bound the slider only. The entry's rule is given the text alone, so
        // it cannot tell whether a typed number lies within them.
        const NumericField* field = numeric_field(tag);
        grid->addWidget(cell(tag, 0), r, 0);
        grid->addWidget(cell(input.orig_text, 6, ORIGINAL), r, 1);
        grid->addWidget(slider_and_entry(content, input.val, SliderScale(field->lo, field->hi), PARAMETER_SLIDER, 5,
                                         qs(tag), number),
                        r++, 2);
    }
    // Spare width goes to the sliders; names and original values keep what they need.
    grid->setColumnStretch(2, 1);
}

void build_resource_panel(QWidget* content, const ResourcePanel& panel, const TextVarPtr& add_choice,
                          const std::function<void()>& add, std::string_view lang) {
    auto text = [lang](std::string_view key) { return ::texts::t(lang, key); };
    QGridLayout* grid = panel_grid(content);
    const bool moon = !panel.effective_header.empty();
    // A moon has the extra column of effective values, so its columns are name 0, original 1,
    // effective 2 and inputs 3 and 4. Without it the inputs move up to 2 and 3. A slider spans
    // both input columns, while a bonus puts its minimum in the first and its maximum in the
    // second.
    const int input_column = moon ? 3 : 2;
    int r = 0;

    grid->addWidget(cell(text(keys::RESOURCE_HEADING), 0, HEADING), r++, 0, 1, input_column + 1);
    grid->addWidget(wrapped(cell(text(keys::RESOURCE_HEADER), 0, HEADER)), r, 0);
    grid->addWidget(wrapped(cell(text(keys::ORIG_HEADER), 4, HEADER)), r, 1);
    if (moon) grid->addWidget(wrapped(cell(panel.effective_header, 0, EFFECTIVE_HEADER)), r, 2);
    grid->addWidget(wrapped(cell(panel.prevalence_header, 0, HEADER)), r++, input_column);

    const EntryRule number{number_entry_reads, qs(text("cell_not_number"))};
    const SliderScale prevalence_scale(0, PREVALENCE_SLIDER_MAX);
    // Counts the rows without an input too, so the number in an object name is the row's place in
    // the list: the third row is "resource.2" even when the second has no slider.
    int index = 0;
    for (const ResourceRow& row : panel.resources) {
        grid->addWidget(wrapped(cell(row.label, 0)), r, 0);
        grid->addWidget(cell(row.orig, 4, ORIGINAL), r, 1);
        if (moon) grid->addWidget(cell(row.effective, 0, EFFECTIVE), r, 2);
        // A row without a variable shows its texts and offers nothing to change.
        if (row.var != nullptr)
            grid->addWidget(slider_and_entry(content, row.var, prevalence_scale, PREVALENCE_SLIDER, 5,
                                             QStringLiteral("resource.") + QString::number(index), number),
                            r, input_column, 1, 2);
        ++r;
        ++index;
    }

    if (!panel.add_choices.empty()) {
        auto* add_row = new QHBoxLayout;
        auto* choices = new QComboBox;
        choices->setObjectName(QStringLiteral("visual_add_choice"));
        for (const std::string& choice : panel.add_choices) choices->addItem(qs(choice));
        // Together with the policy below, this sizes the box for twelve characters instead of its
        // longest choice, which could widen the whole panel.
        choices->setMinimumContentsLength(12);
        choices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Replaces whatever the variable held before, so that it names an entry of this list when
        // the box is bound to it. The list is known not to be empty here.
        add_choice->set(panel.add_choices.front());
        bind_combo(choices, add_choice);
        auto* button = new QPushButton(literal_label(text(keys::ADD_BUTTON)));
        button->setObjectName(QStringLiteral("visual_add_resource"));
        // The callback is copied into the connection, so the caller's own function object may go
        // once the panel is built.
        QObject::connect(button, &QPushButton::clicked, content, [add] { add(); });
        add_row->addWidget(choices, 1);
        add_row->addWidget(button);
        grid->addLayout(add_row, r++, 0, 1, input_column + 1);
    }

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Spans all the columns, the one for the maximum included: five for a moon, four otherwise.
    grid->addWidget(line, r++, 0, 1, input_column + 2);

    grid->addWidget(cell(text(keys::BONUS_HEADING), 0, HEADING), r++, 0, 1, input_column + 1);
    grid->addWidget(wrapped(cell(text(keys::BONUS_TYPE_HEADER), 0, HEADER)), r, 0);
    grid->addWidget(wrapped(cell(text(keys::BONUS_ORIG_HEADER), 0, HEADER)), r, 1);
    if (moon) grid->addWidget(wrapped(cell(panel.effective_header, 0, EFFECTIVE_HEADER)), r, 2);
    grid->addWidget(wrapped(cell(text(keys::BONUS_NEW_MIN_HEADER), 0, HEADER)), r, input_column);
    grid->addWidget(wrapped(cell(text(keys::BONUS_NEW_MAX_HEADER), 0, HEADER)), r++, input_column + 1);
    for (const BonusRow& row : panel.bonuses) {
        // Names and ranges take two lines rather than widen the window; a moon has a column more.
        grid->addWidget(wrapped(cell(row.type, 0)), r, 0);
        grid->addWidget(wrapped_range(cell(row.orig, 0, ORIGINAL)), r, 1);
        if (moon) grid->addWidget(wrapped_range(cell(row.effective, 0, EFFECTIVE)), r, 2);
        // Built from the type as shown, so two rows of the same type would get the same names.
        const QString name = QStringLiteral("bonus.") + qs(row.type);
        // Minimum and maximum are tested apart, so a row may offer both, one or neither.
        if (row.min != nullptr)
            grid->addWidget(bound_entry(content, row.min, 5, name + QStringLiteral(".min"), number), r,
                            input_column);
        if (row.max != nullptr)
            grid->addWidget(bound_entry(content, row.max, 5, name + QStringLiteral(".max"), number), r,
                            input_column + 1);
        ++r;
    }
    // Only the first input column stretches: the sliders and the minimum entries grow with it, and
    // the maximum column keeps its width.
    grid->setColumnStretch(input_column, 1);
}

}  // namespace ui
