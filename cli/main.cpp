#include "cli/run.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A closed pipe on the log (lunavex-cli … | head -1) must not kill the run
    // before the mod file is written; writes to it then simply fail.
    std::signal(SIGPIPE, SIG_IGN);
    return cli::run_cli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
