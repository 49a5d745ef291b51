// The helper that starts every process of the tests and benchmarks: what it hands
// back of a run, the limits it sets, and what it says of a child that does not end.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

TEST(process, captures_both_streams_and_the_exit_code_under_limits) {
    test::ProcessRequest request;
    request.argv = {"/bin/sh", "-c", "echo out; ulimit -v; ulimit -f >&2; exit 3"};
    request.address_space = 512u << 20;
    request.file_size = 1u << 20;
    const test::ProcessResult r = test::run_process(request);
    EXPECT_EQ(r.code, 3) << r;
    EXPECT_EQ(r.out, "out\n524288\n");  // KiB
    EXPECT_EQ(r.err, "2048\n");         // blocks of 512 bytes
}

// The child is caught asleep, whenever that is: only then does its deadline pass.
TEST(process, a_child_past_its_deadline_is_killed_and_described) {
    test::ProcessRequest request;
    request.argv = {"/bin/sh", "-c", "echo started; echo working >&2; exec sleep 1000"};
    request.deadline = std::chrono::milliseconds(0);
    test::Process child(request);
    const std::string proc = "/proc/" + std::to_string(child.pid());
    const auto asleep = [&] {
        std::ifstream stat(proc + "/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        return text.find("(sleep) S ") != std::string::npos;
    };
    while (!asleep() && child.running()) std::this_thread::yield();

    const test::ProcessResult r = child.wait();
    EXPECT_EQ(r.code, -2);
    for (const char* part : {"did not end within 0 ms", "/sleep\n", "state: S", "command line: sleep 1000\n",
                             "output so far: started\n", "error output so far: working\n"})
        EXPECT_NE(r.stall.find(part), std::string::npos) << part << " in\n" << r.stall;
}
