/*
 * Tells whether applying an override moved a value. keep_touched copies the children the override
 * may change, the override runs, and touched_differ compares each copy with the child now at the
 * same index. Indices stay comparable only while the override does not insert, remove or reorder
 * existing children.
 */
#include "value_change.h"

#include "text_forms.h"

#include <unordered_set>

namespace engine {
namespace {

// A missing text equals an empty one. Empty against "0" differs, since the empty text reads as no
// decimal.
bool texts_differ(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.value_or("") == b.value_or("")) return false;
    const auto x = read_decimal(a.value_or(""));
    const auto y = read_decimal(b.value_or(""));
    return !x || !y || *x != *y;
}

}  // namespace

bool values_differ(const Element& a, const Element& b) {
    // Attributes and children are compared in order, so a mere reordering counts as a difference.
    if (a.tag != b.tag || a.comment != b.comment || a.attributes != b.attributes || texts_differ(a.text, b.text) ||
        a.children.size() != b.children.size())
        return true;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (values_differ(a.children[i], b.children[i])) return true;
    return false;
}

TouchedChildren keep_touched(const Element& el, std::span<const std::string_view> tags) {
    TouchedChildren out;
    out.count = el.children.size();
    // A visual override may name thousands of tags: looked up, not searched.
    const std::unordered_set<std::string_view> wanted(tags.begin(), tags.end());
    for (std::size_t i = 0; i < el.children.size(); ++i) {
        const Element& child = el.children[i];
        if (!child.comment && wanted.count(child.tag)) out.kept.emplace_back(i, child);
    }
    return out;
}

bool touched_differ(const TouchedChildren& before, const Element& after) {
    // Must come before the loop: with the count unchanged, each kept index is valid in `after`.
    if (after.children.size() != before.count) return true;
    for (const auto& [i, child] : before.kept)
        if (values_differ(child, after.children[i])) return true;
    return false;
}

}  // namespace engine
