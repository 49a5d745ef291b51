/*
 * Builds the editor for a type's visual parameters and resources and keeps its colour preview up
 * to date. _visual_load makes sure types are loaded, fills the type box and calls _visual_show,
 * which has doc_ prepare the entry and then rebuilds both panels from it. The selected type
 * travels as the text in _visual_planet_var, from which its id is read back. Parameter edits and
 * canvas resizes both end in _visual_update_preview, which redraws from the current entry.
 */
#include "ui/app.h"

#include "ui/colour_preview.h"
#include "ui/flow_layout.h"
#include "ui/logic/empty_notes.h"
#include "project/visual_collect.h"
#include "project/visual_copy.h"
#include "project/visual_moon_factor.h"
#include "ui/logic/visual_resource_panel.h"
#include "project/visual_texts.h"
#include "ui/logic/input_names.h"
#include "ui/logic/visual_type_list.h"
#include "ui/panel_rows.h"
#include "ui/qt_text.h"
#include "ui/scroll_frame.h"
#include "ui/stacking_splitter.h"
#include "ui/visual_panels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace ui {
namespace {

namespace keys = visual_texts;

constexpr int EDITOR_HEIGHT = 700;

// A titled column of the editor holding a scroll frame, added to `split`; returns the
// frame's inner widget.
QWidget* editor_column(QSplitter* split, std::string_view title, const char* name) {
    auto* box = new QGroupBox(literal_label(title));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    // The frame is a child of the box; what callers fill is its inner widget, so that is the one
    // returned and named.
    ScrollFrame* frame = wide_scroll_frame(box, EDITOR_HEIGHT);
    // 700 pixels is what the column asks for; a smaller screen still shows the window whole.
    frame->setMinimumHeight(120);
    layout->addWidget(frame);
    frame->inner()->setObjectName(QString::fromLatin1(name));
    split->addWidget(box);
    return frame->inner();
}

QPushButton* button(QWidget* context, const char* name, std::string_view text, std::function<void()> action) {
    auto* b = new QPushButton(literal_label(text));
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &QPushButton::clicked, context, std::move(action));
    return b;
}

// Shows, below the type list, what the list lacks and how to get it; hidden when it lacks nothing.
void show_list_note(const QWidget* tabs, const std::optional<EmptyNote>& note, std::string_view lang) {
    // Finds the label by its object name among the descendants of the notebook. Before the label
    // is in the tab the call quietly does nothing, so it has to follow the label's addWidget.
    auto* label = tabs->findChild<QLabel*>(QStringLiteral("visual_note"));
    if (label == nullptr) return;
    label->setText(note ? qs(note_text(*note, lang)) : QString());
    label->setVisible(note.has_value());
}

}  // namespace

void App::build_tab_visual(const Pad& pad) {
    // Clears what belongs to an earlier build of the tab first: ids of the old type box, the
    // remembered preview and the two text variables would not fit the new, empty widgets.
    doc_.clear_visual();
    visual_._visual_planet_ids.clear();
    visual_._visual_preview_inputs.reset();
    visual_._visual_planet_var = make_text_var();
    visual_._visual_add_res_var = make_text_var();

    QWidget* tab = _add_tab("tab_visual", tr("tab_visual"));
    // Relies on _add_tab giving the page a QVBoxLayout; the cast does not check it.
    auto* column = static_cast<QVBoxLayout*>(tab->layout());
    column->setContentsMargins(0, pad.y, 0, pad.y);

    // The row wraps on a narrow window; each label stays with its field.
    auto* top = new FlowLayout;
    QPushButton* load = button(tab, "visual_load", tr(keys::LOAD_BUTTON), [this] { _visual_load(); });
    load->setToolTip(_shortcut_tip(true, "L") + QLatin1Char('\n') + _undo_tip());
    top->addWidget(load);
    visual_._visual_planet_cb = new QComboBox;
    visual_._visual_planet_cb->setObjectName(QStringLiteral("visual_type"));
    visual_._visual_planet_cb->setMinimumContentsLength(26);
    // The width follows the 26 characters set above and not the longest entry, so a long type name
    // cannot widen the row.
    visual_._visual_planet_cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated is emitted for a user's choice only. Filling the box or setting its index in code
    // does not come here, which is why _visual_load sets the variable and shows the type itself.
    QObject::connect(visual_._visual_planet_cb, &QComboBox::activated, tab, [this](int index) {
        visual_._visual_planet_var->set(to_std(visual_._visual_planet_cb->itemText(index)));
        _visual_show();
    });
    auto* type_row = new QWidget;
    auto* type_layout = new QHBoxLayout(type_row);
    type_layout->setContentsMargins(0, 0, 0, 0);
    type_layout->addWidget(new QLabel(qs(tr(keys::TYPE_LABEL))));
    type_layout->addWidget(visual_._visual_planet_cb);
    top->addWidget(type_row);
    visual_._visual_copy_btn = button(tab, "visual_copy", tr(keys::COPY_BUTTON), [this] { _visual_copy_to_moon(); });
    top->addWidget(visual_._visual_copy_btn);
    top->addWidget(cell(tr(keys::ONLY_CHANGES_NOTE), 0, {.point_size = 8, .colour = GREY_TEXT}));
    column->addLayout(top);
    QLabel* note = cell({}, 0, {.colour = GREY_TEXT});
    note->setObjectName(QStringLiteral("visual_note"));
    note->setWordWrap(true);
    note->setContentsMargins(pad.x, 0, pad.x, 0);
    column->addWidget(note);
    show_list_note(notebook, visual_list_note(false, nullptr, nullptr, std::nullopt), session_.lang_var->get());

    // Parameters on the left; resources above the colour preview on the right.
    // Stacked where the window is too narrow to hold both columns beside each other.
    auto* split = new StackingSplitter;
    split->setObjectName(QStringLiteral("visual_splitter"));
    split->setChildrenCollapsible(false);
    visual_._visual_param_frame = editor_column(split, tr(keys::PARAMETER_FRAME), "visual_param_frame");
    auto* right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("visual_right_splitter"));
    right->setChildrenCollapsible(false);
    visual_._visual_res_frame = editor_column(right, tr(keys::RESOURCE_FRAME), "visual_res_frame");

    auto* preview_box = new QGroupBox(literal_label(tr(keys::PREVIEW_FRAME)));
    auto* preview_layout = new QVBoxLayout(preview_box);
    preview_layout->setContentsMargins(2, 2, 2, 2);
    visual_._visual_preview_canvas = new ColourPreview;
    visual_._visual_preview_canvas->setObjectName(QStringLiteral("visual_preview_canvas"));
    // The items are computed for one canvas size, so a new size needs them computed again.
    QObject::connect(visual_._visual_preview_canvas, &ColourPreview::resized, tab, [this] { _visual_update_preview(); });
    preview_layout->addWidget(visual_._visual_preview_canvas);
    right->addWidget(preview_box);
    // These factors share out later changes in height, 3 parts to the resources and 2 to the
    // preview; the sizes set below only give the start.
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    split->addWidget(right);
    // First start: the parameters get the larger share, the resources more than the preview.
    split->setSizes({420, 340});
    right->setSizes({260, 200});
    column->addWidget(split, 1);
}

// Draws nothing for an id without an entry in _visual_res_vars; _visual_show calls
// doc_.show_visual before coming here.
void App::_visual_render_resources(engine::Id id, const engine::Element& el) {
    const ResourceEntry* entry = inputs_._visual_res_vars.find(id);
    if (entry == nullptr) return;
    std::optional<double> moon_factor;
    // Only a moon gets a factor; for other types the panel receives an empty optional.
    // session_.fields must already hold both names, as the results of find are dereferenced
    // directly.
    if (is_moon_entry(_visual_sources(), id))
        moon_factor = effective_moon_resource_factor((*session_.fields.find("moon_resource_factor"))->get(),
                                                     (*session_.fields.find("moon_diameter_factor"))->get());
    const std::string& lang = session_.lang_var->get();
    // The callback keeps the id and not the element, because a later load may replace the element;
    // _visual_add_resource looks it up afresh.
    build_resource_panel(replace_content(visual_._visual_res_frame),
                         resource_panel(el, *entry, visual_._resource_names, moon_factor, lang),
                         visual_._visual_add_res_var, [this, id] { _visual_add_resource(id); }, lang);
}

// The pointers lead into tables_ and are null for what is not there yet. They are meant for
// immediate use, so each caller asks again and does not store them.
TypeSources App::_visual_sources() const {
    return {tables_.loaded_current ? &*tables_.loaded_current : nullptr,
            tables_.preview_values ? &*tables_.preview_values : nullptr};
}

const engine::Element* App::_get_orb_element(engine::Id oid) const {
    return get_orb_element(_visual_sources(), oid);
}

void App::_visual_load() {
    const OneStep step(*this);
    // Outer blanks are dropped, so a field holding only spaces counts as empty.
    const std::string folder = to_std(qs(session_.folder_var->get()).trimmed());
    // Types already loaded are used as they are, whatever the folder field says now. Only without
    // them is the folder read, and an empty field then ends the call without a message.
    if (!tables_.loaded_current || tables_.loaded_current->empty()) {
        if (folder.empty()) return;
        try {
            // Nothing is loaded, so no table row or grid box is lost with the load.
            doc_.load_types(folder);
        } catch (const std::exception& e) {
            _error_box(e.what());
            return;
        }
    }
    // Read on each load that gets this far, even when the types themselves were already there.
    visual_._resource_names = project::resource_names(folder);

    const std::vector<TypeListEntry> list = visual_type_list(_visual_sources(), session_.lang_var->get());
    if (list.empty()) {
        dialogs_.info(root, tr(keys::INFO_TITLE), tr(keys::NO_TYPES_TEXT));
        return;
    }
    // Ids and box entries are refilled in the same loop, so an index means the same type in both.
    visual_._visual_planet_ids.clear();
    visual_._visual_planet_cb->clear();
    for (const TypeListEntry& entry : list) {
        visual_._visual_planet_ids.push_back(entry.id);
        visual_._visual_planet_cb->addItem(qs(entry.text));
    }
    // The list is not empty here, so the index can be used for the box and for the variable's text
    // below.
    const std::size_t selected = select_index(list, inputs_._visual_current_oid);
    visual_._visual_planet_cb->setCurrentIndex(static_cast<int>(selected));
    visual_._visual_planet_var->set(list[selected].text);
    show_list_note(notebook,
                   visual_list_note(true, tables_.preview_values ? &*tables_.preview_values : nullptr,
                                    tables_.loaded_current ? &*tables_.loaded_current : nullptr,
                                    _parse_val(*session_.fields.find("max_id"))),
                   session_.lang_var->get());
    _visual_show();
}

void App::_visual_show() {
    // Text from which no id can be read leaves the panels as they are.
    const auto id = entry_id(visual_._visual_planet_var->get());
    if (!id) return;
    const engine::Element* el = _get_orb_element(*id);
    if (el == nullptr) {
        // The id is in neither source: it becomes the selection, but there is no element to build
        // panels from.
        doc_.select_visual(*id);
        return;
    }

    // Has to come before the panels: the next statement dereferences the entry found for this id.
    doc_.show_visual(*id, *el);
    build_parameter_panel(replace_content(visual_._visual_param_frame), *inputs_._visual_vars.find(*id),
                          [this] { _visual_update_preview(); }, session_.lang_var->get());
    _visual_render_resources(*id, *el);
    visual_._visual_copy_btn->setEnabled(!is_moon_entry(_visual_sources(), *id));
    // A picture of the type shown before must not stand in for this one.
    visual_._visual_preview_inputs.reset();
    _visual_update_preview();
}

void App::_visual_add_resource(engine::Id oid) {
    const OneStep step(*this);
    const engine::Element* el = _get_orb_element(oid);
    if (el == nullptr) return;
    // When doc_ adds nothing, the panel stays untouched. After a success only the resource panel
    // is rebuilt, so the parameter fields keep their widgets.
    if (!doc_.add_visual_resource(oid, visual_._visual_add_res_var->get(), visual_._resource_names)) return;
    _visual_render_resources(oid, *el);
}

void App::_visual_copy_to_moon() {
    const OneStep step(*this);
    const CopyOutcome outcome = doc_.copy_visual_to_moon(session_.lang_var->get());
    // An outcome of kind nothing stays silent; the others are reported with the title and text
    // that doc_ supplies.
    if (outcome.kind != CopyOutcome::Kind::nothing) dialogs_.info(root, outcome.title, outcome.text);
}

void App::_visual_update_preview() {
    if (visual_._visual_preview_canvas == nullptr) return;
    // No selection and a selection without an entry both give null, which empties the canvas and
    // forgets the remembered inputs.
    const VisualEntry* entry = inputs_._visual_current_oid ? inputs_._visual_vars.find(*inputs_._visual_current_oid) : nullptr;
    if (entry == nullptr) {
        visual_._visual_preview_inputs.reset();
        visual_._visual_preview_canvas->show_items({});
        return;
    }
    // While an input does not read, the last good picture stays (redrawn to a new size).
    if (auto inputs = preview_inputs(*entry)) visual_._visual_preview_inputs = *inputs;
    if (!visual_._visual_preview_inputs) return;
    std::vector<DrawItem> items;
    colour_preview_items(*visual_._visual_preview_inputs, visual_._visual_preview_canvas->width(), visual_._visual_preview_canvas->height(),
                         items);
    visual_._visual_preview_canvas->show_items(std::move(items));
}

}  // namespace ui
