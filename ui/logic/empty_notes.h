#pragma once

#include "project/inputs/preview_values.h"
#include "project/inputs/type_fields.h"
#include "ui/logic/input_names.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// What an empty list says instead: a text key and the value of its one placeholder
// (empty when the text has none).
struct EmptyNote {
    std::string_view key;
    std::string_view placeholder;
    std::string value;

    bool operator==(const EmptyNote&) const = default;
};

// Why the moon list of `preview` is empty, or nullopt when it lists a moon. Without a
// preview: it has not run. A preview without duplicates: no planet lists a planet type
// as a child, or every id up to `max_id` (the factor as read; nullopt when it does not
// read) is taken. `loaded` (may be null) tells whether the source lists moons at all.
std::optional<EmptyNote> moon_list_note(const inputs::PreviewValues* preview, const inputs::SourceTypes* loaded,
                                        std::optional<double> max_id);

// What the visual tab's type list lacks and how to get it: nothing loaded yet; moon
// duplicates, which come with a preview (why a preview made none, as above); or
// nullopt when it lists moons.
std::optional<EmptyNote> visual_list_note(bool list_loaded, const inputs::PreviewValues* preview,
                                          const inputs::SourceTypes* loaded, std::optional<double> max_id);

// The note in `lang`, its placeholder filled in.
std::string note_text(const EmptyNote& note, std::string_view lang);

}  // namespace ui
