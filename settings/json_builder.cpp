#include "settings/json_builder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace settings {
namespace {

using Members = Json::object_t::Container;

// Objects up to this size are searched member by member, as fast as a hash for so few.
constexpr std::size_t SCAN_LIMIT = 8;

}  // namespace

// The places of an object's members, found by name: an open-addressing table of
// places, four bytes a slot. It holds no copy of the names but compares with the
// names in the object itself, whose storage stays where it is while the object
// grows (only its entries move).
class JsonBuilder::KeyIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit KeyIndex(const Members& members) : members_(members) { rebuild(); }

    // The place of the member named `name`, or npos.
    std::size_t find(std::string_view name) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hash(name) & mask;; s = (s + 1) & mask) {
            const std::uint32_t taken = slots_[s];
            if (taken == 0) return npos;
            if (members_[taken - 1].first == name) return taken - 1;
        }
    }

    // Records the member just appended.
    void add_last() {
        if (members_.size() * 2 > slots_.size()) rebuild();
        else put(members_.size() - 1);
    }

private:
    static std::size_t hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

    // At most half of the slots are taken.
    void rebuild() {
        if (members_.size() >= UINT32_MAX / 4) throw std::length_error("JSON object too large");
        slots_.assign(std::bit_ceil(std::max<std::size_t>(16, members_.size() * 4)), 0);
        for (std::size_t i = 0; i < members_.size(); ++i) put(i);
    }

    // Slot values are places + 1; 0 marks a free slot.
    void put(std::size_t i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hash(members_[i].first) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }

    const Members& members_;
    std::vector<std::uint32_t> slots_;
};

JsonBuilder::JsonBuilder(Json& root) : root_(root) {}

JsonBuilder::~JsonBuilder() = default;

Json& JsonBuilder::place() {
    if (open_.empty()) return root_;
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
        auto& entries = parent.get_ref<Json::array_t&>();
        entries.emplace_back();
        return entries.back();
    }
    return *member_;
}

bool JsonBuilder::null() {
    place() = nullptr;
    return true;
}

bool JsonBuilder::boolean(bool value) {
    place() = value;
    return true;
}

bool JsonBuilder::number_integer(std::int64_t value) {
    place() = value;
    return true;
}

bool JsonBuilder::number_unsigned(std::uint64_t value) {
    place() = value;
    return true;
}

bool JsonBuilder::number_float(double value, const std::string&) {
    place() = value;
    return true;
}

bool JsonBuilder::string(std::string& value) {
    place() = std::move(value);
    return true;
}

bool JsonBuilder::binary(Json::binary_t& value) {
    place() = Json::binary(std::move(value));
    return true;
}

bool JsonBuilder::start_object(std::size_t) {
    Json& value = place();
    value = Json::object();
    open_.push_back({&value, nullptr});
    return true;
}

bool JsonBuilder::key(std::string& name) {
    Open& object = open_.back();
    Members& members = object.value->get_ref<Json::object_t&>();
    std::size_t at = KeyIndex::npos;
    if (object.keys) {
        at = object.keys->find(name);
    } else {
        for (std::size_t i = 0; i < members.size() && at == KeyIndex::npos; ++i)
            if (members[i].first == name) at = i;
    }
    repeated_ = at != KeyIndex::npos;
    if (repeated_) {
        // The later value replaces the earlier one in its place.
        member_ = &members[at].second;
        return true;
    }
    members.emplace_back(std::move(name), nullptr);
    if (object.keys) object.keys->add_last();
    else if (members.size() > SCAN_LIMIT) object.keys = std::make_unique<KeyIndex>(members);
    member_ = &members.back().second;
    return true;
}

bool JsonBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool JsonBuilder::start_array(std::size_t) {
    Json& value = place();
    value = Json::array();
    open_.push_back({&value, nullptr});
    return true;
}

bool JsonBuilder::end_array() {
    open_.pop_back();
    return true;
}

void release_json(Json& value) noexcept {
    if (value.is_array()) {
        auto& entries = value.get_ref<Json::array_t&>();
        while (!entries.empty()) {
            release_json(entries.back());
            entries.pop_back();
        }
    } else if (value.is_object()) {
        Members& members = value.get_ref<Json::object_t&>();
        while (!members.empty()) {
            release_json(members.back().second);
            members.pop_back();
        }
    }
    // An empty array or object is released without taking memory.
    value = nullptr;
}

}  // namespace settings
