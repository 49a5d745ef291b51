// Whole-process figure: lunavex-cli started afresh on the game data, many times,
// against the build and write of the same data inside one warm process. The median
// of each is printed, with their ratio.
#include "bench_sets.h"

#include "engine/build_pipeline.h"
#include "engine/mod_writer.h"
#include "tests/support/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall and CPU milliseconds of one run of the command line, its output dropped.
std::pair<double, double> run_process(const std::vector<std::string>& argv) {
    test::ProcessRequest request;
    request.argv = argv;
    request.out = test::Stream::drop;
    const auto start = Clock::now();
    const test::ProcessResult r = test::run_process(request);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (r.code != 0) {
        std::fprintf(stderr, "%s failed with exit code %d\n%s%s\n", argv[0].c_str(), r.code, r.err.c_str(),
                     r.stall.c_str());
        std::exit(1);
    }
    return {wall, r.cpu_ms};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 60;
    const bench::BenchSet& set = bench::bench_set("dw2");
    const auto out = std::filesystem::temp_directory_path() / ("lunavex_process_" + std::to_string(::getpid()) + ".xml");
    const std::vector<std::string> argv_cli = {LUNAVEX_CLI, "--source", set.folder.string(), "--out", out.string()};

    std::vector<double> wall, cpu, inside;
    run_process(argv_cli);  // warm the file cache
    for (int i = 0; i < runs; ++i) {
        const auto [w, c] = run_process(argv_cli);
        wall.push_back(w);
        cpu.push_back(c);
    }
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        engine::Element root = engine::build_mod(set.folder, set.params, [](std::string_view) {});
        engine::write_mod_file(root, out);
        inside.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::filesystem::remove(out);
    std::printf("game data, %d runs (medians):\n", runs);
    std::printf("  lunavex-cli as a process: %.2f ms wall, %.2f ms cpu\n", median(wall), median(cpu));
    std::printf("  build and write in process: %.2f ms\n", median(inside));
    std::printf("  process / in process: %.2f (wall), %.2f (cpu)\n", median(wall) / median(inside),
                median(cpu) / median(inside));
}
