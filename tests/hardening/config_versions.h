#pragma once

#include "settings/json.h"

#include <string>

namespace test {

// Two large, different configuration objects: a save that is cut off part way can
// be told from either complete one.
inline settings::Json config_version(int which) {
    settings::Json orbit = settings::Json::object();
    for (int id = 1; id <= 4000; ++id)
        orbit[std::to_string(id)] = {{"min", 0.1 * which}, {"max", id + 0.5}, {"dmin", 10.0}, {"dmax", 20.0 + which}};
    return {{"language", which == 0 ? "de" : "en"}, {"orbit_overrides", orbit}, {"moon_suffix", std::to_string(which)}};
}

}  // namespace test
