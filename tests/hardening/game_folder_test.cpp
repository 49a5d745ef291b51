// lunavex-cli run as a process against a game folder set up the way a modder's real
// one can be: the source folder must come out byte for byte as it went in, and the
// run must end (never block) with the exit code and message each case calls for.
#include "hardening_support.h"

#include <expat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using test::body;
using test::children;
using test::orb_file;

namespace {

using Outcome = test::ProcessResult;

// The defaults describe a plain run with its output read and its memory unlimited, so a test sets
// only the field it is about. run_cli carries both fields over into the process request.
struct RunOptions {
    bool close_stdout = false;      // the reader of the log goes away at once
    rlim_t address_space = 0;       // a memory limit, 0 for none
};

// Runs lunavex-cli with `args`; a run that has not ended after a minute is killed and
// reported as code -2, with what it was doing.
Outcome run_cli(const std::vector<std::string>& args, const RunOptions& o = {}) {
    // The program path goes in first as argv[0], with the caller's arguments after it in their
    // order. The deadline is what makes a blocked run visible: a child stuck on opening a FIFO
    // comes back as a failed exit code and does not hang the whole test program.
    test::ProcessRequest request;
    request.argv = {LUNAVEX_CLI};
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    if (o.close_stdout) request.out = test::Stream::closed;
    request.address_space = o.address_space;
    request.deadline = std::chrono::minutes(1);
    return test::run_process(request);
}

// True when a namespace-aware reader takes the document.
bool namespace_well_formed(const std::string& bytes, std::string* why) {
    // The NS variant of the expat parser reports a prefix without a declaration in scope as an
    // error, which a plain parser would accept. The null encoding leaves the choice to the
    // document, and the space only separates namespace and local name in reported names.
    XML_Parser p = XML_ParserCreateNS(nullptr, ' ');
    // XML_TRUE marks this as the last piece, so a document that stops halfway fails too. The
    // length is passed as an int, which limits the text to under 2 GiB.
    const bool ok = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    // The error code belongs to the parser, so it has to be fetched before XML_ParserFree. On
    // success *why keeps whatever it held before.
    if (!ok) *why = XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return ok;
}

// Planet 3 lists itself as a child, which makes the build add a moon duplicate of it; asteroid 5
// gives the set a second type and the highest id.
std::string planet_set() {
    return orb_file({body("3", "Rock", "Planet", "0.1", "0.4", "250", "375", children({{"3", "0.5"}})),
                     body("5", "Ice", "Asteroid", "0.2", "0.8", "20", "40")});
}
// Declares only resource 7, written as Resources.xml next to the base file by SetUp.
const std::string RESOURCES = "<ArrayOfResource><Resource><ResourceId>7</ResourceId><Name>Gold</Name></Resource>"
                              "</ArrayOfResource>";

// The members are public because the lambdas in the case table reach them through a game_folder
// reference, which protected access would not allow from the test classes derived from it.
class game_folder : public ::testing::Test {
public:
    // Also called by hand between the cases of the table test, after the whole temporary folder
    // was deleted. It therefore creates every folder it needs and relies on nothing left from
    // before.
    void SetUp() override {
        fs::create_directories(src);
        fs::create_directories(out_dir);
        tmp.write("src/OrbTypes.xml", planet_set());
        tmp.write("src/Resources.xml", RESOURCES);
    }

    // The source folder's fingerprint without the files named in `outputs`.
    std::map<std::string, std::uint64_t> sources_now(const std::vector<std::string>& outputs = {}) {
        // The fingerprint covers regular files only, so a FIFO placed in the source folder is
        // skipped and not opened, which would block the test itself.
        auto f = test::folder_fingerprint(src);
        for (const auto& o : outputs) f.erase(o);
        return f;
    }

    // Only the output path varies between runs; further options are appended by the caller. It
    // changes no member, so several threads may call it at once.
    std::vector<std::string> args(const std::string& out) { return {"--source", src.string(), "--out", out}; }

    // The cases below prepare the folders through these.
    test::TempDir tmp;
    // Both paths are built from tmp, so tmp has to stay declared above them: members are
    // initialized in order of declaration.
    const fs::path src = tmp.path() / "src";
    const fs::path out_dir = tmp.path() / "out";
};

// A case: how the folder is prepared, the arguments, and what must come of it.
struct Case {
    // Shown through SCOPED_TRACE, so a failure in the shared loop tells which case it belongs to.
    std::string name;
    // Runs after SetUp and before the source fingerprint is taken, so files it adds or replaces
    // count as sources that must stay unchanged.
    std::function<std::vector<std::string>(game_folder&)> prepare;  // returns the arguments
    int code;
    // Each text is searched for on its own, so their order and the wording between them are free.
    // An empty list would check nothing but the exit code.
    std::vector<std::string> err_has;  // texts the error output must hold
    RunOptions options{};
};

}  // namespace

// Exit code 1 stands here for a refused or unreadable file and 2 for an option or JSON file that
// cannot be accepted. The table keeps the two apart, so a case that fails for another reason than
// its own is noticed.
TEST_F(game_folder, refused_targets_and_hostile_entries_end_with_a_clear_error_and_no_harm) {
    const std::vector<Case> cases = {
        {"base file as target", [](game_folder& g) { return g.args((g.src / "OrbTypes.xml").string()); }, 1,
         {"OrbTypes.xml", "Quelldatei"}},
        {"base file through ..",
         [](game_folder& g) { return g.args((g.out_dir / ".." / "src" / "." / "OrbTypes.xml").string()); }, 1,
         {"Quelldatei"}},
        {"Resources.xml as target", [](game_folder& g) { return g.args((g.src / "Resources.xml").string()); }, 1,
         {"Resources.xml", "Quelldatei"}},
        {"link to the base file",
         [](game_folder& g) {
             // The target path lies outside the source folder and only its resolved file is the
             // base file. Comparing the spelled paths would miss that, and writing through the
             // link would overwrite the source.
             fs::create_symlink(g.src / "OrbTypes.xml", g.out_dir / "mod.xml");
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"mod.xml", "OrbTypes.xml"}},
        {"configuration naming the base file",
         [](game_folder& g) {
             // The path is put into the JSON text without escaping, which works as long as the
             // temporary path holds no quote or backslash.
             g.tmp.write("cfg.json", "{\"source_folder\": \"" + g.src.string() + "\", \"output_path\": \"" +
                                         (g.src / "OrbTypes.xml").string() + "\"}");
             return std::vector<std::string>{"--config", (g.tmp.path() / "cfg.json").string()};
         },
         1, {"Quelldatei"}},
        {"another mod's file in the game folder as target",
         [](game_folder& g) {
             // The content is a valid type set without any sign of being an earlier output.
             // Earlier outputs in the same folder may be replaced, as a later test shows, so the
             // name pattern alone cannot decide.
             g.tmp.write("src/OrbTypes_TerraformingXL.xml", planet_set());
             return g.args((g.src / "OrbTypes_TerraformingXL.xml").string());
         },
         1, {"OrbTypes_TerraformingXL.xml", "nicht von Lunavex"}},
        {"any other file of the game folder as target",
         [](game_folder& g) {
             // This name does not look like a type file at all, so the refusal must not depend on
             // the OrbTypes prefix.
             g.tmp.write("src/LICENSE", "all rights reserved");
             return g.args((g.src / "LICENSE").string());
         },
         1, {"LICENSE", "nicht von Lunavex"}},
        {"link to another mod's file",
         [](game_folder& g) {
             g.tmp.write("src/OrbTypes_other.xml", planet_set());
             fs::create_symlink(g.src / "OrbTypes_other.xml", g.out_dir / "mod.xml");
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"OrbTypes_other.xml", "nicht von Lunavex"}},
        {"device as target", [](game_folder& g) { return g.args("/dev/null"); }, 1, {"/dev/null", "Gerät"}},
        {"FIFO as target",
         [](game_folder& g) {
             ::mkfifo((g.out_dir / "mod.xml").c_str(), 0644);
             // Opening a FIFO for writing normally waits for a reader, and none ever comes here.
             // The run has to look at the file type before it opens the target.
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"FIFO"}},
        {"FIFO as extension file",
         [](game_folder& g) {
             ::mkfifo((g.src / "OrbTypes_z.xml").c_str(), 0644);
             // The FIFO matches the name of an extension file, so it is met while the sources are
             // gathered, not as the target.
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"OrbTypes_z.xml", "FIFO"}},
        {"FIFO as base file",
         [](game_folder& g) {
             // mkfifo fails on a path that exists, so the regular base file has to go first.
             fs::remove(g.src / "OrbTypes.xml");
             // A readable type file stays beside the FIFO. The expected name OrbTypes.xml is not
             // part of OrbTypes_a.xml, so the message has to name the base file itself.
             g.tmp.write("src/OrbTypes_a.xml", planet_set());
             ::mkfifo((g.src / "OrbTypes.xml").c_str(), 0644);
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"OrbTypes.xml", "FIFO"}},
        {"invalid moon suffix",
         [](game_folder& g) {
             auto a = g.args((g.out_dir / "mod.xml").string());
             // Character 1 is not allowed in an XML 1.0 document, not even as a character
             // reference, so no mod could hold names with this suffix.
             a.insert(a.end(), {"--moon-suffix", "\x01"});
             return a;
         },
         2, {"--moon-suffix"}},
        {"invalid moon suffix in a configuration",
         [](game_folder& g) {
             g.tmp.write("cfg.json", "{\"source_folder\": \"" + g.src.string() + "\", \"output_path\": \"" +
                                         (g.out_dir / "mod.xml").string() + "\", \"moon_suffix\": \"\\u0001\"}");
             return std::vector<std::string>{"--config", (g.tmp.path() / "cfg.json").string()};
         },
         2, {"moon_suffix"}},
        {"overrides nested 100,000 deep",
         [](game_folder& g) {
             // A reader that calls itself for each level could use up its stack at this depth and
             // die from a signal. Exit code 2 with a message shows that the depth was limited
             // first.
             g.tmp.write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
             auto a = g.args((g.out_dir / "mod.xml").string());
             a.insert(a.end(), {"--overrides", (g.tmp.path() / "deep.json").string()});
             return a;
         },
         2, {"deep.json", "verschachtelt"}},
        {"configuration nested 100,000 deep",
         [](game_folder& g) {
             // The brackets sit inside an object here, so the text starts like a normal
             // configuration and the depth is reached within a value.
             g.tmp.write("deep.json", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
             return std::vector<std::string>{"--config", (g.tmp.path() / "deep.json").string()};
         },
         2, {"deep.json", "verschachtelt"}},
        {"configuration of 65 MiB",
         [](game_folder& g) {
             // 65 MiB of letters plus 9 characters around them: just over 1 MiB beyond the limit
             // of 64 MiB that the message names.
             g.tmp.write("huge.json", "{\"a\": \"" + std::string(65u << 20, 'a') + "\"}");
             return std::vector<std::string>{"--config", (g.tmp.path() / "huge.json").string()};
         },
         2, {"huge.json", "64 MiB"}},
        {"overrides of two million values",
         [](game_folder& g) {
             // One zero and 2,000,000 more make 2,000,001 values in about 4 MB of text. That is
             // far below the size limit, so only a limit on the number of values can refuse it.
             std::string many = "{\"a\": [0";
             for (int i = 0; i < 2'000'000; ++i) many += ",0";
             g.tmp.write("many.json", many + "]}");
             auto a = g.args((g.out_dir / "mod.xml").string());
             a.insert(a.end(), {"--overrides", (g.tmp.path() / "many.json").string()});
             return a;
         },
         2, {"many.json", "Werten"}},
        {"CR-only line ends",
         [](game_folder& g) {
             std::string text = orb_file({body("x3", "Rock", "Planet", "0.1", "0.4", "250", "375")});
             std::replace(text.begin(), text.end(), '\n', '\r');
             g.tmp.write("src/OrbTypes.xml", text);
             return g.args((g.out_dir / "mod.xml").string());
         },
         1, {"Zeile 4"}},
    };
    // Each case starts from a newly built folder, because the cases leave links, FIFOs and
    // replaced base files behind that would change the result of the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tmp.path());
        SetUp();
        const auto args = c.prepare(*this);
        // Taken after prepare and before the run, so the comparison further down sees only what
        // the run did.
        const auto before = sources_now();
        struct stat null_before {};
        ::stat("/dev/null", &null_before);
        const Outcome r = run_cli(args, c.options);
        EXPECT_EQ(r.code, c.code) << r;
        for (const auto& text : c.err_has) EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        // This line of the log lists the loaded files. Its absence shows that the run stopped
        // before it got as far as reporting a finished load.
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
        EXPECT_EQ(sources_now(), before);
        // symlink_status does not follow links, so a link left at the target counts as a link
        // here, and a missing file or a FIFO passes as well.
        EXPECT_NE(fs::symlink_status(out_dir / "mod.xml").type(), fs::file_type::regular) << "a file was written";
        struct stat null_after {};
        ::stat("/dev/null", &null_after);
        // Writing a temporary file and renaming it over the target would leave a regular file
        // where the device was.
        EXPECT_TRUE(S_ISCHR(null_after.st_mode));
    }
}

// The output's name matches the pattern of an extension file, so from the second run on it is both
// target and possible source. Read back, its types would enter the build again and the bytes would
// differ from the first run.
TEST_F(game_folder, a_mod_written_into_the_game_folder_is_never_read_back) {
    const fs::path mod = src / "OrbTypes_zorvek.xml";
    const Outcome first = run_cli(args(mod.string()));
    ASSERT_EQ(first.code, 0) << first;
    const std::string bytes = test::read_bytes(mod);
    // Through another spelling of the same file, and once more plainly.
    for (const std::string& again : {(out_dir / ".." / "src" / "OrbTypes_zorvek.xml").string(), mod.string()}) {
        // The mod is left out because the run may rewrite it; its bytes are compared separately.
        const auto before = sources_now({"OrbTypes_zorvek.xml"});
        const Outcome r = run_cli(args(again));
        ASSERT_EQ(r.code, 0) << r;
        EXPECT_EQ(test::read_bytes(mod), bytes);
        // The text searched for spans both log lines, so it proves that the target was skipped and
        // that the base file was the only one loaded.
        EXPECT_NE(r.out.find("Nicht gelesen (Ziel der Ausgabe): OrbTypes_zorvek.xml\nGeladene Dateien: OrbTypes.xml\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(sources_now({"OrbTypes_zorvek.xml"}), before);
    }
}

TEST_F(game_folder, earlier_outputs_of_any_name_are_never_read_back) {
    // Built while the folder holds nothing but the original sources, this result is the standard
    // for the runs below.
    const Outcome clean = run_cli(args((out_dir / "clean.xml").string()));
    ASSERT_EQ(clean.code, 0) << clean;
    const std::string expected = test::read_bytes(out_dir / "clean.xml");
    // One earlier output with moon duplicates, one without (no id was free for them).
    const Outcome with_moons = run_cli(args((src / "OrbTypes_zorvek.xml").string()));
    ASSERT_EQ(with_moons.code, 0) << with_moons;
    auto no_moons = args((src / "OrbTypes_old.xml").string());
    // A highest id of 0 leaves no room above the ids in use, so the build succeeds without a moon
    // duplicate. The file can then be recognized as an output only by something other than its
    // duplicates.
    no_moons.insert(no_moons.end(), {"--max-id", "0"});
    const Outcome without = run_cli(no_moons);
    ASSERT_EQ(without.code, 0) << without;

    // Both earlier outputs are part of this fingerprint: skipping them must not alter or delete
    // them either.
    const auto before = sources_now();
    const Outcome r = run_cli(args((out_dir / "again.xml").string()));
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_EQ(test::read_bytes(out_dir / "again.xml"), expected);
    // starts_with ties the skipped files to the very beginning of the log, and the names are
    // expected in sorted order, old before zorvek.
    EXPECT_TRUE(r.out.starts_with("Nicht gelesen (frühere Ausgabe von Lunavex): OrbTypes_old.xml, OrbTypes_zorvek.xml\n"
                                  "Geladene Dateien: OrbTypes.xml\n"))
        << r.out;
    EXPECT_EQ(sources_now(), before);

    // Replacing its own earlier output in the game folder is allowed; a new file there too.
    for (const char* name : {"OrbTypes_old.xml", "OrbTypes_new.xml"}) {
        // OrbTypes_old.xml held a build without moons until now, so equal bytes prove that it was
        // really rewritten and not just left alone.
        const Outcome over = run_cli(args((src / name).string()));
        EXPECT_EQ(over.code, 0) << name << ": " << over;
        EXPECT_EQ(test::read_bytes(src / name), expected) << name;
    }
}

TEST_F(game_folder, odd_but_harmless_set_ups_still_build) {
    // A FIFO named Resources.xml reads as no resources; a link to a regular file is
    // replaced through the link; a closed log reader does not cost the file; a long
    // target name still has room for its temporary file.
    ::mkfifo((src / "Resources.xml").c_str(), 0644);
    // The text is a marker: it has to be gone from the real file after the run through the link.
    tmp.write("out/real.xml", "old");
    fs::create_symlink(out_dir / "real.xml", out_dir / "link.xml");
    const Outcome linked = run_cli(args((out_dir / "link.xml").string()));
    ASSERT_EQ(linked.code, 0) << linked;
    // A rename onto the link's own path would have put a regular file in its place and left
    // real.xml unchanged.
    EXPECT_TRUE(fs::is_symlink(out_dir / "link.xml"));
    const std::string expected = test::read_bytes(out_dir / "real.xml");
    EXPECT_NE(expected, "old");

    for (int i = 0; i < 5; ++i) {
        // Without the removal, the file of the round before would satisfy the comparison even if
        // this run wrote nothing.
        fs::remove(out_dir / "piped.xml");
        RunOptions closed;
        closed.close_stdout = true;
        const Outcome r = run_cli(args((out_dir / "piped.xml").string()), closed);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(test::read_bytes(out_dir / "piped.xml"), expected);
    }

    // 250 letters and the extension make 254 characters, one below the usual limit of 255 bytes
    // for a file name. A temporary name made by adding a longer ending to the target's name would
    // not fit.
    const fs::path long_name = out_dir / (std::string(250, 'm') + ".xml");
    const Outcome r = run_cli(args(long_name.string()));
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(test::read_bytes(long_name), expected);
}

TEST_F(game_folder, writers_of_one_target_at_once_all_succeed_with_one_whole_file) {
    const fs::path target = out_dir / "mod.xml";
    const Outcome first = run_cli(args(target.string()));
    ASSERT_EQ(first.code, 0) << first;
    const std::string expected = test::read_bytes(target);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::thread> writers;
        // The results get their full size before a thread starts, so the references the threads
        // hold stay valid, and each thread writes to an element of its own.
        std::vector<Outcome> runs(3);
        for (auto& r : runs) writers.emplace_back([&] { r = run_cli(args(target.string())); });
        // All threads are joined before the first ASSERT, since a failing ASSERT leaves the
        // function and destroying a running std::thread ends the program.
        for (auto& w : writers) w.join();
        for (const auto& r : runs) ASSERT_EQ(r.code, 0) << "round " << round << ": " << r;
        ASSERT_EQ(test::read_bytes(target), expected);
    }
    // After 121 runs nothing but the target may remain, so each writer has to clear away its own
    // temporary file.
    EXPECT_EQ(test::names_starting(out_dir, ""), std::vector<std::string>{"mod.xml"});
}

TEST_F(game_folder, prefixes_declared_on_a_source_root_stay_bound_in_the_mod) {
    // The prefixes i and q are declared on this file's root, but the mod has a root of its own.
    // Copying the OrbType element without these declarations would leave both prefixes unbound.
    tmp.write("src/OrbTypes_ns.xml",
              "<?xml version=\"1.0\"?>\n<ArrayOfOrbType xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:q=\"urn:q\">\n\t<OrbType>\n" +
                  body("9", "Gas", "Planet", "0.3", "0.6", "900", "1200", children({{"9", "1"}})) +
                  "\t\t<Description i:nil=\"true\"/>\n\t\t<q:Extra>1</q:Extra>\n\t</OrbType>\n</ArrayOfOrbType>\n");
    const fs::path target = out_dir / "mod.xml";
    const Outcome r = run_cli(args(target.string()));
    ASSERT_EQ(r.code, 0) << r;
    std::string why;
    EXPECT_TRUE(namespace_well_formed(test::read_bytes(target), &why)) << why;

    // The base file's root tag itself may carry a prefix; the mod's root takes its tag.
    std::string base = planet_set();
    // 16 and 17 are the lengths of the plain start and end tag. The end tag is looked up after the
    // first replacement, so its position already takes the longer start tag into account.
    base.replace(base.find("<ArrayOfOrbType>"), 16, "<p:ArrayOfOrbType xmlns:p=\"urn:p\">");
    base.replace(base.find("</ArrayOfOrbType>"), 17, "</p:ArrayOfOrbType>");
    tmp.write("src/OrbTypes.xml", base);
    const Outcome prefixed = run_cli(args(target.string()));
    ASSERT_EQ(prefixed.code, 0) << prefixed;
    const std::string bytes = test::read_bytes(target);
    // Shows that the root keeps its prefix and gets the xsi declaration as well. The check after
    // it fails if the declaration of p was lost on the way.
    EXPECT_NE(bytes.find("<p:ArrayOfOrbType xmlns:xsi="), std::string::npos);
    EXPECT_TRUE(namespace_well_formed(bytes, &why)) << why;
}

TEST_F(game_folder, running_out_of_memory_is_an_error_naming_the_file) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    // One text of 30 MB: reading it and parsing it take more than the limit allows.
    std::string big = "{\"source_folder\": \"" + std::string(30u << 20, 'a') + "\"}";
    tmp.write("big.json", big);
    RunOptions limited;
    // The 80 MiB limit counts the program and its libraries too, not just the text and its copies.
    limited.address_space = 80u << 20;
    const Outcome r = run_cli({"--config", (tmp.path() / "big.json").string()}, limited);
    // Code 1 rules out both a crash on a failed allocation and code 2, which would mean the
    // content was judged.
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_NE(r.err.find("ERROR: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("big.json"), std::string::npos) << r.err;
}
