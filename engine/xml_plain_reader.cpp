#include "xml_plain_reader.h"

#include "xml_chars.h"
#include "xml_reader.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

enum : std::uint8_t {
    SPACE = 1,       // blank, TAB, LF, CR
    NAME_START = 2,  // an ASCII letter, "_" or ":"
    NAME = 4,        // what follows in a name: those, digits, "-" and "."
    TEXT = 8,        // stands in character data as it is
    VALUE = 16,      // stands in an attribute value as it is
};

constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        std::uint8_t k = 0;
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        const bool printable = b >= 0x20 && b < 0x80;
        if (b == ' ' || b == '\t' || b == '\n' || b == '\r') k |= SPACE;
        if (letter || b == '_' || b == ':') k |= NAME_START | NAME;
        if ((b >= '0' && b <= '9') || b == '-' || b == '.') k |= NAME;
        // "]" is looked at for "]]>", CR for its line end, non-ASCII bytes for their UTF-8.
        if ((printable && b != '<' && b != '&' && b != ']') || b == '\t' || b == '\n') k |= TEXT;
        // TAB, LF and CR become blanks in a value; either quote may end it.
        if (printable && b != '<' && b != '&' && b != '"' && b != '\'') k |= VALUE;
        classes[static_cast<std::size_t>(b)] = k;
    }
    return classes;
}

constexpr std::array<std::uint8_t, 256> CLASSES = make_classes();

// More attributes on one element than any game file has.
constexpr std::size_t MAX_ATTRIBUTES = 32;

bool is(char c, std::uint8_t kind) { return (CLASSES[static_cast<unsigned char>(c)] & kind) != 0; }

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_xml_char(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Every step returns false where the document leaves the plain form or is not
// well-formed; nothing is worded here, as expat reads such a document again.
class PlainReader {
public:
    PlainReader(std::string_view bytes, std::vector<std::uint64_t>& offsets, bool want_comments)
        : all_(bytes), p_(bytes.data()), end_(bytes.data() + bytes.size()), offsets_(offsets),
          want_comments_(want_comments) {}

    bool read() {
        if (left() >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        if (left() >= 6 && std::memcmp(p_, "<?xml", 5) == 0 && is(p_[5], SPACE) && !declaration()) return false;
        if (!misc() || p_ == end_ || *p_ != '<' || !content()) return false;
        return misc() && p_ == end_;
    }

    Element root;
    std::vector<std::string> comments;

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    bool at(std::string_view s) const { return left() >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0; }

    bool skip_space() {
        const char* from = p_;
        while (p_ != end_ && is(*p_, SPACE)) ++p_;
        return p_ != from;
    }

    bool expect(std::string_view s) {
        if (!at(s)) return false;
        p_ += s.size();
        return true;
    }

    std::string_view name() {
        const char* from = p_;
        if (p_ == end_ || !is(*p_, NAME_START)) return {};
        ++p_;
        while (p_ != end_ && is(*p_, NAME)) ++p_;
        return {from, static_cast<std::size_t>(p_ - from)};
    }

    // S? "=" S? and an opening quote, which it returns; 0 when they are not there.
    char equals_and_quote() {
        skip_space();
        if (!expect("=")) return 0;
        skip_space();
        if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return 0;
        return *p_++;
    }

    // The pseudo-attribute's value up to its closing quote, for the declaration.
    std::string_view declared_value() {
        const char quote = equals_and_quote();
        if (!quote) return {};
        const char* from = p_;
        while (p_ != end_ && *p_ != quote && is(*p_, NAME)) ++p_;
        if (p_ == end_ || *p_ != quote) return {};
        return {from, static_cast<std::size_t>(p_++ - from)};
    }

    // <?xml version="1.0" [encoding="UTF-8"] [standalone="yes"|"no"] ?>, nothing else.
    bool declaration() {
        p_ += 5;
        skip_space();
        if (!expect("version") || declared_value() != "1.0") return false;
        bool spaced = skip_space();
        if (spaced && at("encoding")) {
            p_ += 8;
            const std::string_view enc = declared_value();
            if (enc.size() != 5) return false;
            static constexpr char UTF8[] = "utf-8";
            for (std::size_t i = 0; i < 5; ++i)
                if ((enc[i] | (enc[i] >= 'A' && enc[i] <= 'Z' ? 0x20 : 0)) != UTF8[i]) return false;
            spaced = skip_space();
        }
        if (spaced && at("standalone")) {
            p_ += 10;
            const std::string_view value = declared_value();
            if (value != "yes" && value != "no") return false;
            skip_space();
        }
        return expect("?>");
    }

    // Blanks and comments before and after the root element.
    bool misc() {
        for (;;) {
            skip_space();
            if (!at("<!--")) return true;
            if (!comment()) return false;
        }
    }

    // CR LF and a lone CR end a line as LF does; `as` is what stands for it in `out`.
    void line_end(std::string& out, char as) {
        out += as;
        ++p_;
        if (p_ != end_ && *p_ == '\n') ++p_;
    }

    // A character that is not ASCII, checked and copied to `out`.
    bool other_char(std::string& out) {
        std::size_t i = static_cast<std::size_t>(p_ - all_.data());
        const std::size_t from = i;
        const auto cp = next_code_point(all_, i);
        if (!cp || !is_xml_char(*cp)) return false;
        out.append(p_, i - from);
        p_ = all_.data() + i;
        return true;
    }

    // A text between delimiters, as expat gives it: line ends made LF, characters checked.
    bool raw_text(const char* stop, std::string& out) {
        while (p_ != stop) {
            const char c = *p_;
            if (c == '\r') {
                line_end(out, '\n');
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                if (!other_char(out) || p_ > stop) return false;
            } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                return false;
            } else {
                out += c;
                ++p_;
            }
        }
        return true;
    }

    // "&...;" at p_, resolved into `out`.
    bool reference(std::string& out) {
        ++p_;
        if (p_ != end_ && *p_ == '#') {
            ++p_;
            const bool hex = p_ != end_ && *p_ == 'x';
            if (hex) ++p_;
            char32_t cp = 0;
            const char* digits = p_;
            for (; p_ != end_ && *p_ != ';'; ++p_) {
                const char d = *p_;
                unsigned v;
                if (d >= '0' && d <= '9') v = static_cast<unsigned>(d - '0');
                else if (hex && d >= 'a' && d <= 'f') v = static_cast<unsigned>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F') v = static_cast<unsigned>(d - 'A' + 10);
                else return false;
                cp = cp * (hex ? 16 : 10) + v;
                if (cp > 0x10FFFF) return false;
            }
            if (p_ == end_ || p_ == digits || !is_xml_char(cp)) return false;
            ++p_;
            append_utf8(out, cp);
            return true;
        }
        const std::string_view entity = name();
        if (!expect(";")) return false;
        if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "amp") out += '&';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else return false;
        return true;
    }

    // Where `delimiter` next stands from p_ on, or nullptr.
    const char* next(std::string_view delimiter) const {
        const std::size_t at = all_.find(delimiter, static_cast<std::size_t>(p_ - all_.data()));
        return at == std::string_view::npos ? nullptr : all_.data() + at;
    }

    // "--" may stand only in "-->", which ends the comment.
    bool comment() {
        p_ += 4;
        const char* stop = next("--");
        if (!stop || stop + 2 == end_ || stop[2] != '>') return false;
        std::string text;
        if (!raw_text(stop, text)) return false;
        p_ = stop + 3;
        if (want_comments_ && stack_.size() == 1) comments.push_back(std::move(text));
        return true;
    }

    bool cdata() {
        p_ += 9;
        const char* stop = next("]]>");
        if (!stop || !raw_text(stop, pending_)) return false;
        p_ = stop + 3;
        return true;
    }

    // Character data up to the next markup, into pending_.
    bool text() {
        while (p_ != end_ && *p_ != '<') {
            const char* from = p_;
            while (p_ != end_ && is(*p_, TEXT)) ++p_;
            pending_.append(from, static_cast<std::size_t>(p_ - from));
            if (p_ == end_) break;
            const char c = *p_;
            if (c == '<') break;
            if (c == '&') {
                if (!reference(pending_)) return false;
            } else if (c == ']') {
                if (left() >= 3 && p_[1] == ']' && p_[2] == '>') return false;
                pending_ += ']';
                ++p_;
            } else if (c == '\r') {
                line_end(pending_, '\n');
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                if (!other_char(pending_)) return false;
            } else {
                return false;  // a control character
            }
        }
        return true;
    }

    // The attribute value after its opening quote, up to and past the closing one.
    bool value(char quote, std::string& out) {
        for (;;) {
            const char* from = p_;
            while (p_ != end_ && is(*p_, VALUE)) ++p_;
            out.append(from, static_cast<std::size_t>(p_ - from));
            if (p_ == end_) return false;
            const char c = *p_;
            if (c == quote) {
                ++p_;
                return true;
            }
            if (c == '"' || c == '\'') {
                out += c;
                ++p_;
            } else if (c == '&') {
                if (!reference(out)) return false;
            } else if (c == '\t' || c == '\n') {
                out += ' ';
                ++p_;
            } else if (c == '\r') {
                line_end(out, ' ');
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                if (!other_char(out)) return false;
            } else {
                return false;  // "<" or a control character
            }
        }
    }

    // Character data goes to the open element's text while it has no child, and to
    // its last child's trailing text after that.
    void flush() {
        if (pending_.empty()) return;
        Element& top = *stack_.back();
        std::optional<std::string>& slot = top.children.empty() ? top.text : top.children.back().tail;
        if (slot)
            slot->append(pending_);
        else
            slot.emplace(pending_);
        pending_.clear();
    }

    bool start_tag() {
        const auto offset = static_cast<std::uint64_t>(p_ - all_.data());
        ++p_;
        const std::string_view tag = name();
        if (tag.empty() || stack_.size() + 1 > static_cast<std::size_t>(MAX_XML_DEPTH)) return false;
        Element* el;
        if (stack_.empty()) {
            el = &root;
        } else {
            flush();
            // Records of one kind follow each other: room for as many children as
            // the sibling before had saves growing the list step by step.
            std::vector<Element>& siblings = stack_.back()->children;
            const std::size_t like = siblings.empty() ? 0 : siblings.back().children.size();
            el = &siblings.emplace_back();
            if (like) el->children.reserve(like);
        }
        el->tag.assign(tag);
        offsets_.push_back(offset);
        for (;;) {
            const bool spaced = skip_space();
            if (p_ == end_) return false;
            if (*p_ == '>') {
                ++p_;
                stack_.push_back(el);
                return true;
            }
            if (*p_ == '/') {
                ++p_;
                return expect(">");
            }
            const std::string_view attribute = name();
            // Each name is compared with those before it: many are left to expat,
            // which hashes them.
            if (!spaced || attribute.empty() || el->attributes.size() == MAX_ATTRIBUTES) return false;
            for (const Attribute& a : el->attributes)
                if (a.name == attribute) return false;
            const char quote = equals_and_quote();
            if (!quote) return false;
            Attribute& a = el->attributes.emplace_back();
            a.name.assign(attribute);
            if (!value(quote, a.value)) return false;
        }
    }

    bool end_tag() {
        p_ += 2;
        const std::string_view tag = name();
        skip_space();
        if (!expect(">") || tag != stack_.back()->tag) return false;
        flush();
        stack_.pop_back();
        return true;
    }

    // The root element and everything in it.
    bool content() {
        if (!start_tag()) return false;
        while (!stack_.empty()) {
            if (!text()) return false;
            if (p_ == end_) return false;
            if (left() >= 2 && p_[1] == '/') {
                if (!end_tag()) return false;
            } else if (at("<!--")) {
                if (!comment()) return false;
            } else if (at("<![CDATA[")) {
                if (!cdata()) return false;
            } else if (!start_tag()) {
                return false;
            }
        }
        return true;
    }

    std::string_view all_;
    const char* p_;
    const char* end_;
    std::vector<std::uint64_t>& offsets_;
    bool want_comments_;
    std::vector<Element*> stack_;
    std::string pending_;
};

}  // namespace

std::optional<Element> read_plain_xml(std::string_view bytes, std::vector<std::uint64_t>& start_offsets,
                                      std::vector<std::string>* root_comments) {
    start_offsets.clear();
    PlainReader reader(bytes, start_offsets, root_comments != nullptr);
    if (!reader.read()) {
        start_offsets.clear();
        return std::nullopt;
    }
    if (root_comments)
        for (std::string& c : reader.comments) root_comments->push_back(std::move(c));
    return std::move(reader.root);
}

}  // namespace engine
