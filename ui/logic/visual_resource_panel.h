#pragma once

#include "engine/ordered_map.h"
#include "engine/xml_element.h"
#include "project/visual_entries.h"
#include "ui/logic/input_names.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ResourceRow {
    std::string label;      // "7 - Name", or "Id 7" without a name
    std::string orig;       // source prevalence, 4 significant digits; "-" for an added resource
    std::string effective;  // moon only: source × factor; empty otherwise
    TextVarPtr var;
};

struct BonusRow {
    std::string type;
    std::string orig;       // "min/max", 3 significant digits each
    std::string effective;  // moon only: both × factor; empty otherwise
    TextVarPtr min;
    TextVarPtr max;
};

// What the resources and bonuses panel shows for one type.
struct ResourcePanel {
    std::string effective_header;   // "Effektiv (x2.5)" (German) for a moon, empty otherwise
    std::string prevalence_header;  // "Prevalence (manuell)" for a moon, "Prevalence" otherwise
    std::vector<ResourceRow> resources;
    std::vector<std::string> add_choices;  // "7 - Name", sorted by name; empty: no add row
    std::vector<BonusRow> bonuses;
};

// The panel of `el` over its inputs `entry`; `moon_factor` is set for a moon entry.
// Resources the inputs add to the type follow the element's rows. Headers are in `lang`.
ResourcePanel resource_panel(const engine::Element& el, const ResourceEntry& entry,
                             const engine::OrderedMap<std::string, std::string>& resource_names,
                             std::optional<double> moon_factor, std::string_view lang);

}  // namespace ui
