/*
 * Turns a JSON overrides file into engine::Overrides, or into a one-line UsageError for the first
 * fault met. read_overrides_file loads the bytes and hands them to parse_overrides, which parses
 * them strictly, walks the tree with Reader and then runs require_game_values on the result.
 * Reader checks names, types and ids and passes a path such as "orbit_overrides/7/min" down to the
 * nested steps, so that an error can name its spot. Whether a well-formed value is one the game
 * can read is decided afterwards, on the finished overrides.
 */
#include "cli/overrides_file.h"
#include "engine/utf8_path.h"

#include "cli/strict_json.h"
#include "cli/usage_error.h"
#include "engine/error.h"
#include "engine/game_values.h"
#include "engine/regular_file.h"
#include "engine/xml_chars.h"
#include "project/inputs/value_checks.h"
#include "settings/json_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_set>

namespace cli {
namespace {

using engine::Id;
using engine::Value;

// Channel names are matched exactly, so "r" is refused. A colour may give fewer than four of them.
constexpr std::array<std::string_view, 4> COLOUR_CHANNELS = {"R", "G", "B", "A"};
// In the order of engine::OrbitOverride.
constexpr std::array<std::string_view, 4> ORBIT_MEMBERS = {"min", "max", "dmin", "dmax"};
constexpr std::array<std::string_view, 2> RESOURCE_SECTIONS = {"resources", "bonuses"};
constexpr std::array<std::string_view, 2> BONUS_BOUNDS = {"min", "max"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// nlohmann reads integers above the int64 range as unsigned.
bool is_int64(const Json& v) {
    // nlohmann may hold a plain 5 as unsigned too, so the value is compared, not just the storage
    // kind. The unsigned test comes first because -1 read as uint64 would wrap to a huge number
    // and be refused.
    return v.is_number_integer() &&
           !(v.is_number_unsigned() &&
             v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}

// XML 1.0 cannot carry most control characters, not even escaped.
bool has_control_character(std::string_view text) {
    // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative, count as below 0x20 and make "ü" a fault. Tab and line breaks are refused with the
    // rest.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    engine::Overrides read(const Json& root) {
        if (!root.is_object()) fail("", "the top level is not a JSON object");
        engine::Overrides o;
        // A family the file leaves out keeps its default from engine::Overrides. Names cannot
        // repeat here because the strict parser refuses that.
        for (const auto& [name, v] : root.items()) {
            if (name == "orbit_overrides") o.orbit_overrides = orbit_family(v, name);
            else if (name == "child_overrides") o.child_overrides = child_family(v, name);
            else if (name == "visual_overrides") o.visual_overrides = visual_family(v, name);
            else if (name == "resource_overrides") o.resource_overrides = resource_family(v, name);
            else fail(name, "unknown member");
        }
        return o;
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw UsageError(file_ + ": " + (path.empty() ? "" : path + ": ") + what);
    }

    // A null is answered with where it would be allowed instead of with the expected type.
    // child_family takes out a null factor before it calls number, so that one does not end here.
    [[noreturn]] void wrong_type(const Json& v, const std::string& path, std::string_view expected) const {
        if (v.is_null()) fail(path, "null is allowed only as a child factor");
        fail(path, "expected " + std::string(expected) + ", found " + v.type_name());
    }

    void expect_object(const Json& v, const std::string& path) const {
        if (!v.is_object()) wrong_type(v, path, "an object");
    }

    // The form is checked before the conversion: an optional sign, then at least one digit. For
    // "-12" digits is 1 and the loop tests '1' and '2'; for "-" the size 1 is not above 1, so it
    // fails, as do "" and a number beyond 64 bits.
    Id id_key(const std::string& key, const std::string& path) const {
        const std::size_t digits = key.starts_with('+') || key.starts_with('-') ? 1 : 0;
        bool ok = key.size() > digits;
        for (std::size_t i = digits; ok && i < key.size(); ++i) ok = is_digit(key[i]);
        const auto id = ok ? engine::read_integer(key) : std::nullopt;
        if (!id) fail(path, "not an id (decimal digits within 64 bits)");
        return *id;
    }

    // Calls f(id, value, path) for each member of an object keyed by ids.
    template <class F>
    void for_each_id(const Json& obj, const std::string& path, F f) const {
        expect_object(obj, path);
        // Names that differ as text can still be one id, such as "7" and "07". The strict parser
        // lets both through, and without this set the later one would silently replace the earlier
        // in the family's map.
        std::unordered_set<Id> seen;
        for (const auto& [key, v] : obj.items()) {
            const std::string at = json_path(path, key);
            const Id id = id_key(key, at);
            if (!seen.insert(id).second) fail(at, "names the same id as an earlier member");
            f(id, v, at);
        }
    }

    // Calls f(member, value, path) for each member; every name must be one of `known`.
    template <class F>
    void for_each_member(const Json& obj, const std::string& path, std::span<const std::string_view> known, F f,
                         const char* unknown = "unknown member") const {
        // A name is checked before f runs for it, so callbacks can rely on the key being in
        // `known`. Missing members go unnoticed here; a caller that needs them all checks itself,
        // as orbit_family does.
        expect_object(obj, path);
        for (const auto& [key, v] : obj.items()) {
            const std::string at = json_path(path, key);
            if (std::find(known.begin(), known.end(), key) == known.end()) fail(at, unknown);
            f(key, v, at);
        }
    }

    std::string text(const std::string& s, const std::string& path) const {
        if (has_control_character(s)) fail(path, "contains a control character");
        return s;
    }

    std::string text_key(const std::string& key, const std::string& path) const {
        if (key.empty()) fail(path, "empty name");
        return text(key, path);
    }

    double number(const Json& v, const std::string& path) const {
        if (!v.is_number()) wrong_type(v, path, "a number");
        if (v.is_number_integer()) return v.get<double>();
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail(path, "not a finite number");
        return d;
    }

    // An integer stays an integer, a float a double and a string the text to be read.
    Value value(const Json& v, const std::string& path) const {
        if (v.is_string()) return text(v.get<std::string>(), path);
        // 9223372036854775808, one above the int64 maximum, is refused here, while number would
        // turn it into a double.
        if (v.is_number_integer()) {
            if (!is_int64(v)) fail(path, "integer out of 64-bit range");
            return v.get<std::int64_t>();
        }
        if (v.is_number_float()) return number(v, path);
        wrong_type(v, path, "a number or a text");
    }

    engine::OrbitOverrides orbit_family(const Json& family, const std::string& path) const {
        engine::OrbitOverrides out;
        for_each_id(family, path, [&](Id id, const Json& entry, const std::string& at) {
            engine::OrbitOverride o{};
            for_each_member(entry, at, ORBIT_MEMBERS, [&](const std::string& key, const Json& v, const std::string& member_at) {
                // for_each_member has already matched key, so find cannot return the end and i is
                // 0 to 3: "dmin" gives 2.
                const auto i = std::find(ORBIT_MEMBERS.begin(), ORBIT_MEMBERS.end(), key) - ORBIT_MEMBERS.begin();
                o[static_cast<std::size_t>(i)] = number(v, member_at);
            });
            // All four are required: without this loop a missing one would pass with the value o
            // started with. entry is known to be an object by now, as for_each_member checked it.
            for (std::string_view m : ORBIT_MEMBERS)
                if (!entry.contains(m)) fail(at, "orbit entry lacks \"" + std::string(m) + "\"");
            out.insert_or_assign(id, o);
        });
        return out;
    }

    engine::ChildOverrides child_family(const Json& family, const std::string& path) const {
        engine::ChildOverrides out;
        for_each_id(family, path, [&](Id parent, const Json& children, const std::string& at) {
            engine::ChildFactors factors;
            // Two forms are taken: [8, 9] lists children without a factor, {"8": null, "9": 1.5}
            // gives each a factor or null for none. Both fill the same map, so [8] means the same
            // as {"8": null}.
            if (children.is_array()) {
                for (std::size_t i = 0; i < children.size(); ++i) {
                    const Json& c = children[i];
                    const std::string child_at = json_path(at, std::to_string(i));
                    // Even 8.0 fails here, as nlohmann keeps it as a float. In a list the path
                    // ends in the position, not the id: the second item under parent 5 is
                    // child_overrides/5/1.
                    if (!is_int64(c)) fail(child_at, "a child id must be an integer within 64 bits");
                    const Id child = c.get<std::int64_t>();
                    // List items do not pass through for_each_id, which finds repeated ids among
                    // object keys, so they are tested here.
                    if (factors.contains(child)) fail(child_at, "child id listed twice");
                    factors.insert_or_assign(child, std::nullopt);
                }
            } else {
                if (!children.is_object()) wrong_type(children, at, "a list of child ids or an object");
                for_each_id(children, at, [&](Id child, const Json& factor, const std::string& factor_at) {
                    if (factor.is_null()) factors.insert_or_assign(child, std::nullopt);
                    else factors.insert_or_assign(child, number(factor, factor_at));
                });
            }
            out.insert_or_assign(parent, std::move(factors));
        });
        return out;
    }

    engine::VisualOverrides visual_family(const Json& family, const std::string& path) const {
        engine::VisualOverrides out;
        for_each_id(family, path, [&](Id id, const Json& tags, const std::string& at) {
            expect_object(tags, at);
            engine::OrderedMap<std::string, engine::VisualValue> entry;
            for (const auto& [tag, v] : tags.items()) {
                const std::string tag_at = json_path(at, tag);
                // Tags become element names in the mod file.
                if (!engine::is_xml_name(tag)) fail(tag_at, "not a valid XML element name");
                // A tag holds either one plain value or an object of colour channels. A list is
                // not an object and so goes to value, which refuses it.
                if (!v.is_object()) {
                    entry.insert_or_assign(tag, value(v, tag_at));
                    continue;
                }
                engine::ColourValue colour;
                for_each_member(
                    v, tag_at, COLOUR_CHANNELS,
                    [&](const std::string& channel, const Json& c, const std::string& channel_at) {
                        colour.insert_or_assign(channel, value(c, channel_at));
                    },
                    "unknown colour channel");
                entry.insert_or_assign(tag, std::move(colour));
            }
            out.insert_or_assign(id, std::move(entry));
        });
        return out;
    }

    engine::ResourceOverrides resource_family(const Json& family, const std::string& path) const {
        engine::ResourceOverrides out;
        for_each_id(family, path, [&](Id id, const Json& entry, const std::string& at) {
            engine::ResourceOverride r;
            for_each_member(entry, at, RESOURCE_SECTIONS, [&](const std::string& section, const Json& v,
                                                                      const std::string& section_at) {
                expect_object(v, section_at);
                for (const auto& [key, item] : v.items()) {
                    const std::string item_at = json_path(section_at, key);
                    const std::string name = text_key(key, item_at);
                    if (section == "resources") {
                        r.resources.insert_or_assign(name, value(item, item_at));
                        continue;
                    }
                    // Bounds are optional one by one: a bonus with just "max" leaves min as
                    // BonusBounds sets it up.
                    engine::BonusBounds b;
                    for_each_member(item, item_at, BONUS_BOUNDS, [&](const std::string& bound, const Json& x,
                                                                         const std::string& bound_at) {
                        (bound == "min" ? b.min : b.max) = value(x, bound_at);
                    });
                    r.bonuses.insert_or_assign(name, b);
                }
            });
            out.insert_or_assign(id, std::move(r));
        });
        return out;
    }

    std::string file_;
};

}  // namespace

engine::Overrides parse_overrides(std::string_view json_text, const std::string& file) {
    // Lives outside the block so that it outlasts the JSON tree, which is released before the
    // value checks start.
    engine::Overrides overrides;
    {
        // A large value goes without taking memory, also when the reading fails.
        const settings::ReleasedJson root(parse_strict_json(json_text, file));
        overrides = Reader(file).read(*root);
    }
    require_game_values(overrides, file);
    return overrides;
}

// The engine returns a list of problems, but only the front one is reported, in English. run_cli
// also calls this for families from a config, with the config's name as `file`.
void require_game_values(const engine::Overrides& overrides, const std::string& file) {
    const auto problems = engine::override_value_problems(overrides);
    if (problems.empty()) return;
    const engine::ValueProblem& p = problems.front();
    throw UsageError(file + ": " + inputs::stored_path(p) + ": " + inputs::value_fault_text(p, "en"));
}

engine::Overrides read_overrides_file(const std::filesystem::path& path) {
    const std::string file = engine::utf8_of(path);
    std::error_code ec;
    // A folder gets its own text before a read is tried. The error_code form does not throw, so a
    // path that cannot be examined goes on to the read below.
    if (std::filesystem::is_directory(path, ec)) throw UsageError(file + ": is a folder, not an overrides file");
    std::string bytes;
    try {
        bytes = engine::read_regular_file(path, file, settings::MAX_JSON_BYTES);
    } catch (const engine::ReadError& e) {
        throw UsageError(file + ": cannot be read (" + e.reason() + ")");
    }
    return parse_overrides(bytes, file);
}

}  // namespace cli
