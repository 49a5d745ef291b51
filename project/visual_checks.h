#pragma once

#include "project/visual_entries.h"

#include <string>
#include <string_view>
#include <vector>

namespace project {

// True when a colour channel entry holds a number whose whole part, which the build
// writes, is from 0 to 255.
bool channel_entry_reads(std::string_view text);

// True when a numeric, prevalence or bonus entry holds a number (read_entry_number).
bool number_entry_reads(std::string_view text);

// An input of the visual editor that does not read, named as its field stands:
// "AtmosphereColor/R", "MountainGainFactor", "resources/7", "bonuses/Scenery/min".
struct WrongVisualEntry {
    engine::Id id = 0;
    std::string field;
    std::string text;
};

// Every input of the editor that does not read, ids in the maps' order, each type's
// visual inputs before its resources.
std::vector<WrongVisualEntry> wrong_visual_entries(const VisualVars& visual_vars, const ResourceVars& res_vars);

}  // namespace project
