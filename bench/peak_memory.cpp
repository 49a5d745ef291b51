// Peak memory of loading and of building + writing, each in a fresh process so
// that one measurement cannot hide inside the heap another one left behind.
#include "bench_sets.h"
#include "tests/support/proc_status.h"

#include "engine/build_pipeline.h"
#include "engine/mod_writer.h"
#include "engine/source_set.h"
#include "tests/support/process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using test::status_kib;

// Runs in the child: prints the resident size before the work and the peak after it, both in KiB,
// as the one line that child_growth_kib() reads back.
int measure(const std::string& mode, const std::filesystem::path& folder, double max_id) {
    const long before = status_kib("VmRSS");
    if (mode == "parse") {
        const engine::SourceSet sources = engine::load_sources(folder);
        (void)sources;
    } else {
        engine::BuildParams params = bench::default_params();
        // The cap comes from the parent, because the generated sets raise it above the default.
        params.max_id = max_id;
        engine::Element root = engine::build_mod(folder, params, [](std::string_view) {});
        const auto out = std::filesystem::temp_directory_path() /
                         ("lunavex_peak_" + std::to_string(::getpid()) + ".xml");
        engine::write_mod_file(root, out);
        std::filesystem::remove(out);
    }
    // VmHWM is a high-water mark, so it still counts memory released by now, such as the sources
    // freed at the end of their block.
    std::cout << before << ' ' << status_kib("VmHWM") << '\n';
    return 0;
}

std::string self_path() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Runs this program as a child measuring one set and mode; returns the peak growth in KiB.
long child_growth_kib(const std::string& mode, const bench::BenchSet& set) {
    test::ProcessRequest request;
    // The cap is dereferenced, so max_id must be set even in sets that keep the default
    // parameters.
    request.argv = {self_path(), "--child", mode, set.folder.string(), std::to_string(*set.params.max_id)};
    request.err = test::Stream::drop;
    const test::ProcessResult r = test::run_process(request);
    long before = 0;
    long peak = 0;
    const int read = std::sscanf(r.out.c_str(), "%ld %ld", &before, &peak);
    // A failed child, or output without two numbers, gives -1, which main() prints as the growth.
    return read == 2 && r.code == 0 ? peak - before : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child") return measure(argv[2], argv[3], std::atof(argv[4]));

    std::printf("%-14s %8s %12s %-12s %14s %10s\n", "set", "types", "input KiB", "mode", "peak growth KiB",
                "x input");
    for (const std::string& name : bench::set_names()) {
        // Generated folders belong to the parent: it writes them here, passes on the path, and
        // removes them when it ends, so the child has nothing to generate.
        const bench::BenchSet& set = bench::bench_set(name);
        for (const std::string mode : {"parse", "build_write"}) {
            const long growth = child_growth_kib(mode, set);
            const double input_kib = static_cast<double>(set.input_bytes) / 1024.0;
            std::printf("%-14s %8zu %12.0f %-12s %14ld %10.2f\n", name.c_str(), set.types, input_kib, mode.c_str(),
                        growth, static_cast<double>(growth) / input_kib);
        }
    }
    return 0;
}
