/*
 * Runs lunavex-cli once on a generated source of 200 MB and checks its exit code, its peak memory,
 * both ends of the mod file, and that the source folder is unchanged and no temporary file is
 * left.
 */
#include "hardening_support.h"

namespace fs = std::filesystem;

// A source file of 200 MB builds like a small one, in memory that grows with the
// file and no faster.
TEST(large_source, a_200_mb_file_builds_in_bounded_memory) {
    test::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    fs::create_directories(src);
    constexpr std::size_t SIZE = 200u << 20;
    test::write_large_source(src, SIZE);
    const auto source_before = test::folder_fingerprint(src);
    const fs::path target = tmp.path() / "mod.xml";

    test::ProcessRequest cli = test::quiet({LUNAVEX_CLI, "--source", src.string(), "--out", target.string()});
    cli.deadline = std::chrono::minutes(10);
    const test::ProcessResult r = test::run_process(cli);
    ASSERT_EQ(r.code, 0) << r;
    const long peak_kb = r.peak_kb;
    std::printf("peak resident size: %ld MB for %zu MB of source\n", peak_kb >> 10, SIZE >> 20);
    // peak_kb counts KiB, so the shift by 10 turns it into bytes. The bound is ten times the
    // source: 2000 MB here for 200 MB read.
    EXPECT_LT(static_cast<std::size_t>(peak_kb) << 10, 10 * SIZE);

    const std::string mod = test::read_bytes(target);
    EXPECT_GT(mod.size(), SIZE);
    EXPECT_TRUE(mod.starts_with("<?xml version=\"1.0\"?>\r\n<ArrayOfOrbType xmlns:xsi=")) << mod.substr(0, 80);
    EXPECT_TRUE(mod.ends_with("\t</OrbType>\r\n</ArrayOfOrbType>\r\n"));
    EXPECT_EQ(test::names_starting(tmp.path(), ".mod.xml.tmp-"), std::vector<std::string>{});
    EXPECT_EQ(test::folder_fingerprint(src), source_before);
}
