#pragma once

#include "engine/build_pipeline.h"
#include "engine/mod_writer.h"
#include "engine/utf8_path.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace test {

// What the system says of a file that does not exist, and of a missing folder on the
// way to one, in the words the messages carry. Windows has a word for each.
inline std::string system_says_missing([[maybe_unused]] int windows_error) {
#ifdef _WIN32
    return std::system_category().message(windows_error);
#else
    return "No such file or directory";
#endif
}

inline std::string no_such_file() { return system_says_missing(2); }    // ERROR_FILE_NOT_FOUND
inline std::string no_such_folder() { return system_says_missing(3); }  // ERROR_PATH_NOT_FOUND

// A folder under the system's temp dir, removed again at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("lunavex-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // `name` is UTF-8, as every name the program handles.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / engine::path_from_utf8(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A game file holding the given OrbType records.
inline std::string orb_file(const std::vector<std::string>& types, const std::string& root = "ArrayOfOrbType") {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n";
    for (const auto& t : types) s += "\t<OrbType>\n" + t + "\t</OrbType>\n";
    return s + "</" + root + ">\n";
}

inline std::string field(const std::string& tag, const std::string& text) {
    return "\t\t<" + tag + ">" + text + "</" + tag + ">\n";
}

inline std::string children(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string s = "\t\t<ChildTypes>\n";
    for (const auto& [id, factor] : entries)
        s += "\t\t\t<OrbTypeFactor>\n\t\t\t\t<OrbTypeId>" + id + "</OrbTypeId>\n\t\t\t\t<Factor>" + factor +
             "</Factor>\n\t\t\t</OrbTypeFactor>\n";
    return s + "\t\t</ChildTypes>\n";
}

// A planet or asteroid with orbit range and diameters; `extra` goes at the end.
inline std::string body(const std::string& id, const std::string& name, const std::string& category,
                        const std::string& omin, const std::string& omax, const std::string& dmin,
                        const std::string& dmax, const std::string& extra = "") {
    return field("OrbTypeId", id) + field("Name", name) + field("Category", category) +
           field("OrbitalDistanceFromSunRatioMinimum", omin) + field("OrbitalDistanceFromSunRatioMaximum", omax) +
           field("DiameterMinimum", dmin) + field("DiameterMaximum", dmax) + extra;
}

inline engine::BuildParams default_params() {
    engine::BuildParams p;
    p.target_max_orbit = 1.0;
    p.moon_orbit_factor = 10.0;
    p.moon_diameter_factor = 0.4;
    p.planet_diameter_factor = 1.0;
    p.star_diameter_factor = 1.0;
    p.max_id = 255;
    p.moon_resource_factor = -1.0;
    p.moon_suffix = "(P)";
    return p;
}

struct BuildResult {
    std::vector<std::string> log;
    std::string bytes;
};

inline BuildResult build(const std::filesystem::path& folder, const engine::BuildParams& params = default_params(),
                         const engine::Overrides& overrides = {}) {
    BuildResult r;
    engine::Element root =
        engine::build_mod(folder, params, [&](std::string_view line) { r.log.emplace_back(line); }, overrides);
    r.bytes = engine::serialize_mod(root);
    return r;
}

// The text of `tag` in the OrbType with `id` (its first field) of a written mod file, or "<absent>".
inline std::string field_of(const std::string& bytes, const std::string& id, const std::string& tag) {
    const std::string key = "<OrbType>\r\n\t\t<OrbTypeId>" + id + "</OrbTypeId>";
    const auto at = bytes.find(key);
    if (at == std::string::npos) return "<no type " + id + ">";
    const auto end = bytes.find("</OrbType>", at);
    const auto open = bytes.find("<" + tag + ">", at);
    if (open == std::string::npos || open > end) return "<absent>";
    const auto from = open + tag.size() + 2;
    return bytes.substr(from, bytes.find("</" + tag + ">", from) - from);
}

}  // namespace test
