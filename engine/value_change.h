#pragma once

#include "xml_element.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Which override families changed a value of the types they act on. A family whose
// entries only repeat what the types already hold changes nothing.
struct ChangedFamilies {
    bool orbit = false;
    bool child = false;
    bool visual = false;
    bool resource = false;
    bool operator==(const ChangedFamilies&) const = default;
};

// True when `a` and `b` differ in their elements, attributes or texts. Two texts that
// read as the same decimal ("1" and "1.0") count as equal: the game sees one value.
// Layout (trailing text, source lines) is not compared.
bool values_differ(const Element& a, const Element& b);

// The children of a type that an override may change, kept to compare afterwards.
// An override changes only children with its tags and appends missing ones at the
// end, so these and the number of children tell whether it moved a value; copying
// the whole type would cost more than the override itself.
struct TouchedChildren {
    std::size_t count = 0;
    std::vector<std::pair<std::size_t, Element>> kept;  // index, copy
};
TouchedChildren keep_touched(const Element& el, std::span<const std::string_view> tags);
bool touched_differ(const TouchedChildren& before, const Element& after);

// Runs `apply`, which changes only children of `el` with the given tags, and sets
// `changed` when that moved a value. Once `changed` is set nothing is kept any more.
template <class Apply>
void apply_noting_change(Element& el, std::span<const std::string_view> tags, bool& changed, Apply&& apply) {
    if (changed) {
        apply(el);
        return;
    }
    const TouchedChildren before = keep_touched(el, tags);
    apply(el);
    changed = touched_differ(before, el);
}

}  // namespace engine
