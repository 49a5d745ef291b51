/*
 * Checks that document snapshots pushed onto an undo history come back unchanged and that
 * neighbouring steps share the pieces they have in common. Whole snapshots go in through push_undo
 * and push_redo and come out newest first, while bytes() shows how much is really stored. One test
 * works below the stacks on the stored form itself and compares a patched state with one stored
 * from a full snapshot. Others drive the step and byte limits, which drop the oldest states but
 * leave the newest.
 */
#include "project/undo_history.h"

#include <gtest/gtest.h>

namespace {

using project::DocumentSnapshot;
using project::UndoHistory;

// A grid of `parents` parents with 100 candidates each.
inputs::GridLayoutPtr layout(std::size_t parents) {
    // Places on a grid are counted parent by parent, so with 100 candidates place 205 is parent 2,
    // candidate 5.
    auto out = std::make_shared<inputs::GridLayout>();
    for (std::size_t p = 0; p < parents; ++p) out->parents.push_back(static_cast<engine::Id>(p));
    for (engine::Id c = 0; c < 100; ++c) out->candidates.push_back(c);
    return out;
}

// A document with a configuration, rows, `cells` grid boxes that all differ from what
// their candidates show, and visual inputs.
DocumentSnapshot document(std::size_t cells) {
    DocumentSnapshot s;
    s.cfg = settings::Json::parse(R"({"language": "de", "factors": {"max_id": "255"}, "visual_overrides": {}, "orbit_overrides": {"3": [1, 2]}})");
    s.fields = {"/spiel/data", std::nullopt, "1.0"};
    for (engine::Id id = 1; id <= 300; ++id) s.rows.push_back({id, {"0.1", "0.4", "100", "200"}});
    // Rounds up to whole parents, so that the last box still lies on the grid: 700 boxes give 7
    // parents, 701 give 8. Zero boxes give a grid without parents.
    s.grids = {layout((cells + 99) / 100)};
    for (std::size_t i = 0; i < cells; ++i)
        s.cells.push_back({i, static_cast<engine::Id>(i / 100), static_cast<engine::Id>(i % 100), i % 3 == 0,
                           "a factor long enough to leave the string's own buffer " + std::to_string(i)});
    for (int i = 0; i < 500; ++i) s.visual.emplace_back("3/Colour/" + std::to_string(i), "128");
    s.view.marked_stars = {2, 5};
    s.view.star_status = "2 Sterne haben neue Werte";
    return s;
}

TEST(undo_history, gives_back_each_state_whole_in_both_directions) {
    UndoHistory history;
    std::vector<DocumentSnapshot> states;
    for (int k = 0; k < 4; ++k) {
        // Built anew in each pass, so the edits do not add up: state 3 has 1,000 boxes again
        // although state 2 was cut to 700.
        DocumentSnapshot s = document(1000);
        s.cells[static_cast<std::size_t>(k) * 300].factor = "typed " + std::to_string(k);
        s.rows[static_cast<std::size_t>(k)].second[2] = std::to_string(k);
        s.cfg["factors"]["max_id"] = std::to_string(200 + k);
        s.view.star_status = "status " + std::to_string(k);
        if (k == 2) {  // a grid drawn anew with fewer boxes
            s.grids = {layout(7)};
            // The box typed into in this pass is number 600, so it survives the cut to 700.
            s.cells.resize(700);
        }
        states.push_back(s);
        history.push_undo(s);
    }
    // Undo gives the newest state first. Moving each one to the redo stack turns the order round,
    // which is why the redo loop below counts upwards from 0.
    for (int k = 3; k >= 0; --k) {
        const auto s = history.pop_undo();
        ASSERT_TRUE(s);
        EXPECT_EQ(*s, states[static_cast<std::size_t>(k)]);
        EXPECT_EQ(s->view, states[static_cast<std::size_t>(k)].view);
        EXPECT_EQ(s->cfg.dump(), states[static_cast<std::size_t>(k)].cfg.dump());  // member order too
        history.push_redo(*s);
    }
    EXPECT_FALSE(history.pop_undo());
    // pop_redo gives an optional. Compared with a plain state, an empty one is unequal, so a
    // missing step fails here without being dereferenced.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(history.pop_redo(), states[static_cast<std::size_t>(k)]);
    EXPECT_EQ(history.bytes(), 0u);
}

TEST(undo_history, a_step_that_changed_one_cell_costs_one_piece_not_the_document) {
    UndoHistory history;
    DocumentSnapshot s = document(20000);
    history.push_undo(s);
    const std::size_t first = history.bytes();
    // With the push above this makes 1,001 states against a limit of 1,000, so the first one falls
    // out. What stays is one whole document plus 999 steps, hence the division by 999 below. The
    // edits hit different boxes, since 999 * 17 = 16,983 is still below 20,000.
    for (int k = 0; k < 1000; ++k) {
        s.cells[static_cast<std::size_t>(k * 17) % s.cells.size()].factor = "0," + std::to_string(k);
        history.push_undo(s);
    }
    // Each of 1,000 edits of a document of 20,000 boxes costs under 1 % of the document.
    EXPECT_LT((history.bytes() - first) / 999, first / 100);
    EXPECT_EQ(history.undo_steps(), 1000u);  // the limit
}

TEST(undo_history, cells_listed_dropped_or_changed_by_a_patch_are_the_state_that_lists_them) {
    using Cell = DocumentSnapshot::Cell;
    DocumentSnapshot s = document(0);
    // Places run on from one grid to the next: the first grid takes 0 to 1999, so place 2100 is
    // number 100 of the second, which is parent 1, candidate 0.
    s.grids = {layout(20), layout(3)};  // 2,300 places, few of them listed
    s.cells = {{5, 0, 5, true, "0.1"}, {300, 3, 0, false, "0.2"}, {1999, 19, 99, true, "0.3"}, {2100, 1, 0, true, ""}};
    // Without an earlier state as second argument there is nothing to share pieces with.
    const UndoHistory::Stored before = UndoHistory::store(s, nullptr);

    UndoHistory::Patch patch;
    patch.cells.emplace_back(5, std::nullopt);                     // as its candidate shows itself again
    patch.cells.emplace_back(301, Cell{301, 3, 1, true, "0.5"});   // listed anew, beside a listed one
    patch.cells.emplace_back(1999, Cell{1999, 19, 99, false, "0.3"});
    patch.cells.emplace_back(2299, Cell{2299, 2, 99, true, "1"});  // the last place of the second grid
    const UndoHistory::Stored after = UndoHistory::patched(before, patch);

    DocumentSnapshot want = s;
    // Listed by ascending place, as a full snapshot would be: 5 is gone, 301 has slipped in behind
    // 300, and 2299 follows at the end.
    want.cells = {{300, 3, 0, false, "0.2"}, {301, 3, 1, true, "0.5"}, {1999, 19, 99, false, "0.3"},
                  {2100, 1, 0, true, ""}, {2299, 2, 99, true, "1"}};
    EXPECT_EQ(UndoHistory::restore(after), want);
    // The patched state must equal one stored from the full snapshot, however the two came about.
    EXPECT_TRUE(UndoHistory::same_values(after, UndoHistory::store(want, &before)));
    EXPECT_FALSE(UndoHistory::same_values(after, before));
    // Patching made a new state and left the one it started from as it was.
    EXPECT_EQ(UndoHistory::restore(before), s);

    // The same cells on grids of other ids are other values.
    DocumentSnapshot other = s;
    // New layout objects with the same ids, so equality cannot rest on the pointers.
    other.grids = {layout(20), layout(3)};
    EXPECT_TRUE(UndoHistory::same_values(UndoHistory::store(other, nullptr), before));
    auto moved = std::make_shared<inputs::GridLayout>(*layout(3));
    // No listed cell uses this last candidate. The states must differ by the ids of the grid
    // alone.
    moved->candidates.back() = 500;
    other.grids[1] = moved;
    EXPECT_FALSE(UndoHistory::same_values(UndoHistory::store(other, nullptr), before));
}

TEST(undo_history, a_stored_family_that_changed_in_one_entry_costs_one_piece) {
    UndoHistory history;
    DocumentSnapshot s = document(0);
    for (int id = 0; id < 2000; ++id)
        s.cfg["orbit_overrides"][std::to_string(id)] = {{"min", 0.1}, {"max", 0.4}, {"dmin", 100.0}, {"dmax", 200.0}};
    history.push_undo(s);
    const std::size_t first = history.bytes();
    // The entries touched are 0, 13, 26 and so on up to 1287, all present among the 2,000. The 101
    // states stay under the default step limit, so nothing is dropped and the growth belongs to
    // 100 steps.
    for (int k = 0; k < 100; ++k) {
        s.cfg["orbit_overrides"][std::to_string(k * 13)]["max"] = 0.5 + k;
        history.push_undo(s);
    }
    EXPECT_LT((history.bytes() - first) / 100, first / 100);
    EXPECT_EQ(history.pop_undo()->cfg.dump(), s.cfg.dump());
}

TEST(undo_history, the_oldest_steps_go_first_over_either_limit_and_the_newest_stays) {
    // The limits are steps first, then bytes. At 1 GiB the byte limit plays no part here, so 8
    // pushes leave states 3 to 7.
    UndoHistory by_steps(UndoHistory::Limits{5, std::size_t{1} << 30});
    DocumentSnapshot s = document(200);
    std::vector<DocumentSnapshot> states;
    for (int k = 0; k < 8; ++k) {
        s.fields[2] = std::to_string(k);
        s.cells[static_cast<std::size_t>(k)].ticked = !s.cells[static_cast<std::size_t>(k)].ticked;
        states.push_back(s);
        by_steps.push_undo(s);
    }
    EXPECT_EQ(by_steps.undo_steps(), 5u);
    for (int k = 7; k >= 3; --k) EXPECT_EQ(by_steps.pop_undo(), states[static_cast<std::size_t>(k)]);
    EXPECT_FALSE(by_steps.pop_undo());
    EXPECT_EQ(by_steps.bytes(), 0u);

    // Every step new through and through: a few fit under the byte limit.
    UndoHistory one_piece;
    one_piece.push_undo(document(3000));
    // The size of a single document becomes the unit for the byte limit of three documents below.
    const std::size_t each = one_piece.bytes();
    UndoHistory by_bytes(UndoHistory::Limits{1000, each * 3});
    for (int k = 0; k < 10; ++k) {
        DocumentSnapshot d = document(3000);
        for (auto& cell : d.cells) cell.factor += "/" + std::to_string(k);
        by_bytes.push_undo(d);
        // Half a document of slack is allowed above the limit, as the longer factors make these
        // documents larger than the measured one.
        EXPECT_LE(by_bytes.bytes(), each * 3 + each / 2);
    }
    EXPECT_GE(by_bytes.undo_steps(), 2u);
    EXPECT_LT(by_bytes.undo_steps(), 10u);
    // No document fits into one byte, yet the newest must stay, or there would be nothing to undo.
    UndoHistory tiny(UndoHistory::Limits{1000, 1});
    tiny.push_undo(document(10));
    tiny.push_undo(document(20));
    EXPECT_EQ(tiny.undo_steps(), 1u);
    EXPECT_EQ(tiny.pop_undo(), document(20));
}

TEST(undo_history, dropping_the_oldest_keeps_what_newer_steps_share_and_counts_it_once) {
    UndoHistory history(UndoHistory::Limits{3, std::size_t{1} << 30});
    DocumentSnapshot s = document(5000);
    std::vector<DocumentSnapshot> states;
    for (int k = 0; k < 6; ++k) {
        s.cells[static_cast<std::size_t>(k)].factor = std::to_string(k);
        states.push_back(s);
        history.push_undo(s);
    }
    // A history that never saw states 0 to 2 is the yardstick. Equal byte counts mean that
    // dropping them released what they alone used and left the shared pieces counted once.
    UndoHistory fresh;
    for (int k = 3; k < 6; ++k) fresh.push_undo(states[static_cast<std::size_t>(k)]);
    EXPECT_EQ(history.bytes(), fresh.bytes());
    for (int k = 5; k >= 3; --k) EXPECT_EQ(history.pop_undo(), states[static_cast<std::size_t>(k)]);
    EXPECT_EQ(history.bytes(), 0u);
}

}  // namespace
