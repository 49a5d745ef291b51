#pragma once

#include "project/document_snapshot.h"
#include "project/inputs/child_selection.h"
#include "project/inputs/var.h"
#include "project/undo_history.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace project {

// Which of the document's values were set since it last looked, so that recording a
// step after typing costs what was typed, not the document. It watches each variable a
// state is made of, in the state's order.
class ValueWatch : private inputs::VarWatcher {
public:
    // The variables of a state, in its order; a null one is not there (a field whose tab
    // is not built). The grids hold the cells, one grid's after the other's.
    struct Vars {
        std::vector<inputs::TextVarPtr> fields;
        std::vector<std::array<inputs::TextVarPtr, 4>> rows;
        std::vector<inputs::ChildGridPtr> grids;
        std::vector<inputs::TextVarPtr> visual;
        bool operator==(const Vars&) const = default;
    };

    ValueWatch() = default;
    ValueWatch(const ValueWatch&) = delete;
    ValueWatch& operator=(const ValueWatch&) = delete;
    ~ValueWatch() { stop(); }

    // Watches `vars` from now on; nothing is pending.
    void follow(Vars vars);
    // True when it watches just these.
    bool follows(const Vars& vars) const { return following() && vars == vars_; }
    // True when it watches every variable at its one place: steps may be made from what it saw.
    bool following() const { return following_ && exact_; }
    // What was set so far is known.
    void forget_pending() { pending_.clear(); }
    // Watches nothing, and lets go of what it watched.
    void stop();
    // The values set since the last look that differ from `s`, put into `s` too.
    UndoHistory::Patch take_changes(DocumentSnapshot& s);

private:
    // A place: the section in the top two bits, the value's place below (a row's field
    // is row * 4 + field, a box's tick cell * 2, its factor cell * 2 + 1).
    using Place = std::uint32_t;
    enum Section : Place { fields = 0, rows = 1, cells = 2, visual = 3 };
    static constexpr int SECTION_SHIFT = 30;
    void written(Place place) override { pending_.push_back(place); }
    template <class T>
    void watch(const std::shared_ptr<inputs::Var<T>>& var, Section section, std::size_t at);
    // The grid of the cell at `cell` of the grids' cells in turn, and its place there.
    std::pair<const inputs::ChildGrid*, std::size_t> grid_cell(std::size_t cell) const;
    template <class T>
    void unwatch(const std::shared_ptr<inputs::Var<T>>& var) {
        if (var) var->unwatch(this);
    }

    Vars vars_;
    bool following_ = false;
    bool exact_ = true;
    // The place of each value set, repeats and all; sorted when taken.
    std::vector<Place> pending_;
};

}  // namespace project
