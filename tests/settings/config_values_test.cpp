/*
 * Checks how stored settings turn into the values in use and back again. A parsed configuration
 * goes through `start_values`, which fills in a default for what is missing or has the wrong type,
 * and `compose_config` turns the result into the object that `json_text` renders. Profiles take a
 * second path: `apply_profile` changes an existing `ConfigValues` in place, and `compose_profile`
 * writes a smaller set of keys. The tests share no state; each builds its own input and compares
 * whole objects, texts or single fields.
 */
#include "settings/config_values.h"

#include "settings/json_reader.h"
#include "settings/json_writer.h"

#include <gtest/gtest.h>

using settings::ConfigValues;
using settings::Json;

// An empty object stands for a first start. Comparing the rendered text instead of a parsed object
// also pins the key order, the two-space indent and the missing newline at the end. Factors and
// star limits are texts here, hence `"1.0"` in quotes. `child_factors` has no line, because an
// empty one is left out.
TEST(config_values, fresh_start_writes_the_twelve_keys_with_their_defaults) {
    EXPECT_EQ(settings::json_text(settings::compose_config(settings::start_values(Json::object()))), R"json({
  "source_folder": "",
  "output_path": "",
  "factors": {
    "target_max_orbit": "1.0",
    "moon_orbit_factor": "10.0",
    "moon_diameter_factor": "0.4",
    "planet_diameter_factor": "1.0",
    "star_diameter_factor": "1.0",
    "max_id": "255",
    "moon_resource_factor": "auto"
  },
  "language": "de",
  "orbit_overrides": {},
  "child_overrides": {},
  "star_criterion": "diameter",
  "star_min": "0.0",
  "star_max": "1.0",
  "moon_suffix": "(P)",
  "visual_overrides": {},
  "resource_overrides": {}
})json");
}

TEST(config_values, auto_save_after_start_writes_stored_values_and_families_back_unchanged) {
    // The input is incomplete and out of order on purpose. `extra` is not a known key and is gone
    // after saving, while `output_path`, `star_max` and five of the factors are missing and come
    // back as defaults.
    const Json cfg = Json::parse(R"({
      "extra": 1, "language": "en", "moon_suffix": " [M]", "star_criterion": "energy", "star_min": "0,2",
      "source_folder": "/home/j\u00fcrgen", "factors": {"max_id": "300", "moon_resource_factor": "AUTO"},
      "visual_overrides": {"9": {"CloudDensity": 0.5}, "2": {"x": 1}, "hand made": 3},
      "child_overrides": {"5": [], "3": [1]}, "orbit_overrides": {"7": {"min": 1}},
      "resource_overrides": {"4": {"resources": {"1": 0.5}}}, "child_factors": {"3": {"1": 0.02}}
    })");
    const Json saved = settings::compose_config(settings::start_values(cfg));
    // Texts are stored as typed: `0,2` keeps its comma and `AUTO` its capitals, so nothing is
    // normalised between loading and saving. Entries inside the families pass through too, even
    // `hand made`, which is no id. `child_factors` appears this time because it is not empty.
    EXPECT_EQ(saved, Json::parse(R"({
      "source_folder": "/home/j\u00fcrgen", "output_path": "",
      "factors": {"target_max_orbit": "1.0", "moon_orbit_factor": "10.0", "moon_diameter_factor": "0.4",
                  "planet_diameter_factor": "1.0", "star_diameter_factor": "1.0", "max_id": "300", "moon_resource_factor": "AUTO"},
      "language": "en", "orbit_overrides": {"7": {"min": 1}}, "child_overrides": {"5": [], "3": [1]},
      "child_factors": {"3": {"1": 0.02}}, "star_criterion": "energy", "star_min": "0,2", "star_max": "1.0", "moon_suffix": " [M]",
      "visual_overrides": {"9": {"CloudDensity": 0.5}, "2": {"x": 1}, "hand made": 3},
      "resource_overrides": {"4": {"resources": {"1": 0.5}}}
    })"));
    // What the window keeps in memory is exactly what reading the file back gives.
    EXPECT_EQ(settings::parse_json_object(settings::json_text(saved), "vantis_config.json"), saved);
}

TEST(config_values, start_values_read_numbers_as_text_and_wrong_types_as_absent) {
    const Json cfg = Json::parse(R"({
      "source_folder": null, "output_path": 7, "language": ["en"], "moon_suffix": false, "star_max": 2.0,
      "factors": {"target_max_orbit": 0.5, "max_id": 300, "moon_diameter_factor": 1e-06, "moon_orbit_factor": true,
                  "planet_diameter_factor": {}, "star_diameter_factor": "2,5"},
      "orbit_overrides": [], "visual_overrides": "none"
    })");
    const ConfigValues v = settings::start_values(cfg);
    // The array has a fixed order, that of the `factors` object in the first test. Numbers become
    // text (0.5 gives `0.5`, 300 gives `300`), `2,5` is already text and stays, and `true`, `{}`
    // and the missing last factor fall back to `10.0`, `1.0` and `auto`.
    EXPECT_EQ(v.factors, (std::array<std::string, 7>{"0.5", "10.0", "1e-06", "1.0", "2,5", "300", "auto"}));
    EXPECT_EQ(v.source_folder, "");
    EXPECT_EQ(v.output_path, "");
    EXPECT_EQ(v.language, "de");
    EXPECT_EQ(v.moon_suffix, "(P)");
    // Reading a number as text applies to the factors; here the number 2.0 counts as a wrong type,
    // so the default stands.
    EXPECT_EQ(v.star_max, "1.0");
    EXPECT_EQ(v.orbit_overrides, Json::object());
    EXPECT_EQ(v.visual_overrides, Json::object());

    // A `factors` that is no object leaves every factor at its default.
    EXPECT_EQ(settings::start_values(Json{{"factors", "0.5"}}).factors, settings::default_factor_texts());
}

TEST(config_values, apply_profile_sets_what_a_profile_sets_and_keeps_missing_factors) {
    ConfigValues v;
    v.source_folder = "/old";
    v.output_path = "/old/out.xml";
    v.language = "ru";
    // None of these seven texts is a default, so a factor that was reset instead of kept would
    // show.
    v.factors = {"2.0", "11", "0.3", "1.5", "1.2", "400", "3"};
    v.star_criterion = "energy";
    v.moon_suffix = "(M)";
    v.visual_overrides = Json{{"7", {{"CloudDensity", 0.5}}}};

    // The profile names two factors and `star_min`. Paths, language and star settings that it
    // lacks go back to their defaults, whereas the five factors it lacks keep the values set
    // above. `moon_suffix` and `visual_overrides` are not touched.
    settings::apply_profile(Json::parse(R"({"factors": {"max_id": "260", "moon_orbit_factor": 0.5}, "star_min": "0.2"})"), v);
    EXPECT_EQ(v.source_folder, "");
    EXPECT_EQ(v.output_path, "");
    EXPECT_EQ(v.language, "de");
    EXPECT_EQ(v.factors, (std::array<std::string, 7>{"2.0", "0.5", "0.3", "1.5", "1.2", "260", "3"}));
    EXPECT_EQ(v.star_criterion, "diameter");
    EXPECT_EQ(v.star_min, "0.2");
    EXPECT_EQ(v.star_max, "1.0");
    EXPECT_EQ(v.moon_suffix, "(M)");
    EXPECT_EQ(v.visual_overrides, (Json{{"7", {{"CloudDensity", 0.5}}}}));
}

TEST(config_values, profile_holds_nine_keys_and_an_umlaut_path_reads_back_unchanged) {
    ConfigValues v;
    v.source_folder = "/home/j\xc3\xbcrgen/DW2";
    v.child_overrides = Json{{"3", {1, 2}}};
    // Set so that its absence from the key list below means something: a profile leaves this
    // family out even when it holds entries.
    v.visual_overrides = Json{{"7", {{"CloudDensity", 0.5}}}};
    const std::string text = settings::json_text(settings::compose_profile(v));
    EXPECT_TRUE(text.starts_with("{\n  \"source_folder\": \"/home/j\\u00fcrgen/DW2\",\n")) << text;

    const Json profile = settings::parse_json_object(text, "p.json");
    std::vector<std::string> keys;
    for (const auto& item : profile.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"source_folder", "output_path", "factors", "language", "orbit_overrides",
                                              "child_overrides", "star_criterion", "star_min", "star_max"}));
    EXPECT_EQ(profile["source_folder"], "/home/j\xc3\xbcrgen/DW2");
    EXPECT_EQ(profile["child_overrides"], v.child_overrides);
}
