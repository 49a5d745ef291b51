// Saves the two test configurations in turn, `count` times (0: until killed).
#include "config_versions.h"

#include "settings/config_file.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const long count = std::strtol(argv[2], nullptr, 10);
    const settings::Json versions[2] = {test::config_version(0), test::config_version(1)};
    for (long i = 0; count == 0 || i < count; ++i)
        if (!settings::save_config(argv[1], versions[(i + 1) % 2])) return 1;
    return 0;
}
