#pragma once

#include "project/document_snapshot.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace project {

// The undo and redo stacks of the document. A stored step keeps the document in
// small pieces (entries of the configuration, rows, grid boxes, visual inputs), the
// pieces in pages, and shares every piece and page that equals the one at its place in
// the step stored before it, so a step that changed one cell costs one piece and one
// page, not a copy of every table. The history is capped by steps and by bytes; the
// oldest steps go first, the newest always stays.
class UndoHistory {
public:
    struct Limits {
        std::size_t steps;
        std::size_t bytes;
    };
    // A thousand steps of typing, and 64 MiB: the 255-type set keeps hundreds of steps.
    static constexpr Limits DEFAULT_LIMITS{1000, std::size_t{64} << 20};
    UndoHistory() : UndoHistory(DEFAULT_LIMITS) {}
    explicit UndoHistory(Limits limits) : limits_(limits) {}

    struct Stored;
    struct Patch;

    void clear();
    void clear_redo();
    // A state to go back to: the newest undo step. Drops the oldest steps over the limits.
    void push_undo(const DocumentSnapshot& s);
    void push_undo(Stored s);
    // A state undone, to go forward to again.
    void push_redo(const DocumentSnapshot& s);
    void push_redo(Stored s);
    std::optional<DocumentSnapshot> pop_undo();
    std::optional<DocumentSnapshot> pop_redo();
    std::optional<Stored> take_undo();
    std::optional<Stored> take_redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    std::size_t undo_steps() const { return undo_.size(); }
    // What the stored pieces take, as estimated from their sizes.
    std::size_t bytes() const { return bytes_; }

    // One piece: a shared, immutable block of a step's values; a page: a shared,
    // immutable block of pieces.
    template <class T>
    using Piece = std::shared_ptr<const std::vector<T>>;
    template <class T>
    using Page = std::shared_ptr<const std::vector<Piece<T>>>;
    template <class T>
    using Pages = std::vector<Page<T>>;
    using Row = std::pair<engine::Id, std::array<std::string, 4>>;
    using Visual = std::pair<std::string, std::string>;
    // The configuration flattened in its order: a member, or one entry of a member
    // that is an object (the member itself comes first, as an empty object), so that a
    // family of hundreds of types that changed in one entry costs one piece.
    struct CfgItem {
        std::string member;
        std::optional<std::string> entry;
        settings::Json value;
        bool operator==(const CfgItem&) const = default;
    };

    // A state in the stored form. Pieces equal to those of `like` are its pieces.
    static Stored store(const DocumentSnapshot& s, const Stored* like);
    static DocumentSnapshot restore(const Stored& s);
    // `from` with the values of `p` in place: only the pieces and pages they fall in are
    // new, so it costs what changed, not the document.
    static Stored patched(const Stored& from, const Patch& p);
    // `s` holding the configuration `cfg`; entries equal to those of `like` are its entries.
    static void put_config(Stored& s, const settings::Json& cfg, const Stored* like);
    // True when both hold the same values (configuration, fields, rows, boxes, visual
    // inputs); what they share is not compared again.
    static bool same_values(const Stored& a, const Stored& b);

    struct Stored {
        Pages<CfgItem> cfg;
        bool cfg_is_object = true;
        std::vector<std::optional<std::string>> fields;
        Pages<Row> rows;
        std::vector<inputs::GridLayoutPtr> grids;
        // The listed cells by their places: piece k holds those of places k * 64 up to
        // the next piece's, so a cell listed or dropped changes one piece.
        Pages<DocumentSnapshot::Cell> cells;
        Pages<Visual> visual;
        std::vector<engine::Id> resource_ids;
        DocumentSnapshot::View view;
        std::size_t bytes = 0;  // the pieces and pages this step brought, not those it shares
    };
    // Values of a state set anew, each with its place in its list, in the order of places.
    struct Patch {
        std::vector<std::pair<std::size_t, std::optional<std::string>>> fields;
        std::vector<std::pair<std::size_t, Row>> rows;
        // A cell by its place; nullopt: it is as its candidate shows itself again.
        std::vector<std::pair<std::size_t, std::optional<DocumentSnapshot::Cell>>> cells;
        std::vector<std::pair<std::size_t, Visual>> visual;
        bool empty() const { return fields.empty() && rows.empty() && cells.empty() && visual.empty(); }
    };

private:
    void push(std::deque<Stored>& to, Stored s);
    std::optional<Stored> take(std::deque<Stored>& from);
    void drop_oldest();

    Limits limits_;
    std::deque<Stored> undo_, redo_;
    std::size_t bytes_ = 0;
};

}  // namespace project
