/*
 * Builds mods from small OrbTypes sets in a temporary folder with orbit, child, visual and
 * resource overrides, and compares output bytes, log lines and changed flags with exact
 * expectations. A test writes a set, fills an Overrides object, runs the build and looks at single
 * types of the result. Duplicates of moon types are numbered from just above the highest id in the
 * set, in the order of their child factors, so a changed factor or a new body shifts ids that
 * other tests use as override keys. Log lines are read by fixed index and shift with any line
 * added before them.
 */
#include "engine/error.h"
#include "field_checks.h"

#include <gtest/gtest.h>

using namespace engine;
using test::body;
using test::children;
using test::field;
using test::field_of;
using test::orb_file;

namespace {

// The second ResourceId has blanks around its 8, so an override keyed "8" does not find it.
// Maximum is the whole number 5, which the resource test expects back as 5.0.
const std::string RESOURCES =
    "\t\t<PossibleResources>\n\t\t\t<ResourcePrevalence>\n\t\t\t\t<ResourceId>7</ResourceId>\n\t\t\t\t<Prevalence>0.3</Prevalence>\n"
    "\t\t\t</ResourcePrevalence>\n\t\t\t<ResourcePrevalence>\n\t\t\t\t<ResourceId> 8 </ResourceId>\n"
    "\t\t\t\t<Prevalence>0.1</Prevalence>\n\t\t\t</ResourcePrevalence>\n\t\t</PossibleResources>\n"
    "\t\t<CommonBonuses>\n\t\t\t<BonusRange>\n\t\t\t\t<Type>Mining</Type>\n\t\t\t\t<Minimum>0.1</Minimum>\n"
    "\t\t\t\t<Maximum>5</Maximum>\n\t\t\t</BonusRange>\n\t\t</CommonBonuses>\n";

// Planet 3 lists itself (0.5), planet 7 (0.5) and planet 8; asteroid 5 sets the orbit maximum 0.8.
void write_set(const test::TempDir& dir) {
    // The star with id 1 has an orbit minimum but no maximum, which leaves one for an orbit
    // override to append. The highest id is 9, so duplicates start at 10.
    dir.write("OrbTypes.xml",
              orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "250", "375",
                             children({{"3", "0.5"}, {"7", "0.5"}, {"8", "1"}}) + RESOURCES),
                        body("5", "Ice Field", "Asteroid", "0.2", "0.8", "20", "40"),
                        body("7", "Seven", "Planet", "0.1", "0.2", "10", "10"),
                        body("8", "Eight", "Planet", "0.1", "0.2", "10", "10"),
                        body("9", "Nine", "Planet", "0.1", "0.2", "10", "10"),
                        field("OrbTypeId", "1") + field("Name", "Sun") + field("Category", "Star") +
                            field("DiameterMinimum", "100") + field("DiameterMaximum", "200") +
                            field("OrbitalDistanceFromSunRatioMinimum", "0.5")}));
}

// Returns the text of one type from its opening tag up to, but without, </OrbType>. For an absent
// id the search gives npos and substr throws std::out_of_range, so the test fails there instead of
// searching an empty string.
std::string type_section(const std::string& bytes, const std::string& id) {
    // The search starts at <OrbType>, so an OrbTypeId inside a ChildTypes entry, which follows
    // <OrbTypeFactor>, cannot match. The closing tag keeps id 1 from matching 10.
    const auto at = bytes.find("<OrbType>\r\n\t\t<OrbTypeId>" + id + "</OrbTypeId>");
    return bytes.substr(at, bytes.find("</OrbType>", at) - at);
}

}  // namespace

TEST(orbit_overrides, write_before_scaling_and_take_part_in_the_orbit_maximum) {
    test::TempDir dir;
    write_set(dir);
    Overrides o;
    // The four numbers are orbit minimum, orbit maximum, diameter minimum and diameter maximum.
    // They replace the source values before scaling, so one entry can move the results of types it
    // does not name.
    o.orbit_overrides.insert_or_assign(1, {0.35, 1.0, 150.0, 250.0});   // star
    // 1.6 is above the 0.8 of asteroid 5, so the orbit factor for planets and asteroids becomes
    // 1.0 / 1.6 = 0.625.
    o.orbit_overrides.insert_or_assign(9, {0.2, 1.6, 11.0, 12.5});      // new orbit maximum
    o.orbit_overrides.insert_or_assign(99, {1, 2, 3, 4});               // not in the set
    auto params = test::default_params();
    // Applied on top of the star's override: 150 becomes 75 and 250 becomes 125.
    params.star_diameter_factor = 0.5;
    const auto r = test::build(dir.path(), params, o);
    // Id 99 is listed although no type has it. The line names the keys handed in, and an unknown
    // one does not fail the build.
    EXPECT_EQ(r.log[2], "Manuelle Overrides aktiv für Ids: [1, 9, 99]");
    EXPECT_EQ(r.log[5], "Quelldaten Max-Orbit (Planet/Asteroid): 1.6000  |  Dein Zielwert: 1.0  |  → berechneter Faktor: 0.6250");
    // Times 0.625, planet 9 goes from 1.6 to 1, asteroid 5 from 0.8 to 0.5 and planet 3 from 0.4
    // to 0.25. The star keeps 0.35 and 1 because the orbit factor is not applied to it. Planet 9's
    // diameter 12.5 is written as the whole number 12.
    const test::FieldCase CASES[] = {
        {"1", "OrbitalDistanceFromSunRatioMinimum", "0.35"}, {"1", "OrbitalDistanceFromSunRatioMaximum", "1"},
        {"1", "DiameterMinimum", "75"},  {"1", "DiameterMaximum", "125"},
        {"9", "OrbitalDistanceFromSunRatioMaximum", "1"},     {"9", "DiameterMaximum", "12"},
        {"5", "OrbitalDistanceFromSunRatioMaximum", "0.5"},   {"3", "OrbitalDistanceFromSunRatioMaximum", "0.25"},
    };
    test::expect_fields(r.bytes, CASES);
    // The star lacked the orbit maximum: it is appended at the end of the type.
    EXPECT_NE(type_section(r.bytes, "1").find("<OrbitalDistanceFromSunRatioMinimum>0.35</OrbitalDistanceFromSunRatioMinimum>"
                                              "\r\n\t\t<OrbitalDistanceFromSunRatioMaximum>1</OrbitalDistanceFromSunRatioMaximum>"
                                              "\r\n\t"),
              std::string::npos);
}

TEST(orbit_overrides, supply_missing_orbit_fields_so_the_build_succeeds) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({field("OrbTypeId", "4") + field("Name", "Bare") + field("Category", "Planet")}));
    Overrides o;
    // The type has neither orbit nor diameter fields, so these values must be in place before the
    // build looks for the orbit maximum. That maximum is then 0.5, the factor is 2 and the orbit
    // is written as 1, while the diameter stays 20.
    o.orbit_overrides.insert_or_assign(4, {0.1, 0.5, 10.0, 20.0});
    const auto r = test::build(dir.path(), test::default_params(), o);
    EXPECT_EQ(field_of(r.bytes, "4", "OrbitalDistanceFromSunRatioMaximum"), "1");
    EXPECT_EQ(field_of(r.bytes, "4", "DiameterMaximum"), "20");
}

TEST(child_overrides, remove_update_and_add_entries_with_log_lines) {
    test::TempDir dir;
    write_set(dir);
    Overrides o;
    // The map is the complete list of children wanted, not a set of edits: a source child missing
    // from it is removed. Here 8 goes, 3 and 7 get new factors, and 9 and 12, which the source
    // list lacks, are added. An added child with nullopt gets the factor 0.05.
    ChildFactors wanted;
    wanted.insert_or_assign(7, 0.2);
    wanted.insert_or_assign(3, 0.0);
    wanted.insert_or_assign(12, std::nullopt);
    // 9 is inserted after 12, yet it comes first in both the log and the written list, so
    // additions do not follow the order of these calls.
    wanted.insert_or_assign(9, std::nullopt);
    o.child_overrides.insert_or_assign(3, wanted);
    o.child_overrides.insert_or_assign(9, ChildFactors{});  // no ChildTypes: one is appended, empty
    o.child_overrides.insert_or_assign(42, ChildFactors{});
    const auto r = test::build(dir.path(), test::default_params(), o);
    // The new factors of 3 and 7 have no line among these. Parent 42 is named although it is not
    // in the set, and child 12, which has no type to take a name from, shows its id instead.
    const std::vector<std::string> want = {
        "Kind-Auswahl-Overrides aktiv für Eltern-Ids: [3, 9, 42]",
        "  Kind 8 aus 3 (Rock) entfernt.",
        "  Kind 9 (Nine) zu 3 (Rock) hinzugefügt (Factor=0.05).",
        "  Kind 12 (12) zu 3 (Rock) hinzugefügt (Factor=0.05).",
    };
    EXPECT_EQ(std::vector<std::string>(r.log.begin() + 2, r.log.begin() + 6), want);
    // Targets follow the overridden list: 3 (0.0), 7 (0.2) and 9 (0.05); 8 is gone.
    EXPECT_EQ(r.log[9], "Als Mond referenzierte Planeten-Typen: [3, 7, 9]");
    // Sorted by factor, highest first. This order hands out the duplicate ids, so a changed child
    // factor also changes which planet gets 10.
    EXPECT_EQ(r.log[10], "Mond-Typen nach Wichtigkeit sortiert: 7(Seven:0.200), 9(Nine:0.050), 3(Rock:0.000)");
    const std::string rock = type_section(r.bytes, "3");
    // The kept children 3 and 7 stay in source order and the added ones follow, with the ids of
    // the duplicates in place of the originals. The first and the last entry both read 12: the
    // first is planet 3's duplicate with factor 0.0, the last the added child 12 with 0.05.
    const std::string want_children =
        "<ChildTypes>\r\n"
        "\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>12</OrbTypeId>\r\n\t\t\t\t<Factor>0.0</Factor>\r\n\t\t\t</OrbTypeFactor>\r\n"
        "\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>10</OrbTypeId>\r\n\t\t\t\t<Factor>0.2</Factor>\r\n\t\t\t</OrbTypeFactor>\r\n"
        "\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>11</OrbTypeId>\r\n\t\t\t\t<Factor>0.05</Factor>\r\n\t\t\t</OrbTypeFactor>\r\n"
        "\t\t\t<OrbTypeFactor>\r\n\t\t\t\t<OrbTypeId>12</OrbTypeId>\r\n\t\t\t\t<Factor>0.05</Factor>\r\n\t\t\t</OrbTypeFactor>\r\n"
        "\t\t</ChildTypes>";
    // Duplicates: 7 -> 10, 9 -> 11, 3 -> 12; the undefined child 12 is given out too.
    EXPECT_EQ(r.log[11], "Neue Mond-Duplikat-Ids: {7: 10, 9: 11, 3: 12}");
    EXPECT_NE(rock.find(want_children), std::string::npos) << rock;
    EXPECT_NE(type_section(r.bytes, "9").find("<ChildTypes></ChildTypes>"), std::string::npos);
}

TEST(child_overrides, keep_both_copies_of_a_twice_listed_child_and_update_the_later) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({body("1", "A", "Planet", "0.1", "0.4", "10", "10",
                                             children({{"2", "0.5"}, {"2", "0.7"}})),
                                        body("2", "B", "Asteroid", "0.1", "0.4", "10", "10")}));
    Overrides o;
    // One entry meets two source entries for child 2. The later takes 0.25 in place of 0.7, and
    // the earlier keeps 0.5. The checks can search the whole output because these factors stand
    // nowhere else in it.
    o.child_overrides.insert_or_assign(1, ChildFactors{{2, 0.25}});
    const auto r = test::build(dir.path(), test::default_params(), o);
    EXPECT_NE(r.bytes.find("<Factor>0.5</Factor>"), std::string::npos);
    EXPECT_NE(r.bytes.find("<Factor>0.25</Factor>"), std::string::npos);
    EXPECT_EQ(r.bytes.find("<Factor>0.7</Factor>"), std::string::npos);
}

TEST(visual_overrides, write_numbers_and_colours_and_reach_moon_duplicates) {
    test::TempDir dir;
    write_set(dir);
    Overrides o;
    OrderedMap<std::string, VisualValue> rock;
    // The type of a value decides its text: the double 1.0 is written as 1.0, the integer 1 as 1,
    // and a string as it stands.
    rock.insert_or_assign("CloudDensity", VisualValue{Value{1.0}});
    rock.insert_or_assign("SeaLevelMinimum", VisualValue{Value{std::int64_t{1}}});
    rock.insert_or_assign("Mood", VisualValue{Value{std::string("calm")}});
    // Colour channels are written as whole numbers, with the fraction cut off: 127.9 gives 127,
    // not 128. The string "12" is accepted because it reads as a number.
    rock.insert_or_assign("CloudColor", VisualValue{ColourValue{{"B", Value{127.9}}, {"R", Value{std::string("12")}}}});
    o.visual_overrides.insert_or_assign(3, rock);
    // Keyed by the id the duplicate of 3 gets; applied before the moon's own fields.
    OrderedMap<std::string, VisualValue> moon;
    moon.insert_or_assign("CloudDensity", VisualValue{Value{0.5}});
    // The duplicate's own name is written after the visual overrides, so this entry is lost and
    // the name becomes Seven(P).
    moon.insert_or_assign("Name", VisualValue{Value{std::string("ignored")}});
    o.visual_overrides.insert_or_assign(12, moon);
    const auto r = test::build(dir.path(), test::default_params(), o);
    EXPECT_EQ(r.log[2], "Visuelle Overrides aktiv für Ids: [3, 12]");
    const std::string base = type_section(r.bytes, "3");
    // The source type has none of these fields, so they are appended at its end in the order of
    // insertion, and the channels keep their order inside CloudColor.
    EXPECT_NE(base.find("<CloudDensity>1.0</CloudDensity>\r\n\t\t<SeaLevelMinimum>1</SeaLevelMinimum>\r\n\t\t<Mood>calm</Mood>"
                        "\r\n\t\t<CloudColor>\r\n\t\t\t<B>127</B>\r\n\t\t\t<R>12</R>\r\n\t\t</CloudColor>\r\n\t"),
              std::string::npos)
        << base;
    // Planet 8 has factor 1 and gets 10. Planets 3 and 7 tie at 0.5 and 3 stays ahead, so they get
    // 11 and 12. The index is 8 because one override line is logged here, where the child test has
    // four and reads the same line at 11.
    EXPECT_EQ(r.log[8], "Neue Mond-Duplikat-Ids: {8: 10, 3: 11, 7: 12}");
    // 3's duplicate carries 3's visual values; the entry for 12 changes 7's duplicate.
    EXPECT_EQ(field_of(r.bytes, "11", "CloudDensity"), "1.0");
    EXPECT_EQ(field_of(r.bytes, "12", "CloudDensity"), "0.5");
    EXPECT_EQ(field_of(r.bytes, "12", "Name"), "Seven(P)");
}

TEST(visual_overrides, change_the_first_of_a_repeated_field_and_append_new_ones_in_their_order) {
    test::TempDir dir;
    dir.write("OrbTypes.xml", orb_file({body("1", "A", "Planet", "0.1", "0.4", "10", "10",
                                             test::field("Glow", "1") + test::field("Glow", "2"))}));
    Overrides o;
    OrderedMap<std::string, VisualValue> a;
    a.insert_or_assign("Haze", VisualValue{Value{std::int64_t{4}}});
    // The source has Glow twice: the first becomes 3 and the second keeps 2. As it exists already
    // it is not appended, so Haze and Dust end up side by side although Glow was inserted between
    // them.
    a.insert_or_assign("Glow", VisualValue{Value{std::int64_t{3}}});
    a.insert_or_assign("Dust", VisualValue{Value{std::int64_t{5}}});
    o.visual_overrides.insert_or_assign(1, a);
    const std::string type = type_section(test::build(dir.path(), test::default_params(), o).bytes, "1");
    EXPECT_NE(type.find("<Glow>3</Glow>\r\n\t\t<Glow>2</Glow>"), std::string::npos) << type;
    EXPECT_NE(type.find("<Haze>4</Haze>\r\n\t\t<Dust>5</Dust>"), std::string::npos) << type;
}

TEST(resource_overrides, apply_to_planets_unscaled_and_to_duplicates_scaled) {
    test::TempDir dir;
    write_set(dir);
    Overrides o;
    // Planet 3's entries go in first and are carried into its duplicate, where they are multiplied
    // by the moon resource factor 2.5. The entry for the duplicate itself is written last and as
    // given.
    ResourceOverride planet;
    planet.resources.insert_or_assign("7", Value{0.5});
    planet.resources.insert_or_assign("12", Value{std::string("0.25")});
    planet.resources.insert_or_assign("8", Value{std::int64_t{1}});  // the source writes " 8 ": no match
    // With nullopt for the maximum, the source's 5 stays the base value, and it is scaled for the
    // duplicate like the overridden minimum.
    planet.bonuses.insert_or_assign("Mining", BonusBounds{Value{0.2}, std::nullopt});
    o.resource_overrides.insert_or_assign(3, planet);
    ResourceOverride star;
    star.resources.insert_or_assign("7", Value{9.0});
    o.resource_overrides.insert_or_assign(1, star);
    ResourceOverride moon;
    moon.resources.insert_or_assign("12", Value{0.4});
    o.resource_overrides.insert_or_assign(11, moon);  // the id 3's duplicate gets
    const auto r = test::build(dir.path(), test::default_params(), o);
    const std::string base = type_section(r.bytes, "3");
    const std::string dup = type_section(r.bytes, "11");
    // Collects the prevalences in document order. 12 is the length of <Prevalence>, and the
    // leading < keeps the ResourcePrevalence tags from matching.
    auto prevalences = [](const std::string& s) {
        std::vector<std::string> out;
        for (auto at = s.find("<Prevalence>"); at != std::string::npos; at = s.find("<Prevalence>", at + 1))
            out.push_back(s.substr(at + 12, s.find("</Prevalence>", at) - at - 12));
        return out;
    };
    // 7 is changed in place to 0.5, " 8 " keeps 0.1, and 12 and 8 are appended in the order of
    // insertion. The integer 1 is written as 1.0 here, unlike a visual value.
    EXPECT_EQ(prevalences(base), (std::vector<std::string>{"0.5", "0.1", "0.25", "1.0"}));
    // 0.5, 0.1 and 1 times 2.5 give 1.25, 0.25 and 2.5. Resource 12 would be 0.625 by scaling, but
    // the duplicate's own entry sets it to 0.4.
    EXPECT_EQ(prevalences(dup), (std::vector<std::string>{"1.25", "0.25", "0.4", "2.5"}));
    EXPECT_EQ(field_of(r.bytes, "3", "Minimum"), "0.2");
    EXPECT_EQ(field_of(r.bytes, "3", "Maximum"), "5.0");
    EXPECT_EQ(field_of(r.bytes, "11", "Minimum"), "0.5");
    EXPECT_EQ(field_of(r.bytes, "11", "Maximum"), "12.5");
    // The star's entry is ignored without an error: no resource reaches its type.
    EXPECT_EQ(type_section(r.bytes, "1").find("Prevalence"), std::string::npos);
}

TEST(overrides, unreadable_values_fail_the_build_with_their_place) {
    // One case holds one bad value and the exact message for it, which names the file, the type
    // and the field, so a change of wording must be made here too.
    struct Case { std::function<void(Overrides&)> set; std::string want; };
    const Case CASES[] = {
        {[](Overrides& o) {
             ResourceOverride r;
             r.resources.insert_or_assign("7", Value{std::string("viel")});
             o.resource_overrides.insert_or_assign(3, r);
         },
         "OrbTypes.xml, OrbTypeId 3: Prevalence von Ressource '7' 'viel' ist keine Zahl."},
        {[](Overrides& o) {
             ResourceOverride r;
             r.bonuses.insert_or_assign("Mining", BonusBounds{std::nullopt, Value{std::string("x")}});
             o.resource_overrides.insert_or_assign(3, r);
         },
         "OrbTypes.xml, OrbTypeId 3: Bonus 'Mining' Maximum 'x' ist keine Zahl."},
        {[](Overrides& o) {
             OrderedMap<std::string, VisualValue> v;
             v.insert_or_assign("CloudColor", VisualValue{ColourValue{{"R", Value{std::string("rot")}}}});
             o.visual_overrides.insert_or_assign(3, v);
         },
         "OrbTypes.xml, OrbTypeId 3: CloudColor/R 'rot' ist keine Zahl."},
        // What callers hand in must not break the mod file's XML.
        {[](Overrides& o) {
             OrderedMap<std::string, VisualValue> v;
             // A visual key becomes a tag name, so it has to be a valid XML name. A slash is not
             // allowed in one, nor is the space in the channel name of the next case.
             v.insert_or_assign("AtmosphereC/lor", VisualValue{Value{1.0}});
             o.visual_overrides.insert_or_assign(3, v);
         },
         "OrbTypes.xml, OrbTypeId 3: 'AtmosphereC/lor' ist kein gültiger XML-Name."},
        {[](Overrides& o) {
             OrderedMap<std::string, VisualValue> v;
             v.insert_or_assign("CloudColor", VisualValue{ColourValue{{"R G", Value{1.0}}}});
             o.visual_overrides.insert_or_assign(3, v);
         },
         "OrbTypes.xml, OrbTypeId 3: 'R G' ist kein gültiger XML-Name."},
        {[](Overrides& o) {
             OrderedMap<std::string, VisualValue> v;
             v.insert_or_assign("Mood", VisualValue{Value{std::string("calm\x01")}});
             o.visual_overrides.insert_or_assign(3, v);
         },
         "OrbTypes.xml, OrbTypeId 3: Override für Mood enthält Zeichen, die XML nicht erlaubt."},
        {[](Overrides& o) {
             ResourceOverride r;
             // The bytes after the 9 are U+FFFE in UTF-8, which XML 1.0 excludes even when
             // escaped. The same holds for the control character in the case before.
             r.resources.insert_or_assign("9\xef\xbf\xbe", Value{0.5});
             o.resource_overrides.insert_or_assign(3, r);
         },
         "OrbTypes.xml, OrbTypeId 3: ResourceId '9\xef\xbf\xbe' enthält Zeichen, die XML nicht erlaubt."},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.want);
        test::TempDir dir;
        write_set(dir);
        Overrides o;
        c.set(o);
        try {
            test::build(dir.path(), test::default_params(), o);
            // Reached when the build accepts the bad value. Without it such a case would pass in
            // silence.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.want);
        }
    }
}

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ChangedFamilies. It makes a failed comparison show the four flags by name.
void PrintTo(const ChangedFamilies& c, std::ostream* os) {
    *os << "{orbit " << c.orbit << ", child " << c.child << ", visual " << c.visual << ", resource " << c.resource << "}";
}
}  // namespace engine

namespace {

// Planet 3 lists itself (0.5) and planet 4 (1), so 4 gets duplicate 5 and 3 gets 6.
void write_changes_set(const test::TempDir& dir, const std::string& prevalence = "0.3") {
    const std::string look = field("CloudDensity", "0.5") + "\t\t<CloudColor><R>12</R></CloudColor>\n";
    // The prevalence goes into the XML as raw text, so a test can also pass one that is not a
    // number.
    const std::string resources =
        "\t\t<PossibleResources><ResourcePrevalence><ResourceId>7</ResourceId><Prevalence>" + prevalence +
        "</Prevalence></ResourcePrevalence></PossibleResources>\n"
        "\t\t<CommonBonuses><BonusRange><Type>Mining</Type><Minimum>0.1</Minimum><Maximum>5</Maximum></BonusRange>"
        "</CommonBonuses>\n";
    dir.write("OrbTypes.xml", orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "250.0", "375",
                                             children({{"3", "0.5"}, {"4", "1"}}) + look + resources),
                                        body("4", "Ash", "Planet", "0.2", "0.8", "10", "10")}));
}

// Every family holds entries, each equal to what its types hold without it; texts
// differ in form only ("250.0" and 250, "1" and 1.0, "5" and 5).
Overrides equal_to_source() {
    Overrides o;
    o.orbit_overrides.insert_or_assign(3, {0.1, 0.4, 250.0, 375.0});
    o.orbit_overrides.insert_or_assign(4, {0.2, 0.8, 10.0, 10.0});
    o.child_overrides.insert_or_assign(3, ChildFactors{{3, 0.5}, {4, 1.0}});
    OrderedMap<std::string, VisualValue> rock;
    rock.insert_or_assign("CloudDensity", VisualValue{Value{0.5}});
    rock.insert_or_assign("CloudColor", VisualValue{ColourValue{{"R", Value{std::int64_t{12}}}}});
    o.visual_overrides.insert_or_assign(3, rock);
    // Id 6 is the duplicate of planet 3 and takes over its CloudDensity of 0.5, so the same value
    // keyed by 6 changes nothing.
    o.visual_overrides.insert_or_assign(6, OrderedMap<std::string, VisualValue>{{"CloudDensity", VisualValue{Value{0.5}}}});
    ResourceOverride planet;
    planet.resources.insert_or_assign("7", Value{0.3});
    planet.bonuses.insert_or_assign("Mining", BonusBounds{Value{0.1}, Value{std::int64_t{5}}});
    o.resource_overrides.insert_or_assign(3, planet);
    ResourceOverride moon;  // the moon resource factor 2.5 gives 3's duplicate 0.75
    moon.resources.insert_or_assign("7", Value{0.75});
    o.resource_overrides.insert_or_assign(6, moon);
    return o;
}

// Runs a whole build with default parameters, discards the log and keeps the flags that tell which
// override families changed a value.
ChangedFamilies changed_by(const test::TempDir& dir, const Overrides& o) {
    return build_mod_with_moons(dir.path(), test::default_params(), [](std::string_view) {}, o).changed;
}

}  // namespace

TEST(build_mod, reports_only_the_override_families_that_change_a_value) {
    test::TempDir dir;
    write_changes_set(dir);
    // The cases below differ from this baseline by one edit, so their results mean something only
    // if the baseline reports no change. ASSERT stops the test when it does not.
    ASSERT_EQ(changed_by(dir, equal_to_source()), ChangedFamilies{});

    struct Case { const char* what; std::function<void(Overrides&)> edit; ChangedFamilies want; };
    const Case CASES[] = {
        {"orbit", [](Overrides& o) { (*o.orbit_overrides.find(4))[3] = 11.0; }, {.orbit = true}},
        {"child removed", [](Overrides& o) { *o.child_overrides.find(3) = ChildFactors{{3, 0.5}}; }, {.child = true}},
        {"child factor", [](Overrides& o) { *o.child_overrides.find(3)->find(4) = 0.9; }, {.child = true}},
        {"colour channel added",
         [](Overrides& o) {
             // The new value holds G alone. The source colour has just R, so G is a channel the
             // type did not have before.
             o.visual_overrides.find(3)->insert_or_assign("CloudColor", VisualValue{ColourValue{{"G", Value{0.0}}}});
         },
         {.visual = true}},
        {"duplicate's visual value",
         [](Overrides& o) { o.visual_overrides.find(6)->insert_or_assign("CloudDensity", VisualValue{Value{0.6}}); },
         {.visual = true}},
        {"planet's bonus", [](Overrides& o) { o.resource_overrides.find(3)->bonuses.find("Mining")->max = Value{6.0}; },
         {.resource = true}},
        // Unscaled, where scaling alone gives the duplicate 0.75.
        {"duplicate's prevalence",
         [](Overrides& o) { o.resource_overrides.find(6)->resources.insert_or_assign("7", Value{0.3}); },
         {.resource = true}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one edit from showing up in the next. The edits
        // dereference what find returns, so the ids and keys they use must exist in
        // equal_to_source.
        Overrides o = equal_to_source();
        c.edit(o);
        EXPECT_EQ(changed_by(dir, o), c.want);
    }
}

TEST(build_mod, a_duplicate_override_for_a_prevalence_that_does_not_scale_changes_the_resources) {
    test::TempDir dir;
    // "viel" cannot be multiplied by 2.5, and as source text it does not stop the build, unlike
    // the same word in an override. The 0.75 that equals the scaled value of 0.3 elsewhere has
    // nothing to equal here, so it counts as a change.
    write_changes_set(dir, "viel");
    Overrides o;
    ResourceOverride moon;
    moon.resources.insert_or_assign("7", Value{0.75});
    o.resource_overrides.insert_or_assign(6, moon);
    EXPECT_EQ(changed_by(dir, o), ChangedFamilies{.resource = true});
}
