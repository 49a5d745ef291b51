/*
 * Reads and builds JSON values without throwing on absent input. Lookups turn a null or non-object
 * parent into nullptr, so they can be chained and their result handed straight to the number
 * readers, which answer nullptr with nullopt.
 */
#include "settings/json_access.h"

#include <utility>

#include <cstdint>
#include <limits>
#include <string>

namespace settings {

const Json* member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    // Points into the object's own storage, so appending a member may leave it dangling.
    return it == object->end() ? nullptr : &*it;
}

const Json* member(const Json& object, std::string_view key) { return member(&object, key); }

void append_member(Json& object, std::string key, Json value) {
    // Nothing checks for a duplicate: a repeated key would be stored twice, and lookups would find
    // only the first.
    object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

Json object_with_room(std::size_t members) {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(members);
    return object;
}

std::optional<engine::Value> number_value(const Json* v) {
    if (v == nullptr) return std::nullopt;
    switch (v->type()) {
        case Json::value_t::number_integer: return engine::Value(v->get<std::int64_t>());
        case Json::value_t::number_unsigned: {
            const auto u = v->get<std::uint64_t>();
            // The parser stores non-negative integers as unsigned, so 5 comes here and becomes a
            // signed 5, while 9223372036854775808 (2^63) becomes a double.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return engine::Value(static_cast<std::int64_t>(u));
            return engine::Value(static_cast<double>(u));
        }
        case Json::value_t::number_float: return engine::Value(v->get<double>());
        default: return std::nullopt;
    }
}

std::optional<double> number_of(const Json* v) {
    if (v == nullptr || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

Json to_json(const engine::Value& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

}  // namespace settings
