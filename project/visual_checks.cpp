/*
 * Checks the texts held by the visual editor's inputs and lists those that do not read as numbers.
 * The walk goes by the types of the visual map and looks up each one's resources by id, so a type
 * found just in the resource map is not looked at.
 */
#include "project/visual_checks.h"

#include "engine/game_values.h"
#include "project/inputs/entry_number.h"
#include "project/visual_fields.h"
#include "project/visual_values.h"

#include <string>

namespace project {

bool channel_entry_reads(std::string_view text) {
    // Judged as the build writes it: a fraction is cut to its whole part.
    const auto written = read_input_channel(text);
    // The whole part is judged, so 255.9 is judged as 255 and reads, while 256 does not.
    return written && !engine::judge_value(engine::colour_channel(), std::to_string(*written)).has_value();
}

bool number_entry_reads(std::string_view text) { return read_entry_number(text).has_value(); }

std::vector<WrongVisualEntry> wrong_visual_entries(const VisualVars& visual_vars, const ResourceVars& res_vars) {
    std::vector<WrongVisualEntry> out;
    // A null variable has no text to judge and is passed over. `channel` picks the rule: 300 is
    // listed as a colour channel but not as a plain number.
    auto check = [&](engine::Id id, const TextVarPtr& var, bool channel, std::string field) {
        if (var == nullptr) return;
        if (!(channel ? channel_entry_reads(var->get()) : number_entry_reads(var->get())))
            out.push_back({id, std::move(field), var->get()});
    };
    for (const auto& [id, entry] : visual_vars) {
        for (const auto& [tag, input] : entry.colours)
            for (std::size_t c = 0; c < COLOUR_CHANNELS.size(); ++c)
                check(id, input.channels[c], true, tag + "/" + std::string(COLOUR_CHANNELS[c]));
        for (const auto& [tag, input] : entry.numbers) check(id, input.val, false, tag);
        if (const ResourceEntry* res = res_vars.find(id)) {
            for (const auto& [rid, var] : res->resources) check(id, var, false, "resources/" + rid);
            for (const auto& [type, bounds] : res->bonuses) {
                check(id, bounds.min, false, "bonuses/" + type + "/min");
                check(id, bounds.max, false, "bonuses/" + type + "/max");
            }
        }
    }
    return out;
}

}  // namespace project
