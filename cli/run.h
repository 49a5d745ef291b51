#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs one call of lunavex-cli (arguments without the program name), logging the
// build to `out`. Returns 0 when the mod file was written, 1 when the build or the
// write failed ("ERROR: " on `err`, the file left as it was), 2 for a usage error.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
