/*
 * Finds and adds direct children of an XML element by linear scans in document order. Comments
 * share the children list, so the lookups skip them explicitly. The pointers and views returned
 * refer into the tree and copy nothing, so changing `children` or a text can leave them dangling.
 */
#include "xml_element.h"

namespace engine {

const Element* Element::find(std::string_view child_tag) const {
    for (const Element& c : children)
        if (!c.comment && c.tag == child_tag) return &c;
    return nullptr;
}

Element* Element::find(std::string_view child_tag) {
    // Casting const away is sound because this overload runs on a non-const element, whose
    // children are non-const too.
    return const_cast<Element*>(static_cast<const Element*>(this)->find(child_tag));
}

std::vector<const Element*> Element::find_all(std::string_view child_tag) const {
    std::vector<const Element*> out;
    for (const Element& c : children)
        if (!c.comment && c.tag == child_tag) out.push_back(&c);
    return out;
}

std::vector<Element*> Element::find_all(std::string_view child_tag) {
    std::vector<Element*> out;
    for (Element& c : children)
        if (!c.comment && c.tag == child_tag) out.push_back(&c);
    return out;
}

std::optional<std::string_view> Element::field_text(std::string_view child_tag) const {
    const Element* c = find(child_tag);
    if (!c) return std::nullopt;
    if (!c->text) return std::string_view{};
    return std::string_view{*c->text};
}

Element& Element::append(std::string_view child_tag) {
    // Growing the vector may move the existing siblings, so pointers found earlier must be looked
    // up again.
    Element& c = children.emplace_back();
    c.tag = child_tag;
    return c;
}

Element Element::make_comment(std::string text) {
    Element c;
    c.comment = true;
    c.text = std::move(text);
    return c;
}

}  // namespace engine
