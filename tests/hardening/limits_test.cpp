// lunavex-cli run as a process under the system's limits of memory and file size: a
// run that hits them must end with exit 1 and a message, never be killed or abort.
#include "hardening_support.h"

namespace fs = std::filesystem;

namespace {

// Runs lunavex-cli with `args` under limits of memory and file size (bytes, 0 for none).
test::ProcessResult run_limited(const std::vector<std::string>& args, rlim_t address_space, rlim_t file_size) {
    test::ProcessRequest request;
    request.argv = {LUNAVEX_CLI};
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.address_space = address_space;
    request.file_size = file_size;
    return test::run_process(request);
}

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";

}  // namespace

TEST(limits, json_of_63_mb_under_a_memory_limit_is_an_error_never_an_abort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    test::TempDir tmp;
    // Nearly a million texts of 60 letters: within the readers' bounds, but parsed
    // they need more than the limit allows, and releasing what was parsed so far once
    // took memory of its own and ended in std::terminate.
    std::string many = "{\"a\": [";
    for (int i = 0; i < 999'990; ++i) many += (i ? ",\"" : "\"") + std::string(60, 'a') + "\"";
    tmp.write("many.json", many + "]}");
    // A configuration the build takes, with 400,000 visual overrides: copying them
    // runs out of memory part way.
    std::string visual = "{\"source_folder\": \"" + GAME_DATA + "\", \"output_path\": \"" +
                         (tmp.path() / "mod.xml").string() + "\", \"visual_overrides\": {";
    for (int i = 0; i < 400'000; ++i) visual += (i ? ", \"" : "\"") + std::to_string(i) + "\": {\"CloudDensity\": 0.5}";
    tmp.write("visual.json", visual + "}}");

    struct Case {
        std::vector<std::string> args;
        rlim_t kib;
    };
    const std::string many_json = (tmp.path() / "many.json").string();
    const std::string visual_json = (tmp.path() / "visual.json").string();
    const std::string out = (tmp.path() / "mod.xml").string();
    const std::vector<Case> cases = {
        {{"--config", many_json}, 200'000},
        {{"--source", GAME_DATA, "--out", out, "--overrides", many_json}, 200'000},
        {{"--source", GAME_DATA, "--out", out, "--overrides", many_json}, 250'000},
        {{"--config", visual_json}, 120'000},
        {{"--config", visual_json}, 140'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back() + " under " + std::to_string(c.kib) + " KiB");
        const auto r = run_limited(c.args, c.kib * 1024, 0);
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.starts_with("ERROR: ")) << r.err;
        EXPECT_NE(r.err.find("nicht genug Speicher"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(limits, a_write_beyond_the_file_size_limit_fails_and_keeps_the_old_file) {
    test::TempDir tmp;
    fs::create_directories(tmp.path() / "out");
    const fs::path target = tmp.path() / "out" / "mod.xml";
    tmp.write("out/mod.xml", "old mod file");
    // The game's data make a mod file of 330 KiB; the log and the message, written to
    // files as well, stay far below the limit.
    const auto r = run_limited({"--source", GAME_DATA, "--out", target.string()}, 0, 64 * 1024);
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "ERROR: Datei '" + target.string() + "' kann nicht geschrieben werden: File too large\n");
    EXPECT_EQ(r.out.find("Gespeichert unter"), std::string::npos) << r.out;
    EXPECT_EQ(test::read_bytes(target), "old mod file");
    EXPECT_EQ(test::names_starting(tmp.path() / "out", ""), std::vector<std::string>{"mod.xml"});
}
