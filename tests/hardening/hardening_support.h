#pragma once

#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace test {

// Name and content hash of every file below `folder`: equal fingerprints mean the
// folder was left byte for byte as it was.
inline std::map<std::string, std::uint64_t> folder_fingerprint(const std::filesystem::path& folder) {
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : read_bytes(e.path())) h = (h ^ c) * 1099511628211ull;
        out[std::filesystem::relative(e.path(), folder).string()] = h;
    }
    return out;
}

// Names in `folder` that start with `prefix`, sorted.
inline std::vector<std::string> names_starting(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A child process with its output thrown away.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int err = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(err);
            pid_ = -1;
        }
    }
    ~Child() {
        if (pid_ > 0) kill_and_wait();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // True while the process has not ended.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }

    // The exit status (128 + signal when killed); `peak_kb` gets the peak resident size.
    int wait(long* peak_kb = nullptr) {
        if (pid_ <= 0) return -1;
        int status = 0;
        rusage usage{};
        ::wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        if (peak_kb) *peak_kb = usage.ru_maxrss;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int kill_and_wait() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        return wait();
    }

private:
    pid_t pid_ = -1;
};

}  // namespace test

namespace test {

// Writes an OrbTypes.xml of at least `bytes` bytes into `folder`: the real game
// types over and over, each copy under an id of its own.
inline void write_large_source(const std::filesystem::path& folder, std::size_t bytes) {
    const std::string data = read_bytes(std::filesystem::path(TEST_DATA_DIR) / "fixtures" / "dw2" / "OrbTypes.xml");
    std::vector<std::string_view> types;
    for (auto at = data.find("<OrbType>"); at != std::string::npos; at = data.find("<OrbType>", at + 1))
        types.push_back(std::string_view(data).substr(at, data.find("</OrbType>", at) + 10 - at));
    std::ofstream out(folder / "OrbTypes.xml", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfOrbType>\n";
    std::string record;
    for (std::size_t n = 0, written = 0; written < bytes; ++n, written += record.size()) {
        const std::string_view t = types[n % types.size()];
        const auto id_from = t.find("<OrbTypeId>") + 11;
        record = "\t" + std::string(t.substr(0, id_from)) + std::to_string(1000 + n) +
                 std::string(t.substr(t.find("</OrbTypeId>", id_from))) + "\n";
        out << record;
    }
    out << "</ArrayOfOrbType>\n";
}

}  // namespace test
