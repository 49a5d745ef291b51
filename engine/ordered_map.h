#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// A map that iterates in order of first insertion; assigning to a known key
// replaces its value in place. Lookups are hashed, so large sets stay linear.
//
// The index is one array of positions (open addressing), made only once a map
// outgrows a few entries: the document holds tens of thousands of small maps (a grid
// parent's children), and a node per entry was most of what making them cost.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) insert_or_assign(kv.first, kv.second);
    }

    V& insert_or_assign(const K& key, V value) {
        if (const std::size_t at = position(key); at != NONE) return items_[at].second = std::move(value);
        items_.emplace_back(key, std::move(value));
        index_last();
        return items_.back().second;
    }

    V* find(const K& key) {
        const std::size_t at = position(key);
        return at == NONE ? nullptr : &items_[at].second;
    }
    const V* find(const K& key) const {
        const std::size_t at = position(key);
        return at == NONE ? nullptr : &items_[at].second;
    }
    bool contains(const K& key) const { return position(key) != NONE; }

    void clear() {
        items_.clear();
        slots_.clear();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(std::size_t n) {
        items_.reserve(n);
        if (n > LINEAR && slots_.size() < 2 * n) rehash(std::max(n, items_.size()));
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    // Up to this many entries a search reads the entries themselves.
    static constexpr std::size_t LINEAR = 8;

    // Spreads the hash over the slot bits: std::hash of an integer is the integer.
    std::size_t slot_of(const K& key) const {
        const std::uint64_t h = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
    }

    std::size_t position(const K& key) const {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < items_.size(); ++i)
                if (items_[i].first == key) return i;
            return NONE;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = slot_of(key);; s = (s + 1) & mask) {
            const std::uint32_t at = slots_[s];
            if (at == 0) return NONE;
            if (items_[at - 1].first == key) return at - 1;
        }
    }

    // At most half the slots are taken, so a search ends soon at an empty one.
    void index_last() {
        if (slots_.empty() && items_.size() <= LINEAR) return;
        if (2 * items_.size() > slots_.size())
            rehash(items_.size());
        else
            place(items_.size() - 1);
    }

    void rehash(std::size_t n) {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(2 * n, 32)), 0);
        for (std::size_t i = 0; i < items_.size(); ++i) place(i);
    }

    void place(std::size_t i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = slot_of(items_[i].first);
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }

    std::vector<value_type> items_;
    std::vector<std::uint32_t> slots_;  // an entry's position + 1; 0 for a free slot
};

}  // namespace engine
