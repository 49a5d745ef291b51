#pragma once

#include "engine/text_forms.h"
#include "settings/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The member `key` of `object`, or nullptr when `object` is no object or lacks it.
const Json* member(const Json* object, std::string_view key);
const Json* member(const Json& object, std::string_view key);

// A JSON number as the build takes it (integers that fit 64 bits stay integers);
// nullopt for null pointers and every other type, booleans included.
std::optional<engine::Value> number_value(const Json* v);

// A JSON number as a double; nullopt for null pointers and every other type.
std::optional<double> number_of(const Json* v);

// Appends a member whose key `object` does not hold yet (keys made from distinct ids),
// without the search through every member before it that `object[key]` makes.
void append_member(Json& object, std::string key, Json value);
// An empty object with room for `members` members: an object's members move as it
// grows, and their names, which cannot be moved, are copied each time.
Json object_with_room(std::size_t members);

// The JSON form of a build value: integers, doubles and texts keep their kind.
Json to_json(const engine::Value& v);

}  // namespace settings
