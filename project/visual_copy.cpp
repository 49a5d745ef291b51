/*
 * Copies the visual inputs of one type onto its moon duplicate and words the box that reports the
 * result. copy_to_moon first checks that there is an entry to copy, then searches the preview
 * records for the moon, and changes the map only once one is found. name_of supplies the names for
 * the texts and copy_of builds the new entry. Every refusal returns before the map is touched.
 */
#include "project/visual_copy.h"

#include "engine/fields.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "project/visual_texts.h"
#include "project/visual_values.h"

namespace project {

namespace {

// The loaded element's name comes first, then the name in the preview record; an id that has
// neither gives an empty string.
std::string name_of(engine::Id id, const TypeSources& sources) {
    if (sources.loaded_current != nullptr)
        if (const auto* el = sources.loaded_current->find(id))
            if (const auto name = el->field_text(engine::fields::NAME)) return std::string(*name);
    if (sources.preview_values != nullptr)
        if (const auto record = sources.preview_values->find(id); record != sources.preview_values->end())
            if (const auto name = record->second.find("name"); name != record->second.end()) return name->second;
    return {};
}

// Copying an input brings its source values along, but each variable is made anew: a copied
// pointer would tie both entries to one text, so editing the moon would change the planet too.
VisualEntry copy_of(const VisualEntry& from) {
    VisualEntry to;
    for (const auto& [tag, input] : from.colours) {
        ColourInput copy = input;
        for (std::size_t c = 0; c < copy.channels.size(); ++c)
            copy.channels[c] = make_text_var(engine::integer_text(as_channel_value(input.channels[c].get(), input.orig[c])));
        to.colours.insert_or_assign(tag, std::move(copy));
    }
    for (const auto& [tag, input] : from.numbers) {
        NumericInput copy = input;
        copy.val = make_text_var(number_input_text(as_value(input.val.get(), input.orig)));
        to.numbers.insert_or_assign(tag, std::move(copy));
    }
    return to;
}

}  // namespace

CopyOutcome copy_to_moon(VisualVars& visual_vars, std::optional<engine::Id> current, const TypeSources& sources,
                         std::string_view lang) {
    if (!current || visual_vars.find(*current) == nullptr) return {};
    const std::string name = name_of(*current, sources);
    auto text = [lang](std::string_view key) { return std::string(texts::t(lang, key)); };
    auto naming = [&](std::string_view key) { return texts::replace_placeholder(text(key), "{name}", name); };
    std::optional<engine::Id> moon_id;
    std::string moon_name;
    if (sources.preview_values != nullptr) {
        if (const auto own = sources.preview_values->find(*current);
            own != sources.preview_values->end() && inputs::moon_base_of(own->second))
            return {CopyOutcome::Kind::already_moon, text(visual_texts::ALREADY_MOON_TITLE),
                    naming(visual_texts::ALREADY_MOON_TEXT), std::nullopt};
        // `current` holds a value here, so a record without a base never compares equal. The first
        // match in the preview's order wins.
        for (const auto& [id, record] : *sources.preview_values)
            if (inputs::moon_base_of(record) == current) {
                moon_id = id;
                moon_name = name_of(id, sources);
                break;
            }
    }
    // Also reached when there is no preview at all.
    if (!moon_id)
        return {CopyOutcome::Kind::no_moon, text(visual_texts::NO_MOON_TITLE), naming(visual_texts::NO_MOON_TEXT),
                std::nullopt};

    // Copy before inserting: the insert may move the source entry.
    VisualEntry copy = copy_of(*visual_vars.find(*current));
    visual_vars.insert_or_assign(*moon_id, std::move(copy));
    return {CopyOutcome::Kind::copied, text(visual_texts::COPIED_TITLE),
            "'" + name + "' → '" + moon_name + "' (Id " + engine::integer_text(*moon_id) + ")", moon_id};
}

}  // namespace project
