#include "mod_writer.h"

#include "atomic_file.h"
#include "fields.h"
#include "xml_chars.h"
#include "xml_reader.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::string_view XMLNS_PREFIX = "xmlns:";

bool is_blank(const std::optional<std::string>& s) {
    if (!s) return true;
    return std::all_of(s->begin(), s->end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::string indentation(int level) {
    std::string s = "\n";
    s.append(static_cast<std::size_t>(level), '\t');
    return s;
}

void indent_children(Element& el, int level) {
    const std::string inner = indentation(level + 1);
    if (is_blank(el.text)) el.text = inner;
    for (Element& child : el.children) {
        if (!child.children.empty()) indent_children(child, level + 1);
        if (is_blank(child.tail)) child.tail = inner;
    }
    Element& last = el.children.back();
    if (is_blank(last.tail)) last.tail = indentation(level);
}

// The bytes a text writes otherwise than as they stand.
constexpr std::array<bool, 256> TEXT_ESCAPED = [] {
    std::array<bool, 256> out{};
    for (const unsigned char c : {'&', '<', '>', '\n', '\r'}) out[c] = true;
    return out;
}();

// Writes straight into the file's bytes: LF becomes CR LF, and a tab that stands
// right before "<OrbType>" gets a line break of its own, which makes the blank line
// between types.
class Emitter {
public:
    explicit Emitter(std::string& out) : out_(out) {}

    void raw(std::string_view s) { out_.append(s); }

    // Comment texts are written unescaped.
    void verbatim(std::string_view s) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '\n') {
                out_ += "\r\n";
            } else if (c == '\t' && s.substr(i + 1, OPEN_TYPE.size()) == OPEN_TYPE) {
                out_ += "\r\n\t";
            } else {
                out_ += c;
            }
        }
    }

    // A carriage return in a text is written as a reference: a reader turns a raw one
    // into a line feed, so the text would not read back as it was.
    void text(std::string_view s) {
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            // One look per byte: most bytes of a mod are digits, letters and tabs.
            if (!TEXT_ESCAPED[static_cast<unsigned char>(c)]) continue;
            const char* rep = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '\r' ? "&#13;" : "\r\n";
            out_.append(s.data() + run, i - run);
            out_ += rep;
            run = i + 1;
        }
        out_.append(s.data() + run, s.size() - run);
    }

    void attribute(std::string_view s) {
        for (char c : s) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '"': out_ += "&quot;"; break;
            case '\r': out_ += "&#13;"; break;
            case '\n': out_ += "&#10;"; break;
            case '\t': out_ += "&#09;"; break;
            default: out_ += c;
            }
        }
    }

    // Called as "<OrbType>" is about to be written.
    void before_type_start() {
        if (!out_.empty() && out_.back() == '\t') out_.insert(out_.size() - 1, "\r\n");
    }

    static constexpr std::string_view OPEN_TYPE = "<OrbType>";

private:
    std::string& out_;
};

bool plain_tag(std::string_view tag) {
    return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void serialize(const Element& el, Emitter& out) {
    if (el.comment) {
        out.raw("<!--");
        out.verbatim(el.text.value_or(""));
        out.raw("-->");
    } else {
        const bool content = (el.text && !el.text->empty()) || !el.children.empty();
        // An empty element without attributes is written as a start and an end tag.
        const bool expanded = !content && el.attributes.empty() && plain_tag(el.tag);
        if ((content || expanded) && el.attributes.empty() && el.tag == fields::ORB_TYPE) out.before_type_start();
        out.raw("<");
        out.raw(el.tag);
        for (const Attribute& a : el.attributes) {
            out.raw(" ");
            out.raw(a.name);
            out.raw("=\"");
            out.attribute(a.value);
            out.raw("\"");
        }
        if (content || expanded) {
            out.raw(">");
            if (el.text) out.text(*el.text);
            for (const Element& c : el.children) serialize(c, out);
            out.raw("</");
            out.raw(el.tag);
            out.raw(">");
        } else {
            out.raw(" />");
        }
    }
    if (el.tail) out.text(*el.tail);
}

std::size_t size_hint(const Element& el) {
    std::size_t n = 2 * el.tag.size() + 8 + (el.text ? el.text->size() : 0) + (el.tail ? el.tail->size() + 2 : 0);
    for (const Attribute& a : el.attributes) n += a.name.size() + a.value.size() + 4;
    for (const Element& c : el.children) n += size_hint(c);
    return n;
}

// Prefixes that names in the subtree use where no declaration within the subtree
// binds them. `declared` holds the prefixes declared on the way down.
void collect_unbound_prefixes(const Element& el, std::vector<std::string_view>& declared,
                              std::vector<std::string_view>& unbound) {
    const std::size_t scope = declared.size();
    for (const Attribute& a : el.attributes)
        if (a.name.starts_with(XMLNS_PREFIX)) declared.push_back(std::string_view(a.name).substr(XMLNS_PREFIX.size()));
    const auto use = [&](std::string_view name) {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view prefix = name.substr(0, colon);
        // Bound by XML itself; "xmlns" also marks the declarations.
        if (prefix == "xml" || prefix == "xmlns") return;
        if (std::find(declared.begin(), declared.end(), prefix) != declared.end()) return;
        if (std::find(unbound.begin(), unbound.end(), prefix) == unbound.end()) unbound.push_back(prefix);
    };
    use(el.tag);
    for (const Attribute& a : el.attributes) use(a.name);
    for (const Element& c : el.children)
        if (!c.comment) collect_unbound_prefixes(c, declared, unbound);
    declared.resize(scope);
}

// In its file, a type used the prefixes its root declared; under the mod root they
// would be unbound, and a namespace-aware reader (the game's) refuses the file. So
// the type takes those declarations onto its own start tag, ahead of its attributes.
// What the mod root declares alike is not repeated.
void carry_namespaces(Element& type, const std::vector<Attribute>* file_root, const std::vector<Attribute>& mod_root) {
    if (!file_root) return;
    const auto on_mod_root = [&](const Attribute& a) {
        return std::find(mod_root.begin(), mod_root.end(), a) != mod_root.end();
    };
    if (std::all_of(file_root->begin(), file_root->end(), on_mod_root)) return;
    std::vector<std::string_view> declared;
    std::vector<std::string_view> unbound;
    collect_unbound_prefixes(type, declared, unbound);
    std::vector<Attribute> carried;
    for (const Attribute& a : *file_root) {
        const std::string_view prefix = std::string_view(a.name).substr(XMLNS_PREFIX.size());
        if (!on_mod_root(a) && std::find(unbound.begin(), unbound.end(), prefix) != unbound.end()) carried.push_back(a);
    }
    type.attributes.insert(type.attributes.begin(), carried.begin(), carried.end());
}

}  // namespace

Element assemble_mod_document(const std::filesystem::path& folder, SourceSet&& set, OrderedMap<Id, Element>&& moons,
                              const std::vector<std::pair<Id, Id>>& moon_origins) {
    Element root;
    root.tag = read_root_tag(folder / fields::BASE_FILE);
    root.attributes = {{"xmlns:xsi", std::string(XSI_NAMESPACE)}, {"xmlns:xsd", std::string(XSD_NAMESPACE)}};
    // A prefixed root tag needs its declaration, which only the base file's root holds.
    if (const auto colon = root.tag.find(':'); colon != std::string::npos) {
        const std::string declaration = std::string(XMLNS_PREFIX) + root.tag.substr(0, colon);
        const auto on_root = [&](const Attribute& a) { return a.name == declaration; };
        if (const auto* base = set.root_namespaces.find(std::string(fields::BASE_FILE)); base && !std::any_of(root.attributes.begin(), root.attributes.end(), on_root)) {
            const auto it = std::find_if(base->begin(), base->end(), on_root);
            if (it != base->end()) root.attributes.push_back(*it);
        }
    }
    // A duplicate is a copy of its planet, so it needs what its planet's file declared.
    for (const auto& [planet, dup] : moon_origins)
        if (Element* el = moons.find(dup))
            carry_namespaces(*el, set.root_namespaces.find(*set.source_map.find(planet)), root.attributes);

    std::vector<std::pair<Id, Element*>> types;
    types.reserve(set.current.size());
    for (auto& [id, el] : set.current) types.emplace_back(id, &el);
    std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    root.children.reserve(types.size() + moons.size() + 8);
    const std::string* previous = nullptr;
    for (auto& [id, el] : types) {
        const std::string* file = set.source_map.find(id);
        if (!previous || *file != *previous) root.children.push_back(Element::make_comment(source_comment(*file)));
        previous = file;
        carry_namespaces(*el, set.root_namespaces.find(*file), root.attributes);
        root.children.push_back(std::move(*el));
    }

    if (!moons.empty()) {
        root.children.push_back(Element::make_comment(std::string(MOON_SECTION_COMMENT)));
        std::vector<std::pair<Id, Element*>> dups;
        for (auto& [id, el] : moons) dups.emplace_back(id, &el);
        std::sort(dups.begin(), dups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [id, el] : dups) root.children.push_back(std::move(*el));
    }
    return root;
}

void indent_document(Element& root) {
    if (!root.children.empty()) indent_children(root, 0);
}

std::string serialize_mod(Element& root) {
    indent_document(root);
    std::string out;
    out.reserve(size_hint(root) + 64);
    out += "<?xml version=\"1.0\"?>\r\n";
    Emitter emit(out);
    serialize(root, emit);
    out += "\r\n";
    return out;
}

void write_mod_file(Element& root, const std::filesystem::path& path) {
    write_file_atomically(path, serialize_mod(root));
}

}  // namespace engine
