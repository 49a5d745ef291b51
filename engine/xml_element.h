#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Attribute {
    std::string name;
    std::string value;
    bool operator==(const Attribute&) const = default;
};

// One XML element as the game files hold it: text before the first child and the
// trailing text after the end tag are kept exactly, because the output layout
// depends on them. A comment is an element with `comment` set and only a text.
struct Element {
    std::string tag;
    std::vector<Attribute> attributes;
    std::optional<std::string> text;
    std::optional<std::string> tail;
    std::vector<Element> children;
    std::uint32_t line = 0;  // where the start tag stood in its file; 0 when made by the engine
    bool comment = false;

    bool operator==(const Element&) const = default;

    // First direct child with this tag, or nullptr.
    const Element* find(std::string_view child_tag) const;
    Element* find(std::string_view child_tag);

    // All direct children with this tag, in document order.
    std::vector<const Element*> find_all(std::string_view child_tag) const;
    std::vector<Element*> find_all(std::string_view child_tag);

    // Text of the first child with this tag: "" when that child has no text,
    // nullopt when there is no such child.
    std::optional<std::string_view> field_text(std::string_view child_tag) const;

    // Appends a child without text, trailing text or attributes. The reference is
    // valid until the next change to `children`.
    Element& append(std::string_view child_tag);

    static Element make_comment(std::string text);
};

}  // namespace engine
