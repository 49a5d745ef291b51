/*
 * Picks the explanation for an empty moon or type list by testing the possible causes from the
 * earliest missing step to the latest. The choice yields only a text key and a value; note_text
 * turns them into a sentence, so the rules stay independent of the language.
 */
#include "ui/logic/empty_notes.h"

#include "engine/build_pipeline.h"
#include "engine/text_forms.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "project/moons.h"
#include "ui/logic/input_names.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::optional<EmptyNote> moon_list_note(const inputs::PreviewValues* preview, const inputs::SourceTypes* loaded,
                                        std::optional<double> max_id) {
    if (preview == nullptr) return EmptyNote{"moons_empty_no_preview", {}, {}};
    if (!moon_matches(*preview, loaded).empty()) return std::nullopt;
    // Without loaded types the source gets the benefit of the doubt, so used-up ids can still be
    // named as the cause.
    const bool source_lists_moons = loaded == nullptr || !engine::find_moon_targets(*loaded).empty();
    // The build gives ids above the largest one it has, up to max_id.
    const double cap = max_id ? std::clamp(std::trunc(*max_id), -9.2e18, 9.2e18) : 0.0;
    // A limit of 500.9 is cut to 500, so a last id of 500 counts as used up. An unreadable limit
    // or an empty preview never does.
    const bool ids_used_up = max_id && !preview->empty() && static_cast<double>(preview->rbegin()->first) >= cap;
    if (source_lists_moons && ids_used_up)
        return EmptyNote{"moons_empty_max_id", "{max_id}", engine::integer_text(static_cast<engine::Id>(cap))};
    return EmptyNote{"moons_empty_no_targets", {}, {}};
}

std::string note_text(const EmptyNote& note, std::string_view lang) {
    const std::string text(texts::t(lang, note.key));
    return note.placeholder.empty() ? text : texts::replace_placeholder(text, note.placeholder, note.value);
}

std::optional<EmptyNote> visual_list_note(bool list_loaded, const inputs::PreviewValues* preview,
                                          const inputs::SourceTypes* loaded, std::optional<double> max_id) {
    if (!list_loaded) return EmptyNote{"visual_empty", {}, {}};
    // Must come before the call below, which would answer a missing preview with the moon list's
    // own text.
    if (preview == nullptr) return EmptyNote{"visual_no_moons", {}, {}};
    return moon_list_note(preview, loaded, max_id);
}

}  // namespace ui
