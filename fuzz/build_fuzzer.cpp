// Source folders made from the input: OrbTypes.xml, Resources.xml and up to three
// extension files, separated by FILE_SEPARATOR. An empty first or second part
// leaves that file out.
#include "fuzz_support.h"

#include "engine/source_set.h"

#include <array>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::string_view, 5> NAMES = {"OrbTypes.xml", "Resources.xml", "OrbTypes_A.xml",
                                                              "OrbTypes_B.xml", "OrbTypes_zorvek.xml"};
    const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size}, NAMES.size());
    const test::TempDir& dir = fuzz::scratch_dir();
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        const bool present = i < parts.size() && !(i < 2 && parts[i].empty());
        if (present) {
            dir.write(std::string(NAMES[i]), std::string(parts[i]));
        } else {
            std::error_code ec;
            std::filesystem::remove(dir.path() / NAMES[i], ec);
        }
    }
    // Never throws, whatever the file holds.
    (void)engine::load_resources(dir.path());
    fuzz::build_and_check(dir.path());
    return 0;
}
