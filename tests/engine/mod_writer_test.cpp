/*
 * Checks how built mods are turned into XML text and how that text reaches the disk. The
 * mod_document tests write small source folders, build them and search the resulting bytes for
 * comments, start tags and escaped texts, using the helpers below instead of a full tree
 * comparison. The write_mod_file tests replace a real target file and look at the folder
 * afterwards, since the old file must survive a failed write and no temporary file of a finished
 * or failed write may stay behind.
 */
#include "engine/error.h"
#include "engine/xml_reader.h"
#include "test_support.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace engine;
using test::body;
using test::field;
using test::orb_file;

namespace {

// A small type that names no children, so a mod built from these alone has no moon duplicates. The
// text in extra is raw XML for further fields.
std::string asteroid(const std::string& id, const std::string& extra = "") {
    return body(id, "A" + id, "Asteroid", "0.1", "1", "1", "2", extra);
}

// The lines of a written file that hold a comment.
std::vector<std::string> comments(const std::string& bytes) {
    // The 3 added to the length takes in the closing mark itself, so each entry is the complete
    // comment.
    std::vector<std::string> out;
    for (auto at = bytes.find("<!--"); at != std::string::npos; at = bytes.find("<!--", at + 1))
        out.push_back(bytes.substr(at, bytes.find("-->", at) + 3 - at));
    return out;
}

// What a namespace-aware reader, as the game's is, says about the file: "" when it reads.
std::string namespace_error(const std::string& bytes) {
    // Expat checks prefixes only in a parser made with the NS call; a plain one would accept an
    // undeclared prefix. The whole text is passed as the final piece, so a file that breaks off
    // early is an error too.
    XML_Parser p = XML_ParserCreateNS(nullptr, ' ');
    const bool ok = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    // Line and error code live in the parser, so the message has to be put together before the
    // parser is freed.
    const std::string error =
        ok ? "" : "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " + XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return error;
}

// The start tags of the OrbType elements of a written file, in order.
std::vector<std::string> type_start_tags(const std::string& bytes) {
    // The searched text, tab included, is 9 characters long, so the character at offset 9 follows
    // the name. Demanding a space or a closing bracket there keeps OrbTypeId out of the result.
    std::vector<std::string> out;
    for (auto at = bytes.find("\t<OrbType"); at != std::string::npos; at = bytes.find("\t<OrbType", at + 1))
        if (bytes[at + 9] == ' ' || bytes[at + 9] == '>') out.push_back(bytes.substr(at + 1, bytes.find('>', at) - at));
    return out;
}

// A game file whose root carries `declarations` and whose one type has `type_attributes`.
std::string declaring_file(const std::string& declarations, const std::string& type_attributes, const std::string& fields) {
    // Both attribute texts are pasted straight after an element name, so they must be empty or
    // begin with a space.
    return "<ArrayOfOrbType" + declarations + ">\n\t<OrbType" + type_attributes + ">\n" + fields +
           "\t</OrbType>\n</ArrayOfOrbType>\n";
}

const std::string XSI_I = " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"";

}  // namespace

TEST(mod_document, source_comments_follow_the_id_order) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({asteroid("1"), asteroid("2"), asteroid("4"), asteroid("6")}));
    // The second file lists 5 before 3 and also holds 6 again. Sorted by id, the sources run 1 and
    // 2 from the first file, 3 from the second, 4 from the first, 5 and 6 from the second. That
    // makes four comments; if the first file's 6 had won, a fifth would follow.
    dir.write("OrbTypes_X.xml", orb_file({asteroid("5"), asteroid("3"), asteroid("6")}));
    const auto r = test::build(dir.path());
    EXPECT_EQ(comments(r.bytes), (std::vector<std::string>{
                                     "<!-- === OrbTypes.xml === -->", "<!-- === OrbTypes_X.xml === -->",
                                     "<!-- === OrbTypes.xml === -->", "<!-- === OrbTypes_X.xml === -->"}));
    EXPECT_LT(r.bytes.find("<OrbTypeId>1<"), r.bytes.find("<OrbTypeId>2<"));
    EXPECT_LT(r.bytes.find("<OrbTypeId>5<"), r.bytes.find("<OrbTypeId>6<"));
    // The first and the last place found are the same, so the id held by both files occurs only
    // once.
    EXPECT_EQ(r.bytes.find("<OrbTypeId>6<"), r.bytes.rfind("<OrbTypeId>6<"));  // written once
    // No moon section: the last type is followed by the root's end tag.
    const std::string end = "\t</OrbType>\r\n</ArrayOfOrbType>\r\n";
    EXPECT_EQ(r.bytes.substr(r.bytes.size() - end.size()), end);
    // A backward search that starts at position 0 can match only there, so this tests how the file
    // begins.
    EXPECT_EQ(r.bytes.rfind("<?xml version=\"1.0\"?>\r\n<ArrayOfOrbType xmlns:xsi=", 0), 0u);
}

TEST(mod_document, source_comments_stay_readable_xml_whatever_the_file_is_named) {
    struct Case { std::string file; std::string comment; };
    // XML forbids two hyphens in a row inside a comment, so a space is put between them: a--b
    // becomes a- -b, and three hyphens become - - -. A valid non-ASCII letter stays as it is. In
    // the last row one byte is no UTF-8 and the other is a control character, and each turns into
    // one replacement character.
    const Case CASES[] = {
        {"OrbTypes_a--b.xml", "<!-- === OrbTypes_a- -b.xml === -->"},
        {"OrbTypes_---.xml", "<!-- === OrbTypes_- - -.xml === -->"},
        {"OrbTypes_\xc3\xa4.xml", "<!-- === OrbTypes_\xc3\xa4.xml === -->"},
#ifndef _WIN32
        // Only Linux has names that are no UTF-8.
        {"OrbTypes_\xff\x01.xml", "<!-- === OrbTypes_\xef\xbf\xbd\xef\xbf\xbd.xml === -->"},
#endif
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.comment);
        test::TempDir dir;
        // This file holds no types and so gets no comment, which leaves the comment of the oddly
        // named file as the only one.
        dir.write("OrbTypes.xml", orb_file({}));
        dir.write(c.file, orb_file({asteroid("1")}));
        const auto r = test::build(dir.path());
        EXPECT_EQ(comments(r.bytes), std::vector<std::string>{c.comment});
        EXPECT_NO_THROW(parse_xml(r.bytes, "mod.xml"));
    }
}

TEST(mod_document, leaf_texts_are_kept_and_escaped_and_containers_reindented) {
    test::TempDir dir;
    const std::string extra =
        "\t\t<Blank>  </Blank>\n\t\t<Empty></Empty>\n\t\t<Short/>\n\t\t<With a=\"x&quot;&#9;&#10;\" />\n"
        "\t\t<xsi:Pre></xsi:Pre>\n\t\t<Text>a &amp; b &lt;c&gt; \"q\" 'p' Ærø</Text>\n\t\t<Lines>one\r\ntwo</Lines>\n"
        "<Nest>   <Inner>x</Inner>   <Inner>y</Inner>tail</Nest>\n\t\t<Carriage>a&#13;b&#13;&#10;c</Carriage>\n";
    dir.write("OrbTypes.xml", orb_file({asteroid("1", extra)}, "Root"));
    const auto r = test::build(dir.path());
    // Empty elements differ in form: Empty and Short are written with a start and an end tag,
    // while With, which has an attribute, and xsi:Pre, which has a prefix, use the short form. In
    // Nest the blanks between the children give way to line breaks and tabs, but the text tail is
    // content, so it stays and the end tag follows it directly. XML reading turns the line end in
    // Lines into a bare line feed, which is written as CR LF again.
    const std::vector<std::string> want = {
        "\t\t<Blank>  </Blank>\r\n", "\t\t<Empty></Empty>\r\n", "\t\t<Short></Short>\r\n",
        "\t\t<With a=\"x&quot;&#09;&#10;\" />\r\n", "\t\t<xsi:Pre />\r\n",
        "\t\t<Text>a &amp; b &lt;c&gt; \"q\" 'p' \xc3\x86r\xc3\xb8</Text>\r\n", "\t\t<Lines>one\r\ntwo</Lines>\r\n",
        "\t\t<Nest>\r\n\t\t\t<Inner>x</Inner>\r\n\t\t\t<Inner>y</Inner>tail</Nest>\r\n",
        // A carriage return is written as a reference, so that it reads back as it was.
        "\t\t<Carriage>a&#13;b&#13;\r\nc</Carriage>\r\n",
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w);
        EXPECT_NE(r.bytes.find(w), std::string::npos);
    }
    EXPECT_EQ(r.bytes.find("\n\n"), std::string::npos);  // every line end is CR LF
}

TEST(mod_document, types_take_the_namespace_declarations_they_use_from_their_file) {
    struct Case { std::string declarations; std::string fields; std::string start_tag; };
    // The types move under the mod's own root, so a prefix bound on the source root would be left
    // unbound unless the type carries the declaration. Only prefixes in use come along: of g and
    // u, just g. Attributes and nested elements count as well, so the third row needs b for b:k
    // and a for a:Y. The prefix xml is bound by the XML standard and needs no declaration.
    const Case CASES[] = {
        {XSI_I, "<Description i:nil=\"true\"/>", "<OrbType" + XSI_I + ">"},
        {" xmlns:g=\"urn:g\" xmlns:u=\"urn:u\"", "<g:Extra>1</g:Extra>", "<OrbType xmlns:g=\"urn:g\">"},
        {" xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"", "<X b:k=\"1\"><a:Y/></X>", "<OrbType xmlns:a=\"urn:a\" xmlns:b=\"urn:b\">"},
        // Declared within the type: bound already.
        {" xmlns:h=\"urn:h\"", "<h:X xmlns:h=\"urn:own\"/>", "<OrbType>"},
        // Declared on one branch only: the other still needs the root's.
        {" xmlns:h=\"urn:h\"", "<A xmlns:h=\"urn:in\"><h:B/></A><C h:k=\"v\"/>", "<OrbType xmlns:h=\"urn:h\">"},
        // The mod root binds these alike; a different binding must come along.
        {" xmlns:xsi=\"" + std::string(XSI_NAMESPACE) + "\" xmlns:xsd=\"" + std::string(XSD_NAMESPACE) + "\"",
         "<D xsi:nil=\"true\"/>", "<OrbType>"},
        {" xmlns:xsi=\"urn:other\"", "<D xsi:nil=\"true\"/>", "<OrbType xmlns:xsi=\"urn:other\">"},
        {" xmlns:g=\"urn:g\"", "<L xml:lang=\"de\"/>", "<OrbType>"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.fields);
        test::TempDir dir;
        dir.write("OrbTypes.xml", orb_file({asteroid("1")}));
        dir.write("OrbTypes_X.xml", declaring_file(c.declarations, "", asteroid("2", c.fields)));
        const auto r = test::build(dir.path());
        EXPECT_EQ(namespace_error(r.bytes), "");
        // The first tag belongs to the type from the plain file and must stay bare: declarations
        // go only to types of the file that made them.
        EXPECT_EQ(type_start_tags(r.bytes), (std::vector<std::string>{"<OrbType>", c.start_tag}));
    }
}

TEST(mod_document, moon_duplicates_take_their_planets_namespace_declarations) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({asteroid("1")}));
    // The planet lists its own id as a child, so a single type is enough to serve as planet and
    // moon and to get a duplicate.
    const std::string planet = body("2", "Rock", "Planet", "0.1", "0.4", "250", "375",
                                    test::children({{"2", "0.5"}}) + "\t\t<Description i:nil=\"true\" />\n");
    dir.write("OrbTypes_X.xml", declaring_file(XSI_I, " kind=\"k\"", planet));
    const auto r = test::build(dir.path());
    EXPECT_EQ(namespace_error(r.bytes), "");
    // Declarations come before the type's own attributes. The tag is expected twice, for the
    // planet and for its copy.
    const std::string tag = "<OrbType" + XSI_I + " kind=\"k\">";
    EXPECT_EQ(type_start_tags(r.bytes), (std::vector<std::string>{"<OrbType>", tag, tag}));
}

TEST(write_mod_file, replaces_the_whole_file_atomically) {
    test::TempDir src;
    src.write("OrbTypes.xml", orb_file({asteroid("1")}));
    test::TempDir out;
    // The old content is far longer than the new, so writing over it without cutting it off would
    // leave a tail that the byte comparison catches.
    const auto target = out.write("mod.xml", std::string(100000, 'x'));
    Element root = build_mod(src.path(), test::default_params(), [](std::string_view) {});
    write_mod_file(root, target);
    // The expected bytes come from a separate build, so they do not depend on the state of root
    // after it was written.
    Element again = build_mod(src.path(), test::default_params(), [](std::string_view) {});
    EXPECT_EQ(test::read_bytes(target), serialize_mod(again));
    // One entry means that the target is alone in its folder and the temporary file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);
}

#ifndef _WIN32
// A file size limit is a POSIX means of making a write fail part way.
TEST(write_mod_file, failure_leaves_the_old_file_and_no_temporary_file) {
    test::TempDir src;
    src.write("OrbTypes.xml", orb_file({asteroid("1")}));
    test::TempDir out;
    const auto target = out.write("mod.xml", "old");
    Element root = build_mod(src.path(), test::default_params(), [](std::string_view) {});
    // A file size limit makes the write fail part way, for root too.
    ::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit normally ends the process with SIGXFSZ. With the signal ignored, the
    // write returns an error instead, whose system text is the "File too large" expected below.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for the whole process, so the message is only kept here and checked after
    // the old limit is back.
    std::string error;
    try {
        write_mod_file(root, target);
    } catch (const Error& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(error, "Datei '" + target.string() + "' kann nicht geschrieben werden: File too large");
    EXPECT_EQ(test::read_bytes(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);
}
#endif

TEST(write_mod_file, missing_folder_or_a_folder_as_target_fails_with_the_path) {
    test::TempDir src;
    src.write("OrbTypes.xml", orb_file({asteroid("1")}));
    Element root = build_mod(src.path(), test::default_params(), [](std::string_view) {});
    struct Case { std::filesystem::path target; std::string reason; };
#ifdef _WIN32
    const Case CASES[] = {{src.path() / "no" / "mod.xml", test::no_such_folder()}, {src.path(), "ist ein Ordner"}};
#else
    // The first target lies in a folder that does not exist, the second is itself an existing
    // folder. Both messages share the same wording around the path and differ only in the reason.
    const Case CASES[] = {{src.path() / "no" / "mod.xml", "No such file or directory"}, {src.path(), "Is a directory"}};
#endif
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.target.string());
        try {
            write_mod_file(root, c.target);
            // Reached only when the write returns normally, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Datei '" + c.target.string() + "' kann nicht geschrieben werden: " + c.reason);
        }
    }
}

TEST(write_mod_file, removes_temporary_files_that_killed_writers_left) {
    test::TempDir src;
    src.write("OrbTypes.xml", orb_file({asteroid("1")}));
    test::TempDir out;
    // Only this file may go: it has the form of a temporary name for mod.xml and nobody holds it.
    // Each of the next three misses one condition: live01 is held, other-name has a different
    // form, and dead02 belongs to another target.
    out.write(".mod.xml.tmp-dead01", "left by a killed run");
    const auto live = out.write(".mod.xml.tmp-live01", "still being written");
    out.write(".mod.xml.tmp-other-name", "not a temporary file of ours");
    out.write(".other.xml.tmp-dead02", "another target's");
    // A writer that is still at work holds its temporary file: locked on Linux, open
    // and shared with nobody on Windows.
#ifdef _WIN32
    const HANDLE held = ::CreateFileW(live.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    // A flock lock belongs to the open file and not to the process, so a second open in this same
    // process meets it as a conflict. That lets the test play the other writer without starting
    // one.
    const int fd = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
#endif
    Element root = build_mod(src.path(), test::default_params(), [](std::string_view) {});
    write_mod_file(root, out.path() / "mod.xml");
#ifdef _WIN32
    ::CloseHandle(held);
#else
    ::close(fd);
#endif
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out.path())) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".mod.xml.tmp-live01", ".mod.xml.tmp-other-name", ".other.xml.tmp-dead02",
                                               "mod.xml"}));
}
