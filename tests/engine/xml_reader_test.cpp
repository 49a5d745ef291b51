#include "engine/error.h"
#include "engine/xml_plain_reader.h"
#include "engine/xml_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

using engine::Element;
using engine::parse_xml;

namespace {

// A document that parses gives "<no error>", which contains none of the expected fragments, so a
// missing error fails the check. Exceptions of other types pass through and fail the test.
std::string error_of(std::string_view bytes, std::string_view name = "OrbTypes_X.xml") {
    try {
        parse_xml(bytes, name);
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "<no error>";
}

struct Encoding { const char* name; bool utf16; bool little; const char* bom; };

// `text`, of characters below U+10000, in one of the encodings the reader recognises.
std::string encode(std::u16string_view text, const Encoding& e) {
    std::string out = e.bom;
    for (const char16_t u : text) {
        if (e.utf16) {
            // Each unit is split into its two bytes here, so the result does not depend on the
            // byte order of the machine running the test.
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            out += e.little ? lo : hi;
            out += e.little ? hi : lo;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // The shift binds tighter than the bitwise or. For U+010A, 0x10A >> 6 is 4, giving
            // 0xC4, and the low six bits give 0x8A.
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace

TEST(xml_reader, keeps_text_and_trailing_text_exactly) {
    // Text before the first child belongs to the parent's text, and text after an element's end
    // tag to that element's tail. Where nothing stands there the value is nullopt, not an empty
    // string.
    const Element root = parse_xml("<r>\n  <a>x</a> tail\n  <b/>\n  <c>  </c><d></d>\n</r>", "t.xml");
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_EQ(root.text, "\n  ");
    EXPECT_EQ(root.children[0].text, "x");
    EXPECT_EQ(root.children[0].tail, " tail\n  ");
    EXPECT_EQ(root.children[1].text, std::nullopt);  // empty-element tag
    EXPECT_EQ(root.children[2].text, "  ");          // whitespace-only text is kept
    EXPECT_EQ(root.children[2].tail, std::nullopt);
    EXPECT_EQ(root.children[3].text, std::nullopt);  // start tag followed by end tag
    EXPECT_EQ(root.children[3].tail, "\n");
    EXPECT_EQ(root.children[1].line, 3u);
}

TEST(xml_reader, resolves_references_and_drops_markup_that_is_not_kept) {
    struct Case { const char* doc; const char* want_text; };
    // Dropped comments and processing instructions must not split the text: the pieces on both
    // sides join into one, with no child element between them.
    const Case CASES[] = {
        {"<r>a &amp; b &lt; &#65;&#x42;</r>", "a & b < AB"},
        {"<r><![CDATA[<x> & y]]></r>", "<x> & y"},
        {"<r>one\r\ntwo\rthree</r>", "one\ntwo\nthree"},
        {"<r>a<!-- gone -->b<?pi data?>c</r>", "abc"},
        {"<!DOCTYPE r [<!ENTITY e \"ent\">]><r>&e;</r>", "ent"},
        {"<?xml version=\"1.0\"?><!-- before --><r>x</r><!-- after -->", "x"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.doc);
        const Element root = parse_xml(c.doc, "t.xml");
        EXPECT_EQ(root.text, c.want_text);
        EXPECT_TRUE(root.children.empty());
    }
}

TEST(xml_reader, honours_the_declared_encoding) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>M\xfc"
                               "nze</r>";
    EXPECT_EQ(parse_xml(latin1, "t.xml").text, "M\xc3\xbcnze");
    EXPECT_EQ(parse_xml("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>abc</r>", "t.xml").text, "abc");
    // UTF-16 little endian with a byte-order mark.
    std::string utf16 = "\xff\xfe";
    // Each char is the low byte of a UTF-16 unit and the zero its high byte, which works because
    // the characters are all below U+0100.
    for (char c : std::string("<r>\xfc</r>")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(parse_xml(utf16, "t.xml").text, "\xc3\xbc");
    EXPECT_EQ(parse_xml("\xef\xbb\xbf<r>\xc3\xa9</r>", "t.xml").text, "\xc3\xa9");
}

TEST(xml_reader, errors_name_the_file_line_and_reason) {
    struct Case { std::string doc; const char* fragment; };
    const Case CASES[] = {
        {"<r>\n<a>\n</r>", "OrbTypes_X.xml, Zeile 3"},
        {"", "OrbTypes_X.xml, Zeile 1"},
        {"<r>&nope;</r>", "undefined entity"},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>", "unknown encoding"},
        {"<r>\xff</r>", "not well-formed"},
        {"<r></r><s/>", "junk after document element"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.doc);
        EXPECT_NE(error_of(c.doc).find(c.fragment), std::string::npos) << error_of(c.doc);
    }
}

TEST(xml_reader, line_numbers_hold_for_cr_lf_and_crlf_in_utf8_and_utf16) {
    const Encoding ENCODINGS[] = {
        {"UTF-8", false, false, ""},
        {"UTF-16LE with BOM", true, true, "\xff\xfe"},
        {"UTF-16BE with BOM", true, false, "\xfe\xff"},
        {"UTF-16LE", true, true, ""},
        {"UTF-16BE", true, false, ""},
    };
    // In UTF-16, U+010A and U+0D0A hold the bytes 0x0A and 0x0D, which end no line.
    const std::u16string text = u"\u010A\u0D0A";
    for (const auto& e : ENCODINGS) {
        for (const std::u16string end : {u"\n", u"\r", u"\r\n"}) {
            SCOPED_TRACE(std::string(e.name) + (end == u"\n" ? " LF" : end == u"\r" ? " CR" : " CR LF"));
            const Element root = parse_xml(
                encode(u"<r>" + end + u"<a>" + text + u"</a>" + end + end + u"<b>" + text + end + u"<c/></b></r>", e),
                "t.xml");
            ASSERT_EQ(root.children.size(), 2u);
            EXPECT_EQ(root.children[0].line, 2u);
            EXPECT_EQ(root.children[1].line, 4u);
            EXPECT_EQ(root.children[1].children.at(0).line, 5u);
            // The column counts characters from 1 and points at the name in the end tag: three for
            // <b>, two of text, two for </, so c is the eighth. Counting UTF-8 bytes would give
            // 11.
            EXPECT_EQ(error_of(encode(u"<r>" + end + u"<a>" + text + u"</a>" + end + u"<b>" + text + u"</c>" + end, e)),
                      "OrbTypes_X.xml, Zeile 3, Spalte 8: ungültiges XML: mismatched tag");
        }
    }
}

TEST(xml_reader, never_reads_external_entities) {
    test::TempDir dir;
    const auto secret = dir.write("secret.txt", "SECRET");
    // The entity points to a file that exists and can be read, so the error comes from the refusal
    // and not from a failed open.
    const std::string doc = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]><r>&x;</r>";
    const std::string err = error_of(doc);
    EXPECT_NE(err.find("externe Entitäten werden nicht geladen"), std::string::npos) << err;
    EXPECT_EQ(err.find("SECRET"), std::string::npos);
    // An external DTD subset is not fetched either; the document still reads.
    EXPECT_EQ(parse_xml("<!DOCTYPE r SYSTEM \"file://" + secret.string() + "\"><r>ok</r>", "t.xml").text, "ok");
}

TEST(xml_reader, refuses_entity_bombs_and_deep_nesting) {
    std::string bomb = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
    // Each entity names the one before it ten times, so a11 would expand to 10^11 copies of a0
    // from a document of a few hundred bytes per level at most.
    for (int i = 1; i < 12; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k) s += "&a" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    bomb += "]><r>&a11;</r>";
    EXPECT_NE(error_of(bomb).find("amplification"), std::string::npos) << error_of(bomb);

    std::string deep;
    // The tags are never closed, so getting the nesting message shows that the depth limit acts
    // during parsing, before the end of input is reached.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_NE(error_of(deep).find("Ebenen tief verschachtelt"), std::string::npos);
}

namespace {

// Whether parse_xml read `doc` on its quick road.
bool read_plain(std::string_view doc) {
    std::vector<std::uint64_t> offsets;
    return engine::read_plain_xml(doc, offsets, nullptr).has_value();
}

struct Reading {
    Element root;
    std::vector<std::string> comments;
    std::string error;
};

template <typename Parse>
Reading read_with(Parse parse, std::string_view doc) {
    Reading r;
    try {
        r.root = parse(doc, "t.xml", &r.comments);
    } catch (const engine::Error& e) {
        r.error = e.what();
    }
    return r;
}

// parse_xml and expat alone give the same tree, line numbers and root comments, or
// the same error.
void expect_as_expat_reads(std::string_view doc) {
    const Reading got = read_with(parse_xml, doc);
    const Reading want = read_with(engine::parse_xml_with_expat, doc);
    EXPECT_EQ(got.error, want.error);
    EXPECT_EQ(got.root, want.root);
    EXPECT_EQ(got.comments, want.comments);
}

}  // namespace

TEST(xml_reader, the_game_files_take_the_quick_road_and_read_as_expat_reads_them) {
    for (const char* file : {"dw2/OrbTypes.xml", "dw2/Resources.xml", "dw2-terraformingxl/OrbTypes.xml"}) {
        SCOPED_TRACE(file);
        const std::string doc = test::read_bytes(std::filesystem::path(TEST_DATA_DIR) / "fixtures" / file);
        EXPECT_TRUE(read_plain(doc));
        expect_as_expat_reads(doc);
    }
}

TEST(xml_reader, plain_documents_read_as_expat_reads_them) {
    const std::string_view DOCS[] = {
        "<r/>",
        "\xef\xbb\xbf<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\r\n<r>\r\n\t<a>1</a>\r\n</r>\r\n",
        "<?xml version = \"1.0\"\tencoding=\"utf-8\"?><r a='x\"y' b = \"1\r\n2\t3\r4\n5\" c=\"&#9;&#10;&#13;&lt;&amp;\"/>",
        "<r>\n  <a>x</a> tail\n  <b/>\n  <c>  </c><d></d>\n</r>\n<!-- after -->\n",
        "<!-- before --> <r><!-- one\r\ntwo -->a<!---->b<![CDATA[<x>&\r\n]]]]><c/>&#x10FFFF;&#13;\r</r>",
        "<r>]] ] >&gt;&quot;&apos;&#0065;&#x00e9;</r>",
        "<r>caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8d \xef\xbf\xbd</r>",
        "<a:b x.y-z_1='1'><_c>t</_c ></a:b\n>",
        "<r><a><b><c>deep</c></b>t1</a>t2<!-- c --><d/>t3</r>",
    };
    for (const std::string_view doc : DOCS) {
        SCOPED_TRACE(doc);
        EXPECT_TRUE(read_plain(doc));
        expect_as_expat_reads(doc);
    }
}

TEST(xml_reader, documents_outside_the_plain_form_are_left_to_expat_and_faults_worded_by_it) {
    const std::string_view DOCS[] = {
        // well-formed, but not of the plain form
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>M\xfcnze</r>",
        "<!DOCTYPE r [<!ENTITY e \"ent\">]><r>&e;</r>",
        "<r>a<?pi data?>b</r>",
        "<?pi?><r/>",
        "<\xc3\xa9l\xc3\xa9ment/>",
        "<?xml version=\"1.1\"?><r/>",
        // not well-formed
        "",
        "   ",
        "<r>",
        "<r></s>",
        "<r></r><s/>",
        "<r></r>junk",
        "<r>a]]>b</r>",
        "<r>&nope;</r>",
        "<r>&#0;</r>",
        "<r>&#xD800;</r>",
        "<r>&#x110000;</r>",
        "<r>&#X41;</r>",
        "<r>&#;</r>",
        "<r>& </r>",
        "<r>\x01</r>",
        "<r>\xff</r>",
        "<r>\xc3</r>",
        "<r>\xed\xa0\x80</r>",
        "<r>\xef\xbf\xbe</r>",
        "<r>\xc0\xaf</r>",
        "<r a='1' a='2'/>",
        "<r a='1'b='2'/>",
        "<r a='<'/>",
        "<r a=1/>",
        "<r a='x/>",
        "<r><!-- a -- b --></r>",
        "<r><!-- a ---></r>",
        "<r><![CDATA[x</r>",
        " <?xml version=\"1.0\"?><r/>",
        "<?xml version=\"1.0\"encoding=\"utf-8\"?><r/>",
        "<?xml version=\"1.0\" standalone=\"maybe\"?><r/>",
        "<?xml encoding=\"utf-8\"?><r/>",
        "<r/ >",
        "<1r/>",
    };
    for (const std::string_view doc : DOCS) {
        SCOPED_TRACE(doc);
        EXPECT_FALSE(read_plain(doc));
        expect_as_expat_reads(doc);
    }
    std::string deep;
    for (int i = 0; i < engine::MAX_XML_DEPTH + 1; ++i) deep += "<a>";
    for (int i = 0; i < engine::MAX_XML_DEPTH + 1; ++i) deep += "</a>";
    EXPECT_FALSE(read_plain(deep));
    EXPECT_NE(error_of(deep).find("Ebenen tief verschachtelt"), std::string::npos);
    // Many attributes on one element: expat tells duplicates apart by hashing.
    std::string wide = "<r";
    for (int i = 0; i < 1000; ++i) wide += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    wide += "/>";
    EXPECT_FALSE(read_plain(wide));
    EXPECT_EQ(parse_xml(wide, "t.xml").attributes.size(), 1000u);
}
