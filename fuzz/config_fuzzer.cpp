// The input is the configuration file. Whatever loads must write and read back
// unchanged, and the override families stored in it must build a readable mod file.
#include "fuzz_support.h"

#include "settings/config_file.h"
#include "settings/config_values.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"
#include "settings/stored_families.h"

#include <cstdint>

namespace {

// Writes `value` as JSON text, parses that and compares the two. Equality returns from inside the
// try; a difference or an engine::Error prints its reason and falls through to the abort, which
// the fuzzer records as a crash.
void require_round_trip(const settings::Json& value, const std::filesystem::path& file) {
    std::string text;
    try {
        text = settings::json_text(value);
        if (settings::parse_json_object(text, file) == value) return;
        std::fprintf(stderr, "read back differs:\n%s\n", text.c_str());
    } catch (const engine::Error& e) {
        std::fprintf(stderr, "loaded configuration does not write and read back: %s\n", e.what());
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input goes through a real file because load_config takes a path. No try surrounds the
    // calls in this function, so an exception escaping from one ends the run as a finding too.
    const auto path = fuzz::scratch_dir().write(std::string(settings::CONFIG_FILE_NAME),
                                                std::string(reinterpret_cast<const char*>(data), size));
    const settings::LoadedConfig loaded = settings::load_config(path);
    require_round_trip(loaded.object, path);

    settings::ConfigValues values = settings::start_values(loaded.object);
    // Checked before apply_profile changes `values`, so this covers the start values alone; what
    // the profile brings in is covered below, through the override families.
    require_round_trip(settings::compose_config(values), path);
    settings::apply_profile(loaded.object, values);

    engine::Overrides overrides;
    // Each family is converted to its engine form and back to JSON before the check. The
    // comparison is between `stored` and its own reread text, not between `stored` and the JSON in
    // `values`.
    overrides.orbit_overrides = settings::orbit_family_from_json(values.orbit_overrides);
    overrides.child_overrides = settings::child_family_from_json(values.child_overrides);
    overrides.visual_overrides = settings::visual_family_from_json(values.visual_overrides);
    overrides.resource_overrides = settings::resource_family_from_json(values.resource_overrides);
    settings::Json stored = settings::Json::object();
    stored["orbit_overrides"] = settings::orbit_family_to_json(overrides.orbit_overrides);
    stored["child_overrides"] = settings::child_family_to_json(overrides.child_overrides);
    stored["visual_overrides"] = settings::visual_family_to_json(overrides.visual_overrides);
    stored["resource_overrides"] = settings::resource_family_to_json(overrides.resource_overrides);
    require_round_trip(stored, path);

    // The source folder is the same for each input, so only the overrides vary from one build to
    // the next.
    fuzz::build_and_check(LUNAVEX_FUZZ_SOURCE_DIR, overrides);
    return 0;
}
