#pragma once

#include "tests/engine/test_support.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace test {

// Name and content hash of every file below `folder`: equal fingerprints mean the
// folder was left byte for byte as it was.
inline std::map<std::string, std::uint64_t> folder_fingerprint(const std::filesystem::path& folder) {
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : read_bytes(e.path())) h = (h ^ c) * 1099511628211ull;
        out[std::filesystem::relative(e.path(), folder).string()] = h;
    }
    return out;
}

// Names in `folder` that start with `prefix`, sorted.
inline std::vector<std::string> names_starting(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// lunavex-cli or a helper program started with its output thrown away.
inline ProcessRequest quiet(std::vector<std::string> argv) {
    ProcessRequest request;
    request.argv = std::move(argv);
    request.out = request.err = Stream::drop;
    return request;
}

}  // namespace test

namespace test {

// Writes an OrbTypes.xml of at least `bytes` bytes into `folder`: the real game
// types over and over, each copy under an id of its own.
inline void write_large_source(const std::filesystem::path& folder, std::size_t bytes) {
    const std::string data = read_bytes(std::filesystem::path(TEST_DATA_DIR) / "fixtures" / "dw2" / "OrbTypes.xml");
    std::vector<std::string_view> types;
    for (auto at = data.find("<OrbType>"); at != std::string::npos; at = data.find("<OrbType>", at + 1))
        types.push_back(std::string_view(data).substr(at, data.find("</OrbType>", at) + 10 - at));
    std::ofstream out(folder / "OrbTypes.xml", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfOrbType>\n";
    std::string record;
    for (std::size_t n = 0, written = 0; written < bytes; ++n, written += record.size()) {
        const std::string_view t = types[n % types.size()];
        const auto id_from = t.find("<OrbTypeId>") + 11;
        record = "\t" + std::string(t.substr(0, id_from)) + std::to_string(1000 + n) +
                 std::string(t.substr(t.find("</OrbTypeId>", id_from))) + "\n";
        out << record;
    }
    out << "</ArrayOfOrbType>\n";
}

}  // namespace test
