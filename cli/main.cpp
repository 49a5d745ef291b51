#include "cli/run.h"

#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/console_text.h"

#include <optional>
#include <windows.h>
#else
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// The arguments as typed, in UTF-8 as every text of the program: the narrow argv of
// Windows holds them in the console's code page, where "Zoë" may not exist.
std::vector<std::string> utf8_arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
        if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    return args;
}

#else

// Blocks the compiler must not drop: at -O2 it removes a malloc whose result is never
// used, and a malloc freed at once, as if nothing happened.
void* volatile heap_probe = nullptr;
void* volatile heap_filler = nullptr;

// A run touches a few MiB of fresh memory, and on small virtual machines each new
// 4 KiB page costs several microseconds: together more than the build itself. So
// the heap is grown once, up front, by a region the kernel may back with 2 MiB
// pages; where it cannot, nothing changes. Large blocks (the file read, the file
// written) come from that region too instead of mappings of their own.
void reserve_heap() {
    constexpr std::uintptr_t HUGE_PAGE = 2u << 20;
    constexpr std::size_t RESERVE = 32u << 20;
    mallopt(M_TOP_PAD, RESERVE);
    mallopt(M_MMAP_THRESHOLD, RESERVE);
    const auto heap_end = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
    const std::uintptr_t before = heap_end();
    // Small blocks until the heap grows: with the pad, one growth adds the whole reserve.
    std::vector<void*> blocks;
    while (heap_end() == before && blocks.size() < 64) blocks.push_back(std::malloc(100 * 1024));
    for (void* b : blocks) std::free(b);
    const std::uintptr_t from = (before + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t to = heap_end() & ~(HUGE_PAGE - 1);
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return;
    // The heap is used from its low end, which lies below the first 2 MiB boundary:
    // a block that is never touched nor freed covers that stretch, so that the run's
    // memory comes from the region above it.
    heap_probe = std::malloc(16);
    const auto low = reinterpret_cast<std::uintptr_t>(heap_probe);
    std::free(heap_probe);
    if (from > low + 4096) heap_filler = std::malloc(from - low - 4096);
}

#endif

// Room kept for the way out when memory runs out. Releasing a JSON value takes memory
// again (the library first makes room for all its entries), and a release that fails
// while an exception unwinds ends the program at once. The first allocation that
// fails gives this room back and fails as usual, so that the run unwinds and reports
// "nicht genug Speicher". The room is only reserved, never touched.
void* way_out = nullptr;

void give_back_way_out() {
    std::set_new_handler(nullptr);
    std::free(way_out);
    way_out = nullptr;
    throw std::bad_alloc();
}

void keep_way_out() {
    constexpr std::size_t WAY_OUT = 32u << 20;
    way_out = std::malloc(WAY_OUT);
    if (way_out) std::set_new_handler(give_back_way_out);
}

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
    // The log and the messages are UTF-8: a console gets them as characters, a file
    // or a pipe as the bytes.
    ::SetConsoleOutputCP(CP_UTF8);
    keep_way_out();
    std::optional<cli::ConsoleText> out_console, err_console;
    std::streambuf* const out_file = std::cout.rdbuf();
    std::streambuf* const err_file = std::cerr.rdbuf();
    if (const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE); cli::is_console(h)) std::cout.rdbuf(&out_console.emplace(h));
    if (const HANDLE h = ::GetStdHandle(STD_ERROR_HANDLE); cli::is_console(h)) std::cerr.rdbuf(&err_console.emplace(h));
    const int code = cli::run_cli(utf8_arguments(), std::cout, std::cerr, cli::Teardown::left_to_exit);
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(out_file);
    std::cerr.rdbuf(err_file);
    return code;
#else
    // The way out first: taken after the reserve, it would lie where the run's memory
    // was meant to go, and the run's blocks would come from plain pages beyond it.
    keep_way_out();
    reserve_heap();
    // A closed pipe on the log (lunavex-cli … | head -1) must not kill the run
    // before the mod file is written; writes to it then simply fail.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor must a write beyond the file size limit (ulimit -f): it then fails with
    // "File too large", reported as every failed write, and the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
    return cli::run_cli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                        cli::Teardown::left_to_exit);
#endif
}
