#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A map that iterates in order of first insertion; assigning to a known key
// replaces its value in place. Lookups are hashed, so large sets stay linear.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) insert_or_assign(kv.first, kv.second);
    }

    V& insert_or_assign(const K& key, V value) {
        auto [it, fresh] = index_.try_emplace(key, items_.size());
        if (fresh) return items_.emplace_back(key, std::move(value)).second;
        return items_[it->second].second = std::move(value);
    }

    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    void clear() {
        items_.clear();
        index_.clear();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

private:
    std::vector<value_type> items_;
    std::unordered_map<K, std::size_t, Hash> index_;
};

}  // namespace engine
