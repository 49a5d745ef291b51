#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// What a run does with the document it built once the file is written. A process
// that ends right after leaves it to the system: taking apart thousands of nodes
// one by one was about 8 % of the instructions of a whole run.
enum class Teardown { tidy, left_to_exit };

// Runs one call of lunavex-cli (arguments without the program name), logging the
// build to `out`. Returns 0 when the mod file was written, 1 when the build or the
// write failed ("ERROR: " on `err`, the file left as it was), 2 for a usage error.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            Teardown teardown = Teardown::tidy);

}  // namespace cli
