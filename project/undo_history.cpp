#include "project/undo_history.h"

#include <algorithm>

namespace project {
namespace {

// Rows, boxes and inputs per piece: small enough that one typed cell costs little,
// large enough that a step of the 255-type set holds a few hundred pointers.
constexpr std::size_t PIECE = 64;

std::size_t text_bytes(const std::string& s) { return sizeof(std::string) + (s.capacity() > 15 ? s.capacity() : 0); }

std::size_t json_bytes(const settings::Json& j) {
    std::size_t n = sizeof(settings::Json);
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) n += text_bytes(key) + json_bytes(value);
    } else if (j.is_array()) {
        for (const auto& value : j) n += json_bytes(value);
    } else if (j.is_string()) {
        n += text_bytes(j.get_ref<const std::string&>());
    }
    return n;
}

std::size_t value_bytes(const UndoHistory::Member& m) { return text_bytes(m.first) + json_bytes(m.second); }
std::size_t value_bytes(const UndoHistory::Row& r) {
    std::size_t n = sizeof(r.first);
    for (const auto& s : r.second) n += text_bytes(s);
    return n;
}
std::size_t value_bytes(const DocumentSnapshot::Cell& c) { return sizeof(c) - sizeof(c.factor) + text_bytes(c.factor); }
std::size_t value_bytes(const UndoHistory::Visual& v) { return text_bytes(v.first) + text_bytes(v.second); }

template <class T>
std::size_t piece_bytes(const std::vector<T>& piece) {
    std::size_t n = sizeof(piece);
    for (const auto& v : piece) n += value_bytes(v);
    return n;
}

// `all` in pieces; a piece equal to the one at its place in `like` is that one.
template <class T>
std::vector<UndoHistory::Piece<T>> pieces(const std::vector<T>& all, std::size_t per_piece,
                                          const std::vector<UndoHistory::Piece<T>>* like, std::size_t& bytes) {
    std::vector<UndoHistory::Piece<T>> out;
    out.reserve((all.size() + per_piece - 1) / per_piece);
    for (std::size_t at = 0, k = 0; at < all.size(); at += per_piece, ++k) {
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + per_piece));
        if (like && k < like->size() && std::equal(first, last, (*like)[k]->begin(), (*like)[k]->end())) {
            out.push_back((*like)[k]);
            continue;
        }
        auto piece = std::make_shared<const std::vector<T>>(first, last);
        bytes += piece_bytes(*piece);
        out.push_back(std::move(piece));
    }
    return out;
}

template <class T>
void append(std::vector<T>& to, const std::vector<UndoHistory::Piece<T>>& from) {
    for (const auto& piece : from) to.insert(to.end(), piece->begin(), piece->end());
}

// The bytes of the pieces of `older` that `newer` still holds, which `newer` takes over.
template <class T>
std::size_t shared_bytes(const std::vector<UndoHistory::Piece<T>>& older) {
    std::size_t n = 0;
    for (const auto& piece : older)
        if (piece.use_count() > 1) n += piece_bytes(*piece);
    return n;
}

}  // namespace

UndoHistory::Stored UndoHistory::store(const DocumentSnapshot& s, const Stored* like) const {
    Stored out;
    std::vector<Member> members;
    out.cfg_is_object = s.cfg.is_object();
    if (out.cfg_is_object)
        for (const auto& [key, value] : s.cfg.items()) members.emplace_back(key, value);
    else
        members.emplace_back(std::string(), s.cfg);
    out.cfg = pieces(members, 1, like ? &like->cfg : nullptr, out.bytes);
    out.fields = s.fields;
    for (const auto& f : out.fields) out.bytes += sizeof(f) + (f ? text_bytes(*f) : 0);
    out.rows = pieces(s.rows, PIECE, like ? &like->rows : nullptr, out.bytes);
    out.cells = pieces(s.cells, PIECE, like ? &like->cells : nullptr, out.bytes);
    out.visual = pieces(s.visual, PIECE, like ? &like->visual : nullptr, out.bytes);
    out.view = s.view;
    // Each step holds its own list of pieces, shared or not.
    const std::size_t piece_count = out.cfg.size() + out.rows.size() + out.cells.size() + out.visual.size();
    out.bytes += sizeof(Stored) + piece_count * sizeof(Piece<Row>) +
                 out.view.marked_stars.size() * sizeof(engine::Id) + text_bytes(out.view.star_status);
    return out;
}

DocumentSnapshot UndoHistory::restore(const Stored& s) {
    DocumentSnapshot out;
    if (s.cfg_is_object) {
        out.cfg = settings::Json::object();
        for (const auto& piece : s.cfg)
            for (const auto& [key, value] : *piece) out.cfg[key] = value;
    } else if (!s.cfg.empty() && !s.cfg.front()->empty()) {
        out.cfg = s.cfg.front()->front().second;
    }
    out.fields = s.fields;
    append(out.rows, s.rows);
    append(out.cells, s.cells);
    append(out.visual, s.visual);
    out.view = s.view;
    return out;
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void UndoHistory::clear_redo() {
    for (const auto& s : redo_) bytes_ -= s.bytes;
    redo_.clear();
}

void UndoHistory::push(std::deque<Stored>& to, const DocumentSnapshot& s) {
    to.push_back(store(s, to.empty() ? nullptr : &to.back()));
    bytes_ += to.back().bytes;
}

void UndoHistory::push_undo(const DocumentSnapshot& s) {
    push(undo_, s);
    while (undo_.size() > 1 && (undo_.size() > limits_.steps || bytes_ > limits_.bytes)) drop_oldest();
}

void UndoHistory::push_redo(const DocumentSnapshot& s) { push(redo_, s); }

void UndoHistory::drop_oldest() {
    Stored& oldest = undo_.front();
    // What the next step shares with the oldest is the next step's from now on.
    const std::size_t kept = shared_bytes(oldest.cfg) + shared_bytes(oldest.rows) + shared_bytes(oldest.cells) +
                             shared_bytes(oldest.visual);
    bytes_ -= oldest.bytes - std::min(kept, oldest.bytes);
    if (undo_.size() > 1) undo_[1].bytes += std::min(kept, oldest.bytes);
    undo_.pop_front();
}

std::optional<DocumentSnapshot> UndoHistory::pop(std::deque<Stored>& from) {
    if (from.empty()) return std::nullopt;
    DocumentSnapshot s = restore(from.back());
    bytes_ -= from.back().bytes;
    from.pop_back();
    return s;
}

std::optional<DocumentSnapshot> UndoHistory::pop_undo() { return pop(undo_); }

std::optional<DocumentSnapshot> UndoHistory::pop_redo() { return pop(redo_); }

}  // namespace project
