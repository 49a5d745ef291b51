#pragma once

#include "project/visual_entries.h"
#include "project/visual_sources.h"

#include <optional>
#include <string>
#include <string_view>

namespace project {

// What a copy to the moon did, and the information box that tells it.
struct CopyOutcome {
    enum class Kind { nothing, already_moon, no_moon, copied };
    Kind kind = Kind::nothing;
    std::string title;  // empty for `nothing`: no box
    std::string text;
    std::optional<engine::Id> moon_id;  // set for `copied`
};

// Copies the visual inputs of `current` (values as they stand, inputs that do not read
// as their source value) over the entry of its moon duplicate in the last preview.
// Nothing when `current` is absent or holds no visual entry; refuses a moon duplicate
// and a type without a moon in the preview. Resource inputs
// are not copied. The box's texts are in `lang`.
CopyOutcome copy_to_moon(VisualVars& visual_vars, std::optional<engine::Id> current, const TypeSources& sources,
                         std::string_view lang);

}  // namespace project
