/*
 * Checks how OrbTypes files in a folder are found, ordered, merged by id and reported when broken,
 * and how the reading of resource names and two element operations behave. Tests write small files
 * into a temporary folder, load it and compare the set, or the error text, with exact
 * expectations. The cache tests use a load without a cache as the measure: they change files
 * between loads through one SourceCache and require the same result. There the order of writes and
 * loads is the test itself, since a later step relies on what earlier ones left in the cache.
 */
#include "engine/error.h"
#include "engine/mod_comments.h"
#include "engine/source_set.h"
#include "engine/xml_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

using namespace engine;
using test::field;
using test::orb_file;

namespace {

// Keeps the order of the set, so a comparison checks the position of a type as well as its
// presence.
std::vector<Id> ids_of(const SourceSet& s) {
    std::vector<Id> ids;
    for (const auto& kv : s.current) ids.push_back(kv.first);
    return ids;
}

// Turns a failed load into its message. A load that succeeds gives a marker text, which makes a
// comparison with an expected message fail readably. Exceptions other than Error pass through and
// fail the test.
std::string load_error(const test::TempDir& dir) {
    try {
        load_sources(dir.path());
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

// Line ends as old Mac files have them.
std::string cr_line_ends(std::string s) {
    // Leaves lone carriage returns, with no line feed in the file. The failure test expects the
    // same line number from this form as from the usual one.
    std::replace(s.begin(), s.end(), '\n', '\r');
    return s;
}

}  // namespace

TEST(load_sources, later_file_replaces_in_place_and_files_load_in_code_point_order) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({field("OrbTypeId", "1") + field("Name", "base one"),
                                        field("OrbTypeId", "2") + field("Name", "base two")}));
    dir.write("OrbTypes_a.xml", orb_file({field("OrbTypeId", " 1 ") + field("Name", "from a")}));
    // Id 3 stands twice in one file. The later entry wins, just as a later file wins over an
    // earlier one.
    dir.write("OrbTypes_B.xml", orb_file({field("OrbTypeId", "3") + field("Name", "from B"),
                                          field("OrbTypeId", "3") + field("Name", "B again")}));
    // A file without types still counts as loaded and appears in the list.
    dir.write("OrbTypes_.xml", orb_file({}));
    dir.write("orbtypes_c.xml", orb_file({field("OrbTypeId", "9")}));  // not matched: case differs
    dir.write("OrbTypes_d.txt", "not xml");

    const SourceSet s = load_sources(dir.path());
    // Names are compared by code point: '.' comes before '_', and 'B' before 'a' because capitals
    // have lower values. A sort that ignores case would load a before B.
    EXPECT_EQ(s.loaded_files, (std::vector<std::string>{"OrbTypes.xml", "OrbTypes_.xml", "OrbTypes_B.xml", "OrbTypes_a.xml"}));
    // Type 1 now comes from OrbTypes_a.xml but keeps the first place it got from the base file.
    // Its id was written there as " 1 ", so blanks around an id are ignored.
    EXPECT_EQ(ids_of(s), (std::vector<Id>{1, 2, 3}));
    EXPECT_EQ(s.current.find(1)->field_text("Name"), "from a");
    EXPECT_EQ(s.current.find(3)->field_text("Name"), "B again");
    EXPECT_EQ(*s.source_map.find(1), "OrbTypes_a.xml");
    EXPECT_EQ(*s.source_map.find(2), "OrbTypes.xml");
}

TEST(load_sources, works_without_base_file_and_sorts_numbers_as_text) {
    test::TempDir dir;
    // As text, 10 sorts before 9 because '1' is less than '9'. The order matters when both files
    // define the same id, as the later one wins.
    dir.write("OrbTypes_9.xml", orb_file({field("OrbTypeId", "9")}));
    dir.write("OrbTypes_10.xml", orb_file({field("OrbTypeId", "10")}));
    const SourceSet s = load_sources(dir.path());
    EXPECT_EQ(s.loaded_files, (std::vector<std::string>{"OrbTypes_10.xml", "OrbTypes_9.xml"}));
}

TEST(load_sources, leaves_out_every_extension_file_this_program_wrote) {
    // The writer's comments stand directly inside the root; nowhere else do they count.
    struct Case { std::string comment; bool ours; };
    // The whole comment must match, blanks included. XML forbids two hyphens in a row inside a
    // comment, so a file name with them can stand there only in the broken-up form "- -", and the
    // plain "--" case is not ours.
    const Case CASES[] = {
        {" === Mond-Duplikate (erzeugt von Lunavex V21) === ", true},
        {" === OrbTypes.xml === ", true},
        {" === OrbTypes_a- -b\xef\xbf\xbd.xml === ", true},
        {" === OrbTypes_.xml === ", true},
        {" === Resources.xml === ", false},
        {" Mond-Duplikate ", false},
        // Only the exact comments the writer puts there: another mod's look alike.
        {" === OrbTypes for my mod.xml === ", false},
        {" === OrbTypesExtra.xml === ", false},
        {" === OrbTypes_a--b.xml === ", false},
        {"=== OrbTypes.xml ===", false},
        {" === OrbTypes.xml ===  ", false},
        {" === Mond-Duplikate (erzeugt von Lunavex V20) === ", false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(written_by_this_program({c.comment}), c.ours);
    }

    test::TempDir dir;
    const std::string type = field("OrbTypeId", "7");
    // The base file carries the comment too and is loaded all the same: the rule leaves out
    // extension files.
    dir.write("OrbTypes.xml", "<r><!-- === OrbTypes.xml === --><OrbType>" + type + "</OrbType></r>");
    dir.write("OrbTypes_mod.xml", "<r><!-- === OrbTypes.xml === --><OrbType>" + type + "</OrbType></r>");
    // The comment stands inside OrbType here, not directly under the root, so the file counts as a
    // normal extension.
    dir.write("OrbTypes_deep.xml", "<r><OrbType><!-- === OrbTypes.xml === -->" + type + "</OrbType></r>");
    const SourceSet s = load_sources(dir.path());
    EXPECT_EQ(s.loaded_files, (std::vector<std::string>{"OrbTypes.xml", "OrbTypes_deep.xml"}));
    EXPECT_EQ(s.own_outputs, std::vector<std::string>{"OrbTypes_mod.xml"});
    EXPECT_TRUE(is_own_output(dir.path() / "OrbTypes_mod.xml"));
    EXPECT_FALSE(is_own_output(dir.path() / "OrbTypes_deep.xml"));

    // With only such files left there is nothing to load, and the message names them so that the
    // user can see why a folder with matching files was refused.
    test::TempDir only_ours;
    only_ours.write("OrbTypes_mod.xml", "<r><!-- === OrbTypes.xml === --></r>");
    EXPECT_EQ(load_error(only_ours),
              "Keine OrbTypes*.xml im gewählten Ordner gefunden (nur von Lunavex erzeugte Dateien: OrbTypes_mod.xml).");
}

// The window loads one folder again and again through a cache; a fresh parse is the
// measure, whatever changed between the loads.
TEST(load_sources, a_cache_gives_what_a_fresh_parse_gives_and_sees_every_changed_byte) {
    test::TempDir dir;
    // Loads the folder without the cache and compares the parts of the set one by one, so a
    // failure shows which part is stale.
    const auto same_as_fresh = [&](const SourceSet& cached) {
        const SourceSet fresh = load_sources(dir.path());
        EXPECT_EQ(cached.current, fresh.current);
        EXPECT_EQ(cached.source_map, fresh.source_map);
        EXPECT_EQ(cached.loaded_files, fresh.loaded_files);
        EXPECT_EQ(cached.own_outputs, fresh.own_outputs);
        EXPECT_EQ(cached.root_namespaces, fresh.root_namespaces);
    };
    // The prefix on the root gives root_namespaces something to hold, so a cached load that
    // dropped it would show up in the comparison.
    dir.write("OrbTypes.xml", "<p:Root xmlns:p=\"urn:p\"><OrbType>" + field("OrbTypeId", "1") + "</OrbType></p:Root>");
    const std::string extension = orb_file({field("OrbTypeId", "2") + field("Name", "from a")});
    dir.write("OrbTypes_a.xml", extension);
    dir.write("OrbTypes_mod.xml", "<r><!-- === OrbTypes.xml === --><OrbType>" + field("OrbTypeId", "3") + "</OrbType></r>");
    SourceCache cache;

    SourceSet first = load_sources(dir.path(), {}, &cache);
    same_as_fresh(first);
    // What a load hands out is its own: changing it changes no later load.
    set_text(*first.current.find(2), "Name", Value(std::string("changed")));

    // One byte other, the size and the time of the last change as they were.
    const auto when = std::filesystem::last_write_time(dir.path() / "OrbTypes_a.xml");
    // Both names have six characters, so the file size stays the same.
    std::string edited = extension;
    edited.replace(edited.find("from a"), 6, "from b");
    dir.write("OrbTypes_a.xml", edited);
    // Puts the old time back. A cache that judged a file by size and time alone would now return
    // "from a".
    std::filesystem::last_write_time(dir.path() / "OrbTypes_a.xml", when);
    const SourceSet second = load_sources(dir.path(), {}, &cache);
    EXPECT_EQ(second.current.find(2)->field_text("Name"), "from b");
    same_as_fresh(second);

    // A file that no longer parses fails the load and is parsed again once mended.
    dir.write("OrbTypes_a.xml", "<r>\n<OrbType>\n</r>");
    // The cache must not answer with the last good parse of this file: the load fails as it would
    // without a cache.
    EXPECT_THROW(load_sources(dir.path(), {}, &cache), Error);
    // These are the bytes of the first load again. Its set had this name altered to "changed" in
    // memory, so "from a" also shows that the alteration did not reach a stored tree.
    dir.write("OrbTypes_a.xml", extension);
    const SourceSet mended = load_sources(dir.path(), {}, &cache);
    EXPECT_EQ(mended.current.find(2)->field_text("Name"), "from a");
    same_as_fresh(mended);
}

TEST(load_sources, files_parsed_ahead_serve_only_the_bytes_they_were_parsed_from) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({field("OrbTypeId", "1") + field("Name", "base")}));
    dir.write("OrbTypes_a.xml", orb_file({field("OrbTypeId", "2") + field("Name", "from a")}));
    dir.write("OrbTypes_bad.xml", "<r>\n<OrbType>\n</r>");
    // Parsing ahead does not throw for the broken file. It returns the two files that parse and
    // leaves that one out.
    auto ahead = parse_sources_ahead(dir.path());
    // The broken file is left for the load to name.
    ASSERT_EQ(ahead.size(), 2u);
    // Marks in the trees show which of them a load took.
    for (auto& parsed : ahead) set_text(parsed.root.children.front(), "Name", Value(std::string("ahead")));
    // Changed after it was parsed, so the tree held for this file no longer belongs to its bytes
    // and must not be used.
    dir.write("OrbTypes_a.xml", orb_file({field("OrbTypeId", "2") + field("Name", "changed since")}));
    // Left in place, the broken file would fail the load before the names could be checked.
    std::filesystem::remove(dir.path() / "OrbTypes_bad.xml");
    SourceCache cache;
    cache.offer(std::move(ahead));

    const SourceSet set = load_sources(dir.path(), {}, &cache);
    // The mark exists only in the tree parsed ahead, so this shows that the load took it and did
    // not parse the unchanged file again.
    EXPECT_EQ(set.current.find(1)->field_text("Name"), "ahead");
    EXPECT_EQ(set.current.find(2)->field_text("Name"), "changed since");
    // A folder that does not exist gives an empty result here, where load_sources reports an error
    // for a folder without sources.
    EXPECT_TRUE(parse_sources_ahead(dir.path() / "missing").empty());
}

TEST(load_sources, a_shared_set_is_given_again_only_while_every_file_and_the_output_are_the_same) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({field("OrbTypeId", "1") + field("Name", "base")}));
    dir.write("OrbTypes_a.xml", orb_file({field("OrbTypeId", "2") + field("Name", "from a")}));
    // Files of another folder parsed ahead, which the loads forget.
    test::TempDir other;
    other.write("OrbTypes.xml", orb_file({field("OrbTypeId", "7")}));
    SourceCache cache;
    cache.offer(parse_sources_ahead(other.path()));
    const auto first = load_sources_shared(dir.path(), {}, cache);
    // Compares what the loads return, not the contents behind it: an unchanged folder has to give
    // the same set, not an equal copy.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(first, load_sources_shared(dir.path(), {}, cache));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->current.find(2)->field_text("Name"), "from a");

    // Each change makes a set of its own, equal to what a load without the cache reads.
    const std::function<void()> CHANGES[] = {
        [&] { dir.write("OrbTypes_a.xml", orb_file({field("OrbTypeId", "2") + field("Name", "changed")})); },
        [&] { dir.write("OrbTypes_b.xml", orb_file({field("OrbTypeId", "3")})); },
        [&] { std::filesystem::remove(dir.path() / "OrbTypes_a.xml"); },
        // Another load through the cache saw the change first: the shared set must not hide it.
        [&] {
            // The plain load puts the new bytes into the cache before the shared load runs. A
            // check that asked only whether the cache is up to date would then find no change and
            // return the old set.
            dir.write("OrbTypes_b.xml", orb_file({field("OrbTypeId", "3") + field("Name", "seen by a build")}));
            load_sources(dir.path(), {}, &cache);
        },
    };
    auto before = first;
    // The changes build on one another and must run in this order: b is added, a is removed, and b
    // is then rewritten.
    for (std::size_t k = 0; k < std::size(CHANGES); ++k) {
        SCOPED_TRACE(k);
        CHANGES[k]();
        const auto now = load_sources_shared(dir.path(), {}, cache);
        EXPECT_NE(now, before);
        const SourceSet fresh = load_sources(dir.path());
        EXPECT_EQ(now->current, fresh.current);
        EXPECT_EQ(now->loaded_files, fresh.loaded_files);
        before = now;
    }
    // The output names a source file: left out, so another set.
    const auto with_output = load_sources_shared(dir.path(), dir.path() / "OrbTypes_b.xml", cache);
    // No file has changed since the last load. The output path alone makes the difference, so it
    // has to be part of what decides whether a set can be given again.
    EXPECT_NE(with_output, before);
    EXPECT_EQ(with_output->skipped_files, std::vector<std::string>{"OrbTypes_b.xml"});
    EXPECT_EQ(with_output, load_sources_shared(dir.path(), dir.path() / "OrbTypes_b.xml", cache));
}

TEST(load_sources, failures_name_the_file_and_line) {
    struct Case { std::vector<std::pair<std::string, std::string>> files; std::string want; };
    // A bad id is reported at the line of the OrbTypeId, 4, and a missing one at the line where
    // its OrbType starts, 3. An id must be a plain whole number, so 12.0 and an empty text are
    // refused.
    const Case CASES[] = {
        {{}, "Keine OrbTypes*.xml im gewählten Ordner gefunden."},
        {{{"unrelated.xml", "<r/>"}}, "Keine OrbTypes*.xml im gewählten Ordner gefunden."},
        {{{"OrbTypes.xml", orb_file({field("OrbTypeId", "12.0")})}}, "OrbTypes.xml, Zeile 4: OrbTypeId '12.0' ist keine ganze Zahl."},
        {{{"OrbTypes.xml", orb_file({field("OrbTypeId", "")})}}, "OrbTypes.xml, Zeile 4: OrbTypeId '' ist keine ganze Zahl."},
        {{{"OrbTypes.xml", orb_file({field("Name", "x")})}}, "OrbTypes.xml, Zeile 3: OrbType ohne OrbTypeId."},
        {{{"OrbTypes.xml", cr_line_ends(orb_file({field("Name", "x")}))}}, "OrbTypes.xml, Zeile 3: OrbType ohne OrbTypeId."},
        {{{"OrbTypes.xml", orb_file({})}, {"OrbTypes_Z.xml", "<r>\n<OrbType>\n</r>"}}, "OrbTypes_Z.xml, Zeile 3, Spalte 3: ungültiges XML: mismatched tag"},
        // Two faults: the first file's is named first.
        {{{"OrbTypes.xml", orb_file({field("Name", "x")})}, {"OrbTypes_Z.xml", "<r>\n<OrbType>\n</r>"}}, "OrbTypes.xml, Zeile 3: OrbType ohne OrbTypeId."},
    };
    // A new folder and a new cache for each case keep files and parsed trees of one case out of
    // the next.
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        test::TempDir dir;
        for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
        EXPECT_EQ(load_error(dir), c.want);
        // The window's shared load names the same fault.
        SourceCache cache;
        try {
            load_sources_shared(dir.path(), {}, cache);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.want);
        }
    }
}

TEST(load_resources, maps_ids_to_names_and_never_fails) {
    test::TempDir dir;
    dir.write("Resources.xml",
              "<ArrayOfResource><Resource><ResourceId>1</ResourceId><Name>Iron</Name></Resource>"
              "<Resource><ResourceId>7</ResourceId></Resource>"
              "<Resource><ResourceId> 2 </ResourceId><Name></Name></Resource>"
              "<Resource><Name>no id</Name></Resource>"
              "<Resource><ResourceId>1</ResourceId><Name>Steel</Name></Resource></ArrayOfResource>");
    const auto r = load_resources(dir.path());
    // A repeated id takes the later name but keeps its first place, so 1 is Steel and still comes
    // first. A missing or empty name becomes "Resource " plus the id, and an entry without an id
    // is skipped. The id is not trimmed, which gives " 2 " as key and two blanks in its name.
    std::vector<std::pair<std::string, std::string>> got(r.begin(), r.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"1", "Steel"}, {"7", "Resource 7"}, {" 2 ", "Resource  2 "}}));

    // Binary bytes, mismatched tags and an empty file all give an empty map instead of an error,
    // so unreadable names cannot stop a load.
    for (const char* junk : {"\x01\x02\xff binary", "<a><b></a>", ""}) {
        dir.write("Resources.xml", junk);
        EXPECT_TRUE(load_resources(dir.path()).empty());
    }
    EXPECT_TRUE(load_resources(dir.path() / "missing").empty());
}

TEST(element_operations, set_text_replaces_in_place_or_appends_and_clear_keeps_the_container) {
    Element el = parse_xml("<OrbType>\n  <A>1</A>\n  <B>2</B>\n  <ChildTypes>\n    <OrbTypeFactor/>\n  </ChildTypes>\n</OrbType>",
                           "t.xml");
    // A is there already and is changed in place, with 2.0 written as 2. C and D are not, so they
    // are appended behind ChildTypes, which makes five children.
    set_text(el, "A", 2.0);
    set_text(el, "C", 0.125);
    set_text(el, "D", std::string("text"));
    // ASSERT, because the lines below index up to child 4 and would read past the end of a shorter
    // list.
    ASSERT_EQ(el.children.size(), 5u);
    EXPECT_EQ(el.children[0].text, "2");
    EXPECT_EQ(el.children[3].tag, "C");
    EXPECT_EQ(el.children[3].text, "0.125");
    EXPECT_EQ(el.children[4].text, "text");

    clear_childtypes(el);
    const Element* ct = el.find("ChildTypes");
    EXPECT_TRUE(ct->children.empty());
    // This is the white space that stood before the first entry. It stays, so clearing removes the
    // child elements and leaves the element's text alone.
    EXPECT_EQ(ct->text, "\n    ");
    EXPECT_EQ(el.children[2].tag, "ChildTypes");
}
