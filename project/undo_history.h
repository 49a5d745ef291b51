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
// pieces (each member of the configuration, blocks of rows, grid boxes and visual
// inputs) and shares every piece that equals the one of the step stored before it, so
// a step that changed one cell costs one block, not a copy of every table. The history
// is capped by steps and by bytes; the oldest steps go first, the newest always stays.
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

    void clear();
    void clear_redo();
    // A state to go back to: the newest undo step. Drops the oldest steps over the limits.
    void push_undo(const DocumentSnapshot& s);
    // A state undone, to go forward to again.
    void push_redo(const DocumentSnapshot& s);
    std::optional<DocumentSnapshot> pop_undo();
    std::optional<DocumentSnapshot> pop_redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    std::size_t undo_steps() const { return undo_.size(); }
    // What the stored pieces take, as estimated from their sizes.
    std::size_t bytes() const { return bytes_; }

    // One piece: a shared, immutable block of a step's values.
    template <class T>
    using Piece = std::shared_ptr<const std::vector<T>>;
    using Row = std::pair<engine::Id, std::array<std::string, 4>>;
    using Visual = std::pair<std::string, std::string>;
    using Member = std::pair<std::string, settings::Json>;

    struct Stored {
        std::vector<Piece<Member>> cfg;  // one member of the configuration each
        bool cfg_is_object = true;
        std::vector<std::optional<std::string>> fields;
        std::vector<Piece<Row>> rows;
        std::vector<Piece<DocumentSnapshot::Cell>> cells;
        std::vector<Piece<Visual>> visual;
        DocumentSnapshot::View view;
        std::size_t bytes = 0;  // the pieces this step brought, not those it shares
    };

private:
    Stored store(const DocumentSnapshot& s, const Stored* like) const;
    static DocumentSnapshot restore(const Stored& s);
    void push(std::deque<Stored>& to, const DocumentSnapshot& s);
    std::optional<DocumentSnapshot> pop(std::deque<Stored>& from);
    void drop_oldest();

    Limits limits_;
    std::deque<Stored> undo_, redo_;
    std::size_t bytes_ = 0;
};

}  // namespace project
