#pragma once

// lunavex-cli (or any program) as a process whose output a test reads while it runs.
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

class CliProcess {
public:
    // argv[0] is looked up in PATH.
    explicit CliProcess(const std::vector<std::string>& argv) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int failed = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_fd_ = out[0];
        err_fd_ = err[0];
        if (failed) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(failed);
            pid_ = -1;
        }
    }
    ~CliProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_fd_, err_fd_})
            if (fd >= 0) ::close(fd);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Reads the output until `text` shows in standard output or both streams end.
    bool wait_for(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (out_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= until || !pump()) return out_.find(text) != std::string::npos;
        }
        return true;
    }

    // The exit code once the process has ended; -2 when it had not after `limit` and
    // was killed.
    int finish(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until && pump()) {
        }
        if (pid_ <= 0) return -1;
        int status = 0;
        const bool ended = out_fd_ < 0 && err_fd_ < 0;
        if (!ended) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (!ended) return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Reads what either stream has within 100 ms; false once both have ended.
    bool pump() {
        std::vector<pollfd> fds;
        for (int fd : {out_fd_, err_fd_})
            if (fd >= 0) fds.push_back({fd, POLLIN, 0});
        if (fds.empty()) return false;
        if (::poll(fds.data(), fds.size(), 100) <= 0) return true;
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            char buf[4096];
            const ssize_t n = ::read(p.fd, buf, sizeof buf);
            int& fd = p.fd == out_fd_ ? out_fd_ : err_fd_;
            if (n <= 0) {
                ::close(fd);
                fd = -1;
            } else {
                (p.fd == out_fd_ ? out_ : err_).append(buf, static_cast<std::size_t>(n));
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_fd_ = -1, err_fd_ = -1;
    std::string out_, err_;
};

}  // namespace test
