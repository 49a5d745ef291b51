/*
 * Parses JSON text into an ordered tree while tracking the place being read, so that a repeated
 * member or an oversized number is reported with its path. parse_strict_json checks the shape of
 * the text first, then lets nlohmann send its events to StrictBuilder, which keeps PathTracker in
 * step and has the settings' JsonBuilder make the values. Faults in the text leave as UsageError;
 * lack of memory has an error of its own.
 */
#include "cli/strict_json.h"

#include "cli/usage_error.h"
#include "engine/error.h"
#include "settings/json_builder.h"
#include "settings/json_reader.h"

#include <new>

#include <vector>

namespace cli {
namespace {

std::string located(const std::string& file, const std::string& path, const std::string& what) {
    return file + ": " + (path.empty() ? "" : path + ": ") + what;
}

// Where the parser stands, so that faults found while parsing can name their place.
class PathTracker {
public:
    // next_path is taken before the push, while the parent is still on top, so the new frame keeps
    // the path of the container itself.
    void open() { frames_.push_back({next_path(), {}, 0, false}); }
    void open_array() { frames_.push_back({next_path(), {}, 0, true}); }

    // A closed container is also one finished value of its parent. In [[1], 1e999] the inner close
    // raises the outer index to 1, so the large number is reported at "1", not "0".
    void close() {
        frames_.pop_back();
        value_done();
    }

    void key(const std::string& k) { frames_.back().key = k; }

    void value_done() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    // The path of the value being read.
    std::string next_path() const {
        if (frames_.empty()) return {};
        const Frame& f = frames_.back();
        return json_path(f.path, f.array ? std::to_string(f.index) : f.key);
    }

private:
    struct Frame {
        std::string path;
        std::string key;
        std::size_t index;
        bool array;
    };
    std::vector<Frame> frames_;
};

// Builds the value as the settings' reader does and follows the path; a member name
// given twice in one object is refused at once.
class StrictBuilder {
public:
    StrictBuilder(Json& root, const std::string& file) : build_(root), file_(file) {}

    // In these calls the builder runs before value moves the tracker on, so a throw from it leaves
    // at_ on the value at fault.
    bool null() { return value(build_.null()); }
    bool boolean(bool v) { return value(build_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return value(build_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(build_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const std::string& text) { return value(build_.number_float(v, text)); }
    bool string(std::string& v) { return value(build_.string(v)); }
    bool binary(Json::binary_t& v) { return value(build_.binary(v)); }
    bool start_object(std::size_t n) {
        at_.open();
        return build_.start_object(n);
    }
    // The tracker gets the name before the test, so {"a": {"b": 1, "b": 2}} is reported at a/b.
    bool key(std::string& k) {
        at_.key(k);
        build_.key(k);
        if (build_.repeated()) throw UsageError(located(file_, at_.next_path(), "member given twice in one object"));
        return true;
    }
    bool end_object() {
        at_.close();
        return build_.end_object();
    }
    bool start_array(std::size_t n) {
        at_.open_array();
        return build_.start_array(n);
    }
    bool end_array() {
        at_.close();
        return build_.end_array();
    }
    // A template because nlohmann reports both syntax errors and numbers out of range through it,
    // as different exception types.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last, const Exception& e) {
        return build_.parse_error(position, last, e);
    }

    const PathTracker& at() const { return at_; }

private:
    bool value(bool done) {
        at_.value_done();
        return done;
    }

    PathTracker at_;
    settings::JsonBuilder build_;
    const std::string& file_;
};

}  // namespace

std::string json_path(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "/" + std::string(key);
}

Json parse_strict_json(std::string_view text, const std::string& file) {
    try {
        settings::check_json_shape(text, file);
    } catch (const engine::Error& e) {
        throw UsageError(e.what(), "de");
    }
    // Declared outside the try so that the handler can release what was built up to the fault.
    Json value;
    std::string path;  // where the parser stood at a fault
    try {
        try {
            StrictBuilder builder(value, file);
            try {
                Json::sax_parse(text.begin(), text.end(), &builder);
            } catch (const Json::out_of_range&) {
                // Copied out now, since builder is gone once the exception leaves its block.
                path = builder.at().next_path();
                throw;
            }
        } catch (...) {
            // Released without taking memory: after a failed allocation the
            // library's own release could end the program.
            settings::release_json(value);
            // Rethrown so that the outer handlers pick the text; the UsageError for a repeated
            // member matches none of them and passes through.
            throw;
        }
    } catch (const std::bad_alloc&) {
        throw engine::out_of_memory_reading(file);
    } catch (const Json::parse_error& e) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 2, column 10: ...".
        std::string what = e.what();
        const auto pos = what.find("at line ");
        throw UsageError(file + ": invalid JSON " + (pos == std::string::npos ? what : what.substr(pos)));
    } catch (const Json::out_of_range&) {
        throw UsageError(located(file, path, "number too large"));
    }
    return value;
}

}  // namespace cli
