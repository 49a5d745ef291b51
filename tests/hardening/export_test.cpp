// Exports into a mods folder run as processes: killed at random moments, and many at
// once. Whatever happens, the mods folder holds whole mods and nothing the game would
// list as another one.
#include "cli_process.h"
#include "hardening_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Folders directly in `mods` that the game would list as a mod: each one holding a mod.json.
std::vector<std::string> listed_mods(const fs::path& mods) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(mods))
        if (e.is_directory() && fs::exists(e.path() / "mod.json")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class export_processes : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(src);
        fs::create_directories(mods);
        test::write_large_source(src, 4u << 20);
    }

    std::vector<std::string> export_args(const std::string& name) const {
        return {LUNAVEX_CLI, "--source", src.string(), "--mod-folder", mods.string(), "--mod-name", name};
    }

    test::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    const fs::path mods = tmp.path() / "mods";
};

}  // namespace

// Killed at any moment, with and without a swap of two folders in one step: the mods
// folder lists at most the one mod, whole, and the user's file is in exactly one place
// (the mod, or the work folder until the next export puts it back). Without the swap
// the mod is missing only between its two renames, aside whole in the work folder.
TEST_F(export_processes, a_killed_export_leaves_one_whole_mod_and_the_next_one_clears_its_work) {
    const auto args = export_args("M");
    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "swap in one step" : "two renames");
        fs::remove_all(mods);
        fs::create_directories(mods);
        std::optional<test::ScopedEnv> no_swap;
        if (!swap) no_swap.emplace(test::without_exchange());
        const auto start = Clock::now();
        ASSERT_EQ(test::Process(test::quiet(args)).wait().code, 0);
        const auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        const auto whole = test::folder_fingerprint(mods / "M");
        ASSERT_EQ(whole.size(), 5u);
        std::ofstream(mods / "M" / "notes.txt") << "mine";
        auto with_notes = whole;
        with_notes["notes.txt"] = test::folder_fingerprint(mods / "M")["notes.txt"];

        std::mt19937 random(4711);
        std::uniform_int_distribution<long> when(0, run_us);
        int work_left = 0, aside = 0;
        for (int run = 0; run < 40; ++run) {
            SCOPED_TRACE(run);
            test::Process child(test::quiet(args));
            std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
            child.kill_and_wait();
            const auto listed = listed_mods(mods);
            ASSERT_LE(listed.size(), 1u);
            if (listed.empty()) {
                ASSERT_FALSE(swap);
                ++aside;
            } else {
                auto own = test::folder_fingerprint(mods / "M");
                own.erase("notes.txt");
                ASSERT_EQ(own, whole);
            }
            std::vector<std::uint64_t> notes;
            for (const auto& [path, hash] : test::folder_fingerprint(mods))
                if (fs::path(path).filename() == "notes.txt") notes.push_back(hash);
            ASSERT_EQ(notes, std::vector<std::uint64_t>{with_notes["notes.txt"]});
            work_left += fs::exists(mods / ".lunavex-tmp");
        }
        std::printf("kills: %d left work behind, %d a mod aside\n", work_left, aside);

        ASSERT_EQ(test::Process(test::quiet(args)).wait().code, 0);
        EXPECT_EQ(test::names_starting(mods, ""), std::vector<std::string>{"M"});
        EXPECT_EQ(test::folder_fingerprint(mods / "M"), with_notes);
    }
}

TEST_F(export_processes, exports_of_one_new_name_at_once_all_succeed_one_after_the_other) {
    std::vector<std::unique_ptr<test::Process>> runs;
    for (int i = 0; i < 30; ++i) runs.push_back(std::make_unique<test::Process>(test::quiet(export_args("N"))));
    int failed = 0;
    for (auto& r : runs) failed += r->wait().code != 0;
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(test::names_starting(mods, ""), std::vector<std::string>{"N"});
    EXPECT_EQ(test::folder_fingerprint(mods / "N").size(), 5u);
}
