#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace test {

// A "VmRSS" or "VmHWM" line of /proc/self/status, in KiB; 0 when missing.
inline long status_kib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

}  // namespace test
