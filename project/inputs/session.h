#pragma once

#include "engine/build_pipeline.h"
#include "engine/ordered_map.h"
#include "project/inputs/var.h"
#include "settings/config_values.h"
#include "settings/json.h"

#include <array>
#include <string>

namespace inputs {

// What the window keeps for the whole run: the in-memory configuration and the
// variables of every field it stores. The variables of the stars and moons tabs exist
// from the first build of their tab on.
struct Session {
    settings::Json cfg;
    TextVarPtr lang_var, folder_var, output_var;
    engine::OrderedMap<std::string, TextVarPtr> fields;  // factor key -> text, in FACTOR_KEYS order
    TextVarPtr star_criterion_var, star_min_var, star_max_var, star_sort_var, planet_sort_var;
    TextVarPtr moon_suffix_var;

    // A session starting from a loaded configuration (each absent value at its default).
    static Session from_config(settings::Json cfg);

    // The seven factor texts as typed, in FACTOR_KEYS order.
    std::array<std::string, 7> factor_texts() const;
    // The moon suffix as typed, DEFAULT_MOON_SUFFIX before the moons tab exists.
    std::string moon_suffix() const;
    // Every value a save takes from the fields; the families are left at their defaults.
    settings::ConfigValues field_values() const;
    // Sets every field a loaded profile sets (the star fields only once they exist).
    void set_fields(const settings::ConfigValues& values);
};

}  // namespace inputs
