#pragma once

#include "core_types.h"
#include "overrides.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the game's typed reader accepts in the fields of an OrbType. The build writes
// override values as given, so front ends judge them here before anything is built.
namespace engine {

enum class ValueKind {
    whole,      // a whole number from `min` to `max`
    decimal,    // point and optional exponent
    choice,     // one of `choices`, exactly
    boolean,    // "true" or "false"
    text,       // any text XML can carry
    colour,     // R, G, B and A channels, each a whole number 0–255
    container,  // holds other elements, never a value of its own
    identity,   // the type's own OrbTypeId: no override may change it
};

struct GameValue {
    std::string_view tag;
    ValueKind kind = ValueKind::text;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::span<const std::string_view> choices;
};

// The highest OrbTypeId the game reads.
inline constexpr std::int64_t MAX_GAME_ID = 255;

// The rule of a field tag; a tag the table does not know is free text.
const GameValue& game_value(std::string_view tag);

// The rule of every colour's channels.
const GameValue& colour_channel();

// The text the build writes for a text given in a field of `rule`: a whole number in
// its plain form, as the game's own files hold it ("+5", " 5", "5 " and "05" give
// "5"), any other text as given.
std::string written_override_text(const GameValue& rule, std::string_view text);

enum class ValueFault {
    not_whole,         // no whole number, or outside min..max
    not_decimal,
    not_choice,
    not_boolean,
    not_xml_text,      // characters an XML document cannot hold
    identity,          // an override of the type's own id
    needs_channels,    // a colour given one value
    takes_no_channels, // channels given to a field that is no colour
    container,         // a value given to a field that holds elements
};

// Why the game cannot read `text` in a field of `rule`; nullopt when it can.
std::optional<ValueFault> judge_value(const GameValue& rule, std::string_view text);

// One override value the game cannot read, and where it stands.
struct ValueProblem {
    std::string_view family;        // "visual_overrides", "child_overrides", …
    Id id = 0;                      // the type, or the child grid's parent
    std::vector<std::string> path;  // below the id: tag and channel, child id, section and key, bound
    std::string text;               // the value as the build would write it
    const GameValue* rule = nullptr;
    ValueFault fault = ValueFault::not_decimal;
};

// Every value of the four families the game could not read, family by family in the
// build's order (visual, orbit, child, resource) and each in its map's order. Bonus
// Type keys only pick ranges the source lists and are never written, so any is taken.
std::vector<ValueProblem> override_value_problems(const Overrides& overrides);

}  // namespace engine
