#pragma once

// Starting a program from a test or a benchmark. Tests start processes from several
// threads at once, so nothing runs in the child before its exec: the argument and
// environment arrays are complete before posix_spawn, which runs no code of ours in
// the child (a child forked while another thread holds the allocator's lock never
// reaches exec once it allocates). Limits go through util-linux's prlimit, which sets
// them on itself and then execs the program.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

// What becomes of one of the child's output streams.
enum class Stream {
    capture,  // kept in an unnamed file; the result holds it
    drop,     // /dev/null
    closed,   // a pipe whose reader is gone at once: writes fail with EPIPE
};

struct ProcessRequest {
    std::vector<std::string> argv;  // argv[0] is the program's path
    Stream out = Stream::capture;
    Stream err = Stream::capture;
    // Limits in bytes (ulimit -v, ulimit -f); 0 for none.
    rlim_t address_space = 0;
    rlim_t file_size = 0;
    // A child still running this long after its start is described, killed and
    // reported with code -2.
    std::chrono::milliseconds deadline = std::chrono::minutes(2);
};

struct ProcessResult {
    int code = -1;  // exit status; 128 + signal when killed; -2 when it overran its deadline
    std::string out, err;
    std::string stall;  // code -2: what the child was doing when it was killed
    long peak_kb = 0;   // peak resident size
    double cpu_ms = 0;  // user and system time
};

// The code, the error output and, for a stalled child, what it was doing: the text a
// failed expectation shows.
inline std::ostream& operator<<(std::ostream& os, const ProcessResult& r) {
    os << "exit code " << r.code;
    if (r.code > 128) os << " (signal " << r.code - 128 << ")";
    if (!r.err.empty()) os << ", error output:\n" << r.err;
    if (!r.stall.empty()) os << "\n" << r.stall;
    return os;
}

namespace process_detail {

inline std::string read_all(int fd) {
    std::string out;
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return out;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

inline std::string proc_text(pid_t pid, const char* entry) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + entry, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

inline std::string proc_link(pid_t pid, const char* entry) {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/" + entry, ec).string();
}

inline std::string tail(const std::string& text, std::size_t n) {
    return text.size() <= n ? text : "…" + text.substr(text.size() - n);
}

}  // namespace process_detail

class Process {
public:
    explicit Process(ProcessRequest request) : request_(std::move(request)), start_(std::chrono::steady_clock::now()) {
        std::vector<std::string> argv;
        if (request_.address_space || request_.file_size) {
            argv.push_back("prlimit");
            if (request_.address_space) argv.push_back("--as=" + std::to_string(request_.address_space));
            if (request_.file_size) argv.push_back("--fsize=" + std::to_string(request_.file_size));
            argv.push_back("--");
        }
        argv.insert(argv.end(), request_.argv.begin(), request_.argv.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);

        // Every descriptor is made before anything starts, close-on-exec, so that
        // children other threads start meanwhile inherit none of them.
        int pipes[2][2] = {{-1, -1}, {-1, -1}};
        const Stream streams[2] = {request_.out, request_.err};
        const std::string file_pattern = std::filesystem::temp_directory_path().string() + "/lunavex-process-XXXXXX";
        for (int i = 0; i < 2; ++i) {
            if (streams[i] == Stream::capture) {
                std::string name = file_pattern;
                files_[i] = ::mkostemp(name.data(), O_CLOEXEC);
                if (files_[i] >= 0) ::unlink(name.c_str());  // unnamed: nothing is left behind
            } else if (streams[i] == Stream::closed && ::pipe2(pipes[i], O_CLOEXEC) != 0) {
                pipes[i][0] = pipes[i][1] = -1;
            }
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int i = 0; i < 2; ++i) {
            const int target = i + 1;
            if (streams[i] == Stream::capture) posix_spawn_file_actions_adddup2(&actions, files_[i], target);
            if (streams[i] == Stream::drop) posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_WRONLY, 0);
            if (streams[i] == Stream::closed) posix_spawn_file_actions_adddup2(&actions, pipes[i][1], target);
        }
        // The child starts with every signal at its default and none blocked, whatever
        // the test runner set for itself.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        bool made = true;
        for (int i = 0; i < 2; ++i)
            made = made && (files_[i] >= 0) == (streams[i] == Stream::capture) &&
                   (pipes[i][1] >= 0) == (streams[i] == Stream::closed);
        int err = made ? 0 : errno;
        if (made)
            // A bare program name (prlimit, setpriv) is looked up in PATH.
            err = argv.front().find('/') == std::string::npos
                      ? ::posix_spawnp(&pid_, args[0], &actions, &attr, args.data(), environ)
                      : ::posix_spawn(&pid_, args[0], &actions, &attr, args.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        // The reading ends of the pipes go at once: that is what they are for.
        for (auto& p : pipes)
            for (int fd : p)
                if (fd >= 0) ::close(fd);
        if (err == 0) pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        if (err != 0) {
            pid_ = -1;
            for (int& fd : files_)
                if (fd >= 0) ::close(std::exchange(fd, -1));
            throw std::system_error(err, std::generic_category(),
                                    made ? "cannot start " + argv.front() : "cannot make the output files or pipes");
        }
    }

    ~Process() {
        if (pid_ > 0) kill_and_wait();
        for (int fd : {files_[0], files_[1], pidfd_})
            if (fd >= 0) ::close(fd);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }

    // True while the process has not ended; an ended one is reaped.
    bool running() {
        if (pid_ <= 0) return false;
        return !reap(WNOHANG);
    }

    // Waits for the end, up to the deadline; a child that overruns it is described,
    // killed and reported with code -2.
    ProcessResult wait() {
        while (pid_ > 0 && !reap(WNOHANG)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                request_.deadline - (std::chrono::steady_clock::now() - start_));
            if (left.count() <= 0) {
                result_.stall = describe();
                ::kill(pid_, SIGKILL);
                reap(0);
                result_.code = -2;
                break;
            }
            // The process descriptor wakes this thread the moment the child ends; a
            // kernel without one is asked every millisecond.
            pollfd end{pidfd_, POLLIN, 0};
            if (pidfd_ < 0 || ::poll(&end, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60'000))) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return collect();
    }

    // Waits until the captured standard output holds `text`, the process ends or
    // `limit` passes; true when the text is there.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (files_[0] >= 0 && process_detail::read_all(files_[0]).find(text) != std::string::npos) return true;
            if (!running() || std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The captured standard output and error output as far as the child has written them.
    std::string output_so_far() const { return files_[0] >= 0 ? process_detail::read_all(files_[0]) : std::string(); }
    std::string errors_so_far() const { return files_[1] >= 0 ? process_detail::read_all(files_[1]) : std::string(); }

    // Stops the child where it stands and returns once it has stopped, so that what
    // the caller then sees of its work stays as it is until `resume`. False when the
    // child has ended.
    bool stop() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGSTOP);
        return !reap(WUNTRACED);
    }
    void resume() {
        if (pid_ > 0) ::kill(pid_, SIGCONT);
    }

    ProcessResult kill_and_wait() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            reap(0);
        }
        return collect();
    }

private:
    // True when the child ended (and is reaped), with its status and usage kept; false
    // while it runs or, with WUNTRACED, once it has stopped.
    bool reap(int options) {
        int status = 0;
        rusage usage{};
        pid_t r;
        do r = ::wait4(pid_, &status, options, &usage);
        while (r < 0 && errno == EINTR);
        if (r == 0 || (r > 0 && WIFSTOPPED(status))) return false;
        pid_ = -1;
        if (r < 0) return true;
        result_.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result_.peak_kb = usage.ru_maxrss;
        const auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
        result_.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
        return true;
    }

    ProcessResult collect() {
        if (files_[0] >= 0) result_.out = process_detail::read_all(files_[0]);
        if (files_[1] >= 0) result_.err = process_detail::read_all(files_[1]);
        return result_;
    }

    // What a stalled child is doing, from /proc: whether it reached the exec of its
    // program, its state, where in the kernel it waits, its command line and output.
    std::string describe() const {
        using namespace process_detail;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(request_.deadline).count();
        std::string text = request_.argv.front() + " did not end within " + std::to_string(ms) + " ms (pid " +
                           std::to_string(pid_) + "); killed. What it was doing:\n";
        const std::string exe = proc_link(pid_, "exe");
        text += "  program: " + (exe.empty() ? std::string("(unknown)") : exe);
        if (!exe.empty() && exe == proc_link(::getpid(), "exe"))
            text += " (the starting program itself: it never reached exec)";
        else if (std::filesystem::path(exe).filename() == "prlimit")
            text += " (prlimit: the limits were being set, the program not yet started)";
        text += "\n";
        // stat: "pid (comm) state ..."; the name may hold spaces and parentheses.
        const std::string stat = proc_text(pid_, "stat");
        const auto close = stat.rfind(')');
        text += "  state: " + (close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?");
        text += ", waiting in: " + proc_text(pid_, "wchan");
        std::error_code ec;
        const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid_) + "/task", ec);
        text += ", threads: " + std::to_string(ec ? 0 : std::distance(tasks, std::filesystem::directory_iterator()));
        text += ", system call: " + proc_text(pid_, "syscall") + "\n";
        std::string cmdline = proc_text(pid_, "cmdline");
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        text += "  command line: " + cmdline + "\n";
        if (files_[0] >= 0) text += "  output so far: " + tail(read_all(files_[0]), 2000) + "\n";
        if (files_[1] >= 0) text += "  error output so far: " + tail(read_all(files_[1]), 2000) + "\n";
        return text;
    }

    ProcessRequest request_;
    std::chrono::steady_clock::time_point start_;
    pid_t pid_ = -1;
    int files_[2] = {-1, -1};
    int pidfd_ = -1;
    ProcessResult result_;
};

// Runs a program to its end (or its deadline).
inline ProcessResult run_process(ProcessRequest request) { return Process(std::move(request)).wait(); }

}  // namespace test
