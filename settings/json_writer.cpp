/*
 * Turns a Json value into indented text and passes that text on to be written to a file. One
 * recursive function appends everything to a single string, and each level of the recursion keeps
 * a link on the stack to the level above, from which a fault can name its place. The text is
 * finished before the file write is called, so a value that cannot be written throws before that.
 */
#include "settings/json_writer.h"

#include "engine/atomic_file.h"
#include "engine/error.h"
#include "engine/json_string.h"
#include "engine/text_forms.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace settings {
namespace {

// Where a value stands, from the top: written out only for a fault, so that a
// configuration of many thousand values builds no path for each.
struct Where {
    // Null only at the top level, where member_path stops. Otherwise it points into the stack
    // frame of the calling write_value, which outlives the inner call.
    const Where* parent = nullptr;
    std::string_view key;  // an object member's name
    std::size_t index = 0;  // an array element's place, where `key` is not set
    // Needed because "" is a legal member name, so an empty `key` does not prove an array element.
    bool is_key = false;
};

// Collects the steps from the fault upwards, then joins them in reverse: the third element of
// member "a" gives "a/2". The top level gives an empty string.
std::string member_path(const Where* where) {
    std::vector<std::string> steps;
    for (; where != nullptr && where->parent != nullptr; where = where->parent)
        steps.push_back(where->is_key ? std::string(where->key) : std::to_string(where->index));
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += (it == steps.rbegin() ? "" : "/") + *it;
    return out;
}

[[noreturn]] void fail(const Where& where, const std::string& what) {
    const std::string member = member_path(&where);
    throw engine::Error("JSON-Wert " + (member.empty() ? std::string("(oberste Ebene)") : "'" + member + "'") +
                        ": " + what);
}

void write_string(std::string& out, std::string_view s, const Where& where) {
    if (const auto bad = engine::append_json_string(out, s))
        fail(where, "Text ist kein gültiges UTF-8 (Byte " + std::to_string(*bad + 1) + ")");
}

// `depth` is the level of `v` itself; the caller has already written the indentation before it and
// adds the comma or line break after it. For {"a": [1]} the name gets 2 spaces, the 1 gets 4, the
// ] gets 2 and the } none.
void write_value(std::string& out, const Json& v, int depth, const Where& where) {
    const auto indent = [&](int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); };
    switch (v.type()) {
        case Json::value_t::object:
        case Json::value_t::array: {
            const bool is_object = v.is_object();
            if (v.empty()) {
                out += is_object ? "{}" : "[]";
                return;
            }
            out += is_object ? "{\n" : "[\n";
            std::size_t index = 0;
            for (auto it = v.begin(); it != v.end(); ++it, ++index) {
                Where inner{&where, {}, index, is_object};
                indent(depth + 1);
                if (is_object) {
                    // Set before the name is written, so that a fault in the name itself is
                    // reported at this member.
                    inner.key = it.key();
                    write_string(out, it.key(), inner);
                    out += ": ";
                }
                write_value(out, *it, depth + 1, inner);
                out += index + 1 < v.size() ? ",\n" : "\n";
            }
            indent(depth);
            out += is_object ? '}' : ']';
            return;
        }
        case Json::value_t::string: write_string(out, v.get_ref<const std::string&>(), where); return;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
        case Json::value_t::null: out += "null"; return;
        case Json::value_t::number_integer: out += engine::integer_text(v.get<std::int64_t>()); return;
        case Json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); return;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            // JSON has no form for NaN or infinity.
            if (!std::isfinite(d)) fail(where, "Zahl ist nicht endlich");
            out += engine::double_text(d);
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded: fail(where, "kein JSON-Wert");
    }
}

}  // namespace

std::string json_text(const Json& value) {
    std::string out;
    write_value(out, value, 0, Where{});
    return out;
}

void write_json_file(const std::filesystem::path& path, const Json& value) {
    engine::write_file_atomically(path, json_text(value));
}

}  // namespace settings
