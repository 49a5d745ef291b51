#include "config_versions.h"
#include "hardening_support.h"

#include "settings/config_file.h"
#include "settings/json_writer.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int RUNS = 50;
using Micros = std::chrono::microseconds;

// When, in one uninterrupted run of `argv`, temporary files starting with `temp_prefix`
// were seen in `folder`: the span of the write, and the whole run's length.
struct Timeline {
    Micros write_from{0}, write_to{0}, end{0};
};
Timeline watch(const std::vector<std::string>& argv, const fs::path& folder, const std::string& temp_prefix) {
    Timeline t;
    const auto start = Clock::now();
    test::Process child(test::quiet(argv));
    while (child.running()) {
        const auto now = std::chrono::duration_cast<Micros>(Clock::now() - start);
        if (!test::names_starting(folder, temp_prefix).empty()) {
            if (t.write_from == Micros{0}) t.write_from = now;
            t.write_to = now;
        }
        std::this_thread::sleep_for(Micros(200));
    }
    t.end = std::chrono::duration_cast<Micros>(Clock::now() - start);
    return t;
}

// Kills `child` at a random point: on even runs anywhere in the run, on odd runs
// while it writes, a random time after its temporary file has shown. The child is
// looked at only while it stands still, so an odd run's kill lands in the middle of a
// write however busy the machine is.
class Killer {
public:
    Killer(const Timeline& t, fs::path folder, std::string temp_prefix)
        : folder_(std::move(folder)), prefix_(std::move(temp_prefix)), anywhere_(0, t.end.count()),
          writing_(0, std::max<long>(1, (t.write_to - t.write_from).count())) {}

    void kill(test::Process& child, int run) {
        if (run % 2 == 0) {
            std::this_thread::sleep_for(Micros(anywhere_(random_)));
        } else {
            const Micros delay(writing_(random_));
            std::optional<Clock::time_point> first_seen;
            while (child.stop()) {
                if (!test::names_starting(folder_, prefix_).empty()) {
                    if (!first_seen) first_seen = Clock::now();
                    if (Clock::now() - *first_seen >= delay) break;
                }
                child.resume();
                std::this_thread::sleep_for(Micros(50));
            }
        }
        child.kill_and_wait();
    }

private:
    fs::path folder_;
    std::string prefix_;
    std::mt19937 random_{12345};
    std::uniform_int_distribution<long> anywhere_, writing_;
};

}  // namespace

// The mod file is replaced by a rename, so a killed run leaves the old file whole, and
// the next run clears the temporary file a killed one left.
TEST(killed_writer, mod_file_is_always_the_old_or_the_new_one) {
    test::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    fs::create_directories(src);
    test::write_large_source(src, 16u << 20);
    const auto source_before = test::folder_fingerprint(src);
    const fs::path target = tmp.path() / "mod.xml";
    const std::vector<std::string> argv = {LUNAVEX_CLI, "--source", src.string(), "--out", target.string()};

    Killer killer(watch(argv, tmp.path(), ".mod.xml.tmp-"), tmp.path(), ".mod.xml.tmp-");
    const std::string new_bytes = test::read_bytes(target);
    const std::string old_bytes = "old mod file\r\n";
    ASSERT_GT(new_bytes.size(), 16u << 20);

    int old_seen = 0, new_seen = 0, temp_seen = 0;
    for (int run = 0; run < RUNS; ++run) {
        SCOPED_TRACE(run);
        tmp.write("mod.xml", old_bytes);
        test::Process child(test::quiet(argv));
        killer.kill(child, run);
        const std::string now = test::read_bytes(target);
        ASSERT_TRUE(now == old_bytes || now == new_bytes) << "target holds " << now.size() << " bytes";
        (now == old_bytes ? old_seen : new_seen)++;
        temp_seen += !test::names_starting(tmp.path(), ".mod.xml.tmp-").empty();
    }
    EXPECT_GT(temp_seen, 0) << "no kill landed while the file was written";
    std::printf("kills: %d left the old file, %d the new one, %d a temporary file\n", old_seen, new_seen, temp_seen);

    // One complete run clears what the killed ones left.
    EXPECT_EQ(test::Process(test::quiet(argv)).wait().code, 0);
    EXPECT_EQ(test::read_bytes(target), new_bytes);
    EXPECT_EQ(test::names_starting(tmp.path(), ".mod.xml.tmp-"), std::vector<std::string>{});
    EXPECT_EQ(test::folder_fingerprint(src), source_before);
}

TEST(killed_writer, configuration_file_is_always_a_complete_save) {
    test::TempDir tmp;
    const fs::path path = tmp.path() / settings::CONFIG_FILE_NAME;
    const std::string texts[2] = {settings::json_text(test::config_version(0)), settings::json_text(test::config_version(1))};
    const std::string name = std::string(settings::CONFIG_FILE_NAME);
    const std::vector<std::string> loop = {CONFIG_SAVE_LOOP, path.string(), "0"};
    tmp.write(name, texts[0]);
    const std::string temp_prefix = "." + name + ".tmp-";
    Killer killer(watch({CONFIG_SAVE_LOOP, path.string(), "4"}, tmp.path(), temp_prefix), tmp.path(), temp_prefix);

    int temp_seen = 0;
    for (int run = 0; run < RUNS; ++run) {
        SCOPED_TRACE(run);
        test::Process child(test::quiet(loop));
        killer.kill(child, run);
        const std::string now = test::read_bytes(path);
        ASSERT_TRUE(now == texts[0] || now == texts[1]) << "the file holds " << now.size() << " bytes";
        const auto loaded = settings::load_config(path);
        EXPECT_FALSE(loaded.unreadable);
        EXPECT_TRUE(loaded.object == test::config_version(0) || loaded.object == test::config_version(1));
        temp_seen += !test::names_starting(tmp.path(), temp_prefix).empty();
    }
    EXPECT_GT(temp_seen, 0) << "no kill landed while the file was written";
    std::printf("kills: %d left a temporary file\n", temp_seen);

    EXPECT_EQ(test::Process(test::quiet({CONFIG_SAVE_LOOP, path.string(), "1"})).wait().code, 0);
    EXPECT_EQ(test::read_bytes(path), texts[1]);
    EXPECT_EQ(test::names_starting(tmp.path(), temp_prefix), std::vector<std::string>{});
}
