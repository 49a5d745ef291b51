#include "ui/app.h"

#include "texts/placeholder.h"
#include "ui/child_grid_view.h"
#include "ui/edit_watch.h"
#include "ui/orbit_table_view.h"
#include "ui/qt_text.h"

#include <QMainWindow>

namespace ui {

void App::_watch_edits() {
    edit_watch_ = std::make_unique<EditWatch>(root, [this](const std::string& merge_key) { _record_step(merge_key); });
    // Fields, table rows and visual inputs show their variables by themselves; the grids
    // read theirs when painted, the charts and the colour preview are drawn from them.
    doc_.on_change([this](const DocumentChange& change) {
        if (change.cells)
            for (ChildGridView* grid : {star_child_frame, planet_child_frame})
                if (grid) grid->viewport()->update();
        if (change.rows && star_override_frame) _render_charts();
        if (change.resources && inputs_._visual_current_oid && visual_._visual_res_frame)
            if (const engine::Element* el = _get_orb_element(*inputs_._visual_current_oid))
                _visual_render_resources(*inputs_._visual_current_oid, *el);
        if (change.visual && inputs_._visual_current_oid && visual_._visual_preview_canvas) _visual_update_preview();
        if (change.marks) {
            if (star_override_frame)
                star_override_frame->mark_rows({doc_.marked_stars().begin(), doc_.marked_stars().end()});
            _show_star_status();
        }
        if (change.preview) _show_preview_values();
    });
}

void App::_record_step(std::string_view merge_key) {
    doc_.record(merge_key);
    _update_title();
}

void App::undo() {
    if (const auto s = doc_.undo()) _show_snapshot(*s);
}

void App::redo() {
    if (const auto s = doc_.redo()) _show_snapshot(*s);
}

void App::_show_snapshot(const DocumentSnapshot& s) {
    // Rows and boxes that a reload or a language switch replaced come back first, and
    // the tables of a state before any load are empty again.
    if (!doc_.same_layout(s) && star_override_frame) {
        if (s.rows.empty() && s.grids.empty()) {
            _show_empty_tables();
        } else if (tables_.loaded()) {
            doc_.set_config(s.cfg);
            _render_tables_and_grids();
        }
    }
    doc_.restore(s);
    _update_title();
}

void App::_update_title() {
    QString title = qs(tr("title"));
    if (read_only_) title += QStringLiteral(" – ") + qs(tr("title_not_saving"));
    root->setWindowTitle(title + (doc_.modified() ? QStringLiteral(" *") : QString()));
}

QString App::_undo_tip() const {
    const std::string ctrl = tr("key_ctrl") + "+";
    const std::string redo = ctrl + tr("key_shift") + "+Z, " + ctrl + "Y";
    return qs(texts::replace_placeholder(texts::replace_placeholder(tr("undo_tip"), "{undo}", ctrl + "Z"), "{redo}",
                                         redo));
}

}  // namespace ui
