#pragma once

// lunavex-cli (or any program) as a process whose output a test reads while it runs.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace test {

// Environment variables for the processes a test starts, as they were again after.
class ScopedEnv {
public:
    explicit ScopedEnv(const std::vector<std::pair<std::string, std::string>>& vars) {
        for (const auto& [name, value] : vars) {
            const char* was = std::getenv(name.c_str());
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, was] : saved_) {
            if (was) ::setenv(name.c_str(), was->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Processes started meanwhile meet a file system that cannot swap two folders in one
// step, as FAT, exFAT, NTFS and NFS on Linux: the library NO_EXCHANGE answers such a
// rename with EINVAL. The address sanitizer accepts a library loaded before its own.
inline std::vector<std::pair<std::string, std::string>> without_exchange() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"LD_PRELOAD", NO_EXCHANGE},
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0"}};
}

// A program whose output a test reads while it runs: test::Process with both streams
// captured, for tests that wait for a line before they act.
class CliProcess {
public:
    // argv[0] is a path, or a name looked up in PATH.
    explicit CliProcess(const std::vector<std::string>& argv) : process_(ProcessRequest{argv}) {}

    // True once `text` shows in standard output; false when the process ended or
    // `limit` passed first.
    bool wait_for(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        return process_.wait_for_output(text, limit);
    }

    // The exit code once the process has ended; -2 when it had not after `limit` and
    // was killed (its stall described in err()).
    int finish(std::chrono::seconds limit = std::chrono::seconds(60)) {
        (void)limit;
        result_ = process_.wait();
        finished_ = true;
        if (result_.code == -2) result_.err += "\n" + result_.stall;
        return result_.code;
    }

    // What the process wrote so far, or all of it once it has finished.
    const std::string& out() {
        if (!finished_) result_.out = process_.output_so_far();
        return result_.out;
    }
    const std::string& err() {
        if (!finished_) result_.err = process_.errors_so_far();
        return result_.err;
    }

private:
    Process process_;
    ProcessResult result_;
    bool finished_ = false;
};

}  // namespace test
