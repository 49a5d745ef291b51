#pragma once

#include "settings/json.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace settings {

// Builds an ordered JSON value from the parser's events (nlohmann's SAX interface) in
// time that grows with the size of the text: the library's own builder looks every
// member name up in its object one by one, which costs seconds for an object of
// 50,000 members. Members keep the order of the text. A name given twice in one
// object keeps its first place and takes the later value, as with the library's own
// builder; `repeated()` tells a reader that refuses such names.
class JsonBuilder {
public:
    explicit JsonBuilder(Json& root);
    ~JsonBuilder();
    JsonBuilder(const JsonBuilder&) = delete;
    JsonBuilder& operator=(const JsonBuilder&) = delete;

    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t size);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t size);
    bool end_array();

    // Faults of the text leave the parser as the library's own exceptions.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    // True when the last key() named a member that its object already holds.
    bool repeated() const { return repeated_; }

private:
    class KeyIndex;
    struct Open {
        Json* value;
        std::unique_ptr<KeyIndex> keys;  // objects with many members only
    };

    // Where the next value goes: the root, the end of the open array, or the member
    // that the last key() named.
    Json& place();

    Json& root_;
    std::vector<Open> open_;
    Json* member_ = nullptr;
    bool repeated_ = false;
};

// Empties `value` from its leaves up and leaves null. The library's release of an
// array or object first takes room for all its entries, which may fail (and end the
// program) when memory has just run out; this takes none. Nesting must be bounded
// (check_json_shape).
void release_json(Json& value) noexcept;

// Holds a parsed value and releases it with release_json when it goes, also while an
// exception unwinds with memory used up.
class ReleasedJson {
public:
    explicit ReleasedJson(Json value) noexcept : value_(std::move(value)) {}
    ~ReleasedJson() { release_json(value_); }
    ReleasedJson(const ReleasedJson&) = delete;
    ReleasedJson& operator=(const ReleasedJson&) = delete;

    const Json& operator*() const { return value_; }

private:
    Json value_;
};

}  // namespace settings
