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

// `pieces` in pages; a page equal to the one at its place in `like` is that one.
template <class T>
UndoHistory::Pages<T> pages_of(const std::vector<UndoHistory::Piece<T>>& pieces, const UndoHistory::Pages<T>* like) {
    UndoHistory::Pages<T> out;
    out.reserve((pieces.size() + PAGE - 1) / PAGE);
    for (std::size_t at = 0, k = 0; at < pieces.size(); at += PAGE, ++k) {
        const auto first = pieces.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = pieces.begin() + static_cast<std::ptrdiff_t>(std::min(pieces.size(), at + PAGE));
        if (like && k < like->size() && std::equal(first, last, (*like)[k]->begin(), (*like)[k]->end()))
            out.push_back((*like)[k]);
        else
            out.push_back(std::make_shared<const std::vector<UndoHistory::Piece<T>>>(first, last));
    }
    return out;
}

// The pieces of `like`, in order.
template <class T>
std::vector<const UndoHistory::Piece<T>*> pieces_of(const UndoHistory::Pages<T>* like) {
    std::vector<const UndoHistory::Piece<T>*> out;
    if (like)
        for (const auto& page : *like)
            for (const auto& piece : *page) out.push_back(&piece);
    return out;
}

// The piece of `first`..`last`, or the piece of `like` at `k` when it holds the same.
template <class T, class It>
UndoHistory::Piece<T> piece_of(It first, It last, const std::vector<const UndoHistory::Piece<T>*>& like, std::size_t k) {
    if (k < like.size() && std::equal(first, last, (*like[k])->begin(), (*like[k])->end())) return *like[k];
    return std::make_shared<const std::vector<T>>(first, last);
}

// `all` in pages of pieces; a piece or page equal to the one at its place in `like`
// is that one.
template <class T>
UndoHistory::Pages<T> paged(const std::vector<T>& all, const UndoHistory::Pages<T>* like) {
    const auto like_pieces = pieces_of(like);
    std::vector<UndoHistory::Piece<T>> pieces;
    pieces.reserve((all.size() + PIECE - 1) / PIECE);
    for (std::size_t at = 0, k = 0; at < all.size(); at += PIECE, ++k)
        pieces.push_back(piece_of<T>(all.begin() + static_cast<std::ptrdiff_t>(at),
                                     all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + PIECE)),
                                     like_pieces, k));
    return pages_of(pieces, like);
}

// Grid cells are paged by their places, not by their rank among the listed ones: a
// cell listed or dropped changes the piece of its place only.
constexpr std::size_t CELL_PIECE = 64;
using Cell = DocumentSnapshot::Cell;

std::size_t cell_places(const std::vector<inputs::GridLayoutPtr>& grids) {
    std::size_t n = 0;
    for (const auto& grid : grids) n += grid->size();
    return n;
}

UndoHistory::Piece<Cell> no_cells() {
    static const UndoHistory::Piece<Cell> none = std::make_shared<const std::vector<Cell>>();
    return none;
}

UndoHistory::Pages<Cell> paged_cells(const std::vector<Cell>& all, std::size_t places, const UndoHistory::Pages<Cell>* like) {
    const auto like_pieces = pieces_of(like);
    std::vector<UndoHistory::Piece<Cell>> pieces;
    pieces.reserve((places + CELL_PIECE - 1) / CELL_PIECE);
    auto from = all.begin();
    for (std::size_t k = 0; k * CELL_PIECE < places; ++k) {
        auto to = from;
        while (to != all.end() && to->at < (k + 1) * CELL_PIECE) ++to;
        pieces.push_back(from == to && (k >= like_pieces.size() || !(*like_pieces[k])->empty())
                             ? no_cells()
                             : piece_of<Cell>(from, to, like_pieces, k));
        from = to;
    }
    return pages_of(pieces, like);
}

// A cell listed, changed or dropped in its piece, which holds its listed cells by place.
void patch_cell(std::vector<Cell>& piece, const std::pair<std::size_t, std::optional<Cell>>& change) {
    const auto& [place, cell] = change;
    auto it = std::lower_bound(piece.begin(), piece.end(), place, [](const Cell& c, std::size_t p) { return c.at < p; });
    const bool listed = it != piece.end() && it->at == place;
    if (!cell) {
        if (listed) piece.erase(it);
    } else if (listed) {
        *it = *cell;
    } else {
        piece.insert(it, *cell);
    }
}

// The bytes of the pages and pieces of `pages` that `prev` does not hold at the same place.
template <class T>
std::size_t fresh_bytes(const UndoHistory::Pages<T>& pages, const UndoHistory::Pages<T>* prev) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const UndoHistory::Page<T>* before = prev && k < prev->size() ? &(*prev)[k] : nullptr;
        if (before && *before == pages[k]) continue;
        n += page_bytes(*pages[k]);
        const auto& pieces = *pages[k];
        for (std::size_t j = 0; j < pieces.size(); ++j)
            if (!before || j >= (*before)->size() || (**before)[j] != pieces[j]) n += piece_bytes(*pieces[j]);
    }
    return n;
}

std::size_t fresh_bytes(const UndoHistory::Stored& s, const UndoHistory::Stored* prev) {
    std::size_t n = fresh_bytes(s.cfg, prev ? &prev->cfg : nullptr) + fresh_bytes(s.rows, prev ? &prev->rows : nullptr) +
                    fresh_bytes(s.cells, prev ? &prev->cells : nullptr) +
                    fresh_bytes(s.visual, prev ? &prev->visual : nullptr);
    for (const auto& f : s.fields) n += sizeof(f) + (f ? text_bytes(*f) : 0);
    // Each step holds its own list of pages, shared or not.
    const std::size_t page_count = s.cfg.size() + s.rows.size() + s.cells.size() + s.visual.size();
    return n + sizeof(UndoHistory::Stored) + page_count * sizeof(UndoHistory::Page<UndoHistory::Row>) +
           s.resource_ids.size() * sizeof(engine::Id) + s.view.marked_stars.size() * sizeof(engine::Id) +
           text_bytes(s.view.star_status);
}

// `from` with `changes` (in the order of their places) applied by `apply(piece, change)`
// to the piece that holds `span` places from each multiple of `span`: only the pieces
// and pages they fall in are new.
template <class T, class Change, class Apply>
UndoHistory::Pages<T> patch_paged(const UndoHistory::Pages<T>& from, const std::vector<Change>& changes,
                                  std::size_t span, Apply apply) {
    UndoHistory::Pages<T> out = from;
    std::size_t i = 0;
    while (i < changes.size()) {
        const std::size_t page_at = changes[i].first / (span * PAGE);
        auto page = std::make_shared<std::vector<UndoHistory::Piece<T>>>(*out.at(page_at));
        while (i < changes.size() && changes[i].first / (span * PAGE) == page_at) {
            const std::size_t piece_at = changes[i].first / span % PAGE;
            auto piece = std::make_shared<std::vector<T>>(*page->at(piece_at));
            for (; i < changes.size() && changes[i].first / span == page_at * PAGE + piece_at; ++i)
                apply(*piece, changes[i]);
            (*page)[piece_at] = std::move(piece);
        }
        out[page_at] = std::move(page);
    }
    return out;
}

// `from` with the values of `changes` (in the order of their places) in place.
template <class T>
UndoHistory::Pages<T> patch_pages(const UndoHistory::Pages<T>& from, const std::vector<std::pair<std::size_t, T>>& changes) {
    return patch_paged(from, changes, PIECE,
                       [](std::vector<T>& piece, const auto& change) { piece.at(change.first % PIECE) = change.second; });
}

// Equal values, comparing only what the two do not share.
template <class T>
bool same_pages(const UndoHistory::Pages<T>& a, const UndoHistory::Pages<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] == b[k]) continue;
        if (a[k]->size() != b[k]->size()) return false;
        for (std::size_t j = 0; j < a[k]->size(); ++j) {
            const auto& x = (*a[k])[j];
            const auto& y = (*b[k])[j];
            if (x != y && *x != *y) return false;
        }
    }
    return true;
}

template <class T>
void append(std::vector<T>& to, const UndoHistory::Pages<T>& from) {
    for (const auto& page : from)
        for (const auto& piece : *page) to.insert(to.end(), piece->begin(), piece->end());
}

}  // namespace

void UndoHistory::put_config(Stored& s, const settings::Json& cfg, const Stored* like) {
    std::vector<CfgItem> items;
    s.cfg_is_object = cfg.is_object();
    if (s.cfg_is_object) {
        for (const auto& [key, value] : cfg.items()) {
            if (!value.is_object()) {
                items.push_back({key, std::nullopt, value});
                continue;
            }
            items.push_back({key, std::nullopt, settings::Json::object()});
            for (const auto& [entry, entry_value] : value.items()) items.push_back({key, entry, entry_value});
        }
    } else {
        items.push_back({std::string(), std::nullopt, cfg});
    }
    s.cfg = paged(items, like ? &like->cfg : nullptr);
}

UndoHistory::Stored UndoHistory::store(const DocumentSnapshot& s, const Stored* like) {
    Stored out;
    put_config(out, s.cfg, like);
    out.fields = s.fields;
    out.rows = paged(s.rows, like ? &like->rows : nullptr);
    out.grids = s.grids;
    out.cells = paged_cells(s.cells, cell_places(s.grids), like ? &like->cells : nullptr);
    out.visual = paged(s.visual, like ? &like->visual : nullptr);
    out.resource_ids = s.resource_ids;
    out.view = s.view;
    return out;
}

UndoHistory::Stored UndoHistory::patched(const Stored& from, const Patch& p) {
    Stored out = from;
    for (const auto& [at, value] : p.fields) out.fields.at(at) = value;
    out.rows = patch_pages(from.rows, p.rows);
    out.cells = patch_paged(from.cells, p.cells, CELL_PIECE, patch_cell);
    out.visual = patch_pages(from.visual, p.visual);
    return out;
}

bool UndoHistory::same_values(const Stored& a, const Stored& b) {
    return a.cfg_is_object == b.cfg_is_object && a.fields == b.fields && same_pages(a.cfg, b.cfg) &&
           same_pages(a.rows, b.rows) && inputs::same_layouts(a.grids, b.grids) && same_pages(a.cells, b.cells) && same_pages(a.visual, b.visual);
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
    out.grids = s.grids;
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

void UndoHistory::push(std::deque<Stored>& to, Stored s) {
    s.bytes = fresh_bytes(s, to.empty() ? nullptr : &to.back());
    bytes_ += s.bytes;
    to.push_back(std::move(s));
    if (&to == &undo_)
        while (undo_.size() > 1 && (undo_.size() > limits_.steps || bytes_ > limits_.bytes)) drop_oldest();
}

void UndoHistory::push_undo(const DocumentSnapshot& s) { push(undo_, store(s, undo_.empty() ? nullptr : &undo_.back())); }
void UndoHistory::push_undo(Stored s) { push(undo_, std::move(s)); }
void UndoHistory::push_redo(const DocumentSnapshot& s) { push(redo_, store(s, redo_.empty() ? nullptr : &redo_.back())); }
void UndoHistory::push_redo(Stored s) { push(redo_, std::move(s)); }

void UndoHistory::drop_oldest() {
    Stored& oldest = undo_.front();
    // The oldest step counts all it holds; what the next one shares with it is the next
    // one's from now on. Only the pages the two do not share are looked into.
    const std::size_t freed = undo_.size() > 1 ? std::min(fresh_bytes(oldest, &undo_[1]), oldest.bytes) : oldest.bytes;
    bytes_ -= freed;
    if (undo_.size() > 1) undo_[1].bytes += oldest.bytes - freed;
    undo_.pop_front();
}

std::optional<UndoHistory::Stored> UndoHistory::take(std::deque<Stored>& from) {
    if (from.empty()) return std::nullopt;
    Stored s = std::move(from.back());
    from.pop_back();
    bytes_ -= s.bytes;
    return s;
}

std::optional<UndoHistory::Stored> UndoHistory::take_undo() { return take(undo_); }
std::optional<UndoHistory::Stored> UndoHistory::take_redo() { return take(redo_); }

std::optional<DocumentSnapshot> UndoHistory::pop_undo() {
    auto s = take(undo_);
    return s ? std::optional<DocumentSnapshot>(restore(*s)) : std::nullopt;
}

std::optional<DocumentSnapshot> UndoHistory::pop_redo() {
    auto s = take(redo_);
    return s ? std::optional<DocumentSnapshot>(restore(*s)) : std::nullopt;
}

}  // namespace project
