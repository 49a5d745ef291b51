#include "xml_reader.h"
#include "utf8_path.h"
#include "xml_plain_reader.h"

#include "error.h"
#include "regular_file.h"

#include <expat.h>

#include <cstring>
#include <new>

namespace engine {
namespace {

struct ParseState {
    XML_Parser parser = nullptr;
    bool build_tree = true;
    Element root;
    bool have_root = false;
    std::vector<Element*> stack;
    std::string pending;  // character data not yet placed as a text or a trailing text
    std::string error;    // our own reason to stop, when not the parser's
    int depth = 0;
    // Byte offsets of the start tags in document order; turned into line numbers after
    // the parse, which is much cheaper than asking the parser for each element.
    std::vector<std::uint64_t> offsets;
    std::vector<std::string>* root_comments = nullptr;  // texts of the root's own comments, when wanted

    void stop(std::string why) {
        if (error.empty()) error = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }

    // Character data goes to the text of the open element when it has no child yet,
    // otherwise to the trailing text of its last child.
    void flush() {
        if (pending.empty()) return;
        if (!stack.empty()) {
            Element& top = *stack.back();
            std::optional<std::string>& slot = top.children.empty() ? top.text : top.children.back().tail;
            if (slot)
                slot->append(pending);
            else
                slot = pending;
        }
        pending.clear();
    }
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** atts) {
    auto& s = *static_cast<ParseState*>(data);
    if (++s.depth > MAX_XML_DEPTH) {
        s.stop("Elemente mehr als " + std::to_string(MAX_XML_DEPTH) + " Ebenen tief verschachtelt");
        return;
    }
    if (!s.build_tree) {
        // Only the root's tag is wanted: the rest of the document is not read.
        s.root.tag = name;
        s.have_root = true;
        XML_StopParser(s.parser, XML_FALSE);
        return;
    }
    s.flush();
    Element* el;
    if (s.stack.empty()) {
        el = &s.root;
        s.have_root = true;
    } else {
        el = &s.stack.back()->children.emplace_back();
    }
    el->tag = name;
    s.offsets.push_back(static_cast<std::uint64_t>(XML_GetCurrentByteIndex(s.parser)));
    for (const XML_Char** a = atts; a && *a; a += 2) el->attributes.push_back({a[0], a[1]});
    s.stack.push_back(el);
}

void XMLCALL on_end(void* data, const XML_Char*) {
    auto& s = *static_cast<ParseState*>(data);
    --s.depth;
    if (!s.build_tree) return;
    s.flush();
    s.stack.pop_back();
}

void XMLCALL on_text(void* data, const XML_Char* text, int len) {
    auto& s = *static_cast<ParseState*>(data);
    if (s.build_tree && !s.stack.empty()) s.pending.append(text, static_cast<std::size_t>(len));
}

void XMLCALL on_comment(void* data, const XML_Char* text) {
    auto& s = *static_cast<ParseState*>(data);
    if (s.root_comments && s.stack.size() == 1) s.root_comments->emplace_back(text);
}

int XMLCALL on_external_entity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& s = *static_cast<ParseState*>(XML_GetUserData(parser));
    if (s.error.empty()) s.error = "externe Entitäten werden nicht geladen";
    return XML_STATUS_ERROR;
}

void XMLCALL on_skipped_entity(void* data, const XML_Char* name, int is_parameter) {
    auto& s = *static_cast<ParseState*>(data);
    if (!is_parameter) s.stop(std::string("Entität '") + name + "' ist nicht definiert");
}

// Elements are numbered in document order, the order of `offsets`. CR, LF and CR LF
// each end one line, as the parser counts them. A UTF-16 file is counted in code
// units: there a byte 0x0A or 0x0D may be half of any other character.
class LineNumbers {
public:
    LineNumbers(std::string_view bytes, const std::vector<std::uint64_t>& offsets)
        : bytes_(bytes), offsets_(offsets), units_(units_of(bytes)) {
        if (units_ != Units::bytes) return;
        next_lf_ = find('\n');
        next_cr_ = find('\r');
    }

    void assign(Element& el) {
        advance_to(std::min<std::uint64_t>(offsets_[next_++], bytes_.size()));
        el.line = line_;
        for (Element& c : el.children) assign(c);
    }

private:
    enum class Units { bytes, utf16_le, utf16_be };

    // The parser's own guess from the first two bytes: a byte-order mark or a "<".
    static Units units_of(std::string_view b) {
        if (b.size() < 2) return Units::bytes;
        const auto b0 = static_cast<unsigned char>(b[0]);
        const auto b1 = static_cast<unsigned char>(b[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0x3C && b1 == 0x00)) return Units::utf16_le;
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0x00 && b1 == 0x3C)) return Units::utf16_be;
        return Units::bytes;
    }

    void advance_to(std::uint64_t target) {
        if (units_ == Units::bytes) {
            // Jumps from line end to line end: next_lf_ and next_cr_ are the first of
            // each at or after pos_, so each byte is searched once.
            for (;;) {
                if (next_lf_ < pos_) next_lf_ = find('\n');
                if (next_cr_ < pos_) next_cr_ = find('\r');
                const std::uint64_t at = std::min(next_lf_, next_cr_);
                if (at >= target) break;
                ++line_;
                pos_ = at + 1;
                if (at == next_cr_ && pos_ == next_lf_) ++pos_;
            }
            pos_ = std::max(pos_, target);
            return;
        }
        const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
        const int high = units_ == Units::utf16_le ? 1 : 0;
        for (; pos_ + 2 <= target; pos_ += 2) {
            const unsigned c = b[pos_ + high] ? 0u : b[pos_ + 1 - high];
            line_ += (c == '\r') | ((c == '\n') & !after_cr_);
            after_cr_ = c == '\r';
        }
    }

    // Offset of the next `c` from pos_, or the size when there is none.
    std::uint64_t find(char c) const {
        const void* at = std::memchr(bytes_.data() + pos_, c, bytes_.size() - pos_);
        return at ? static_cast<std::uint64_t>(static_cast<const char*>(at) - bytes_.data()) : bytes_.size();
    }

    std::string_view bytes_;
    const std::vector<std::uint64_t>& offsets_;
    Units units_;
    std::size_t next_ = 0;
    std::uint64_t pos_ = 0;
    std::uint64_t next_lf_ = 0;
    std::uint64_t next_cr_ = 0;
    std::uint32_t line_ = 1;
    bool after_cr_ = false;
};

std::string base_name(std::string_view name) {
    return utf8_of(path_from_utf8(name).filename());
}

// `complete` tells whether `bytes` is the whole document; a prefix is parsed only
// as far as it goes.
void run_parser(ParseState& s, std::string_view bytes, std::string_view name, bool complete = true) {
    XML_Parser p = XML_ParserCreate(nullptr);
    if (!p) throw Error(std::string(name) + ": kein Speicher für den XML-Leser");
    s.parser = p;
    XML_SetUserData(p, &s);
    XML_SetElementHandler(p, on_start, on_end);
    XML_SetCharacterDataHandler(p, on_text);
    if (s.root_comments) XML_SetCommentHandler(p, on_comment);
    XML_SetExternalEntityRefHandler(p, on_external_entity);
    XML_SetSkippedEntityHandler(p, on_skipped_entity);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);

    // The whole document in one call when expat's int length allows: expat then reads
    // it where it lies, where slices would each be copied into its own buffer.
    constexpr std::size_t MAX_CALL = std::size_t{1} << 30;
    const std::size_t slice = std::max<std::size_t>(std::min(bytes.size(), MAX_CALL), 1);
    XML_Status status = XML_STATUS_OK;
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(slice, bytes.size() - pos);
        const bool last = complete && pos + n == bytes.size();
        status = XML_Parse(p, bytes.data() + pos, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        pos += n;
    } while (status == XML_STATUS_OK && pos < bytes.size());

    const bool stopped_at_root = !s.build_tree && s.have_root && s.error.empty();
    if (status != XML_STATUS_OK && !stopped_at_root) {
        std::string why = s.error.empty() ? XML_ErrorString(XML_GetErrorCode(p)) : s.error;
        const auto line = XML_GetCurrentLineNumber(p);
        const auto column = XML_GetCurrentColumnNumber(p) + 1;
        XML_ParserFree(p);
        throw Error(base_name(name) + ", Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) +
                    ": ungültiges XML: " + why);
    }
    XML_ParserFree(p);
}

}  // namespace

std::string read_file_bytes(const std::filesystem::path& path) {
    return read_regular_file(path, utf8_of(path.filename()));
}

Element parse_xml(std::string_view bytes, std::string_view name, std::vector<std::string>* root_comments) {
    std::vector<std::uint64_t> offsets;
    if (std::optional<Element> plain = read_plain_xml(bytes, offsets, root_comments)) {
        LineNumbers(bytes, offsets).assign(*plain);
        return std::move(*plain);
    }
    return parse_xml_with_expat(bytes, name, root_comments);
}

Element parse_xml_with_expat(std::string_view bytes, std::string_view name, std::vector<std::string>* root_comments) {
    ParseState s;
    s.root_comments = root_comments;
    run_parser(s, bytes, name);
    LineNumbers(bytes, s.offsets).assign(s.root);
    return std::move(s.root);
}

Element parse_xml_file(const std::filesystem::path& path, std::vector<std::string>* root_comments) {
    const std::string name = utf8_of(path.filename());
    try {
        const std::string bytes = read_file_bytes(path);
        return parse_xml(bytes, name, root_comments);
    } catch (const std::bad_alloc&) {
        throw out_of_memory_reading(name);
    }
}

std::string read_root_tag(const std::filesystem::path& path) {
    const std::string name = utf8_of(path.filename());
    RegularFile in(path, name);
    // The root's start tag stands near the top: read only as far as needed. An error
    // within a prefix is an error of the whole document too.
    std::string bytes;
    for (std::size_t chunk = 4096;; chunk *= 2) {
        const std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        std::size_t got = 0;
        while (got < chunk) {
            const std::size_t n = in.read(bytes.data() + had + got, chunk - got);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(had + got);
        const bool at_end = got < chunk;
        ParseState s;
        s.build_tree = false;
        run_parser(s, bytes, name, at_end);
        if (s.have_root) return s.root.tag;
        if (at_end) throw Error(name + ": ungültiges XML: kein Wurzelelement");
    }
}

}  // namespace engine
