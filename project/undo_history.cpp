#include "project/undo_history.h"

#include <algorithm>

namespace project {
namespace {

// Values per piece and pieces per page: one typed cell costs a piece of 16 values and
// a page of 32 pointers, and a step of the 255-type set lists a few dozen pages.
constexpr std::size_t PIECE = 16;
constexpr std::size_t PAGE = 32;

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

std::size_t value_bytes(const UndoHistory::CfgItem& c) {
    return text_bytes(c.member) + (c.entry ? text_bytes(*c.entry) : 0) + json_bytes(c.value);
}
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

template <class T>
std::size_t page_bytes(const std::vector<UndoHistory::Piece<T>>& page) {
    return sizeof(page) + page.size() * sizeof(UndoHistory::Piece<T>);
}

// `all` in pages of pieces; a piece or page equal to the one at its place in `like`
// is that one. Adds what is new to `bytes`.
template <class T>
UndoHistory::Pages<T> paged(const std::vector<T>& all, const UndoHistory::Pages<T>* like, std::size_t& bytes) {
    std::vector<const UndoHistory::Piece<T>*> like_pieces;
    if (like)
        for (const auto& page : *like)
            for (const auto& piece : *page) like_pieces.push_back(&piece);
    std::vector<UndoHistory::Piece<T>> pieces;
    pieces.reserve((all.size() + PIECE - 1) / PIECE);
    for (std::size_t at = 0, k = 0; at < all.size(); at += PIECE, ++k) {
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + PIECE));
        if (k < like_pieces.size() && std::equal(first, last, (*like_pieces[k])->begin(), (*like_pieces[k])->end())) {
            pieces.push_back(*like_pieces[k]);
            continue;
        }
        auto piece = std::make_shared<const std::vector<T>>(first, last);
        bytes += piece_bytes(*piece);
        pieces.push_back(std::move(piece));
    }
    UndoHistory::Pages<T> out;
    out.reserve((pieces.size() + PAGE - 1) / PAGE);
    for (std::size_t at = 0, k = 0; at < pieces.size(); at += PAGE, ++k) {
        const auto first = pieces.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = pieces.begin() + static_cast<std::ptrdiff_t>(std::min(pieces.size(), at + PAGE));
        if (like && k < like->size() && std::equal(first, last, (*like)[k]->begin(), (*like)[k]->end())) {
            out.push_back((*like)[k]);
            continue;
        }
        auto page = std::make_shared<const std::vector<UndoHistory::Piece<T>>>(first, last);
        bytes += page_bytes(*page);
        out.push_back(std::move(page));
    }
    return out;
}

template <class T>
void append(std::vector<T>& to, const UndoHistory::Pages<T>& from) {
    for (const auto& page : from)
        for (const auto& piece : *page) to.insert(to.end(), piece->begin(), piece->end());
}

// The bytes of the pages and pieces of `older` that `newer` still holds, which `newer`
// takes over: a shared page with all its pieces, or the shared pieces of a page of its own.
template <class T>
std::size_t shared_bytes(const UndoHistory::Pages<T>& older) {
    std::size_t n = 0;
    for (const auto& page : older) {
        const bool whole = page.use_count() > 1;
        if (whole) n += page_bytes(*page);
        for (const auto& piece : *page)
            if (whole || piece.use_count() > 1) n += piece_bytes(*piece);
    }
    return n;
}

}  // namespace

UndoHistory::Stored UndoHistory::store(const DocumentSnapshot& s, const Stored* like) const {
    Stored out;
    std::vector<CfgItem> items;
    out.cfg_is_object = s.cfg.is_object();
    if (out.cfg_is_object) {
        for (const auto& [key, value] : s.cfg.items()) {
            if (!value.is_object()) {
                items.push_back({key, std::nullopt, value});
                continue;
            }
            items.push_back({key, std::nullopt, settings::Json::object()});
            for (const auto& [entry, entry_value] : value.items()) items.push_back({key, entry, entry_value});
        }
    } else {
        items.push_back({std::string(), std::nullopt, s.cfg});
    }
    out.cfg = paged(items, like ? &like->cfg : nullptr, out.bytes);
    out.fields = s.fields;
    for (const auto& f : out.fields) out.bytes += sizeof(f) + (f ? text_bytes(*f) : 0);
    out.rows = paged(s.rows, like ? &like->rows : nullptr, out.bytes);
    out.cells = paged(s.cells, like ? &like->cells : nullptr, out.bytes);
    out.visual = paged(s.visual, like ? &like->visual : nullptr, out.bytes);
    out.resource_ids = s.resource_ids;
    out.view = s.view;
    // Each step holds its own list of pages, shared or not.
    const std::size_t page_count = out.cfg.size() + out.rows.size() + out.cells.size() + out.visual.size();
    out.bytes += sizeof(Stored) + page_count * sizeof(Page<Row>) + out.resource_ids.size() * sizeof(engine::Id) +
                 out.view.marked_stars.size() * sizeof(engine::Id) + text_bytes(out.view.star_status);
    return out;
}

DocumentSnapshot UndoHistory::restore(const Stored& s) {
    DocumentSnapshot out;
    std::vector<CfgItem> items;
    append(items, s.cfg);
    if (s.cfg_is_object) {
        out.cfg = settings::Json::object();
        for (auto& item : items) {
            if (item.entry)
                out.cfg[item.member][*item.entry] = std::move(item.value);
            else
                out.cfg[item.member] = std::move(item.value);
        }
    } else if (!items.empty()) {
        out.cfg = std::move(items.front().value);
    }
    out.fields = s.fields;
    append(out.rows, s.rows);
    append(out.cells, s.cells);
    append(out.visual, s.visual);
    out.resource_ids = s.resource_ids;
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
