// The input is an overrides file for lunavex-cli. What reads is applied in a build
// of the worked example.
#include "fuzz_support.h"

#include "cli/overrides_file.h"
#include "cli/usage_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Overrides overrides;
    try {
        overrides = cli::parse_overrides({reinterpret_cast<const char*>(data), size}, "overrides.json");
    } catch (const cli::UsageError&) {
        return 0;
    }
    fuzz::build_and_check(LUNAVEX_FUZZ_SOURCE_DIR, overrides);
    return 0;
}
