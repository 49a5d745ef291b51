#pragma once

#include "cli/run.h"

#include <sstream>
#include <string>
#include <vector>

namespace test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// One call of the command line with its exit code and both streams.
inline CliResult run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::run_cli(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace test
