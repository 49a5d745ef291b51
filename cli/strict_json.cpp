#include "cli/strict_json.h"

#include "cli/usage_error.h"
#include "engine/error.h"
#include "settings/json_reader.h"

#include <new>

#include <set>
#include <vector>

namespace cli {
namespace {

using Event = Json::parse_event_t;

// Where the parser stands, so that faults found while parsing can name their place.
class PathTracker {
public:
    void open() { frames_.push_back({next_path(), {}, {}, 0, false}); }
    void open_array() { frames_.push_back({next_path(), {}, {}, 0, true}); }

    void close() {
        frames_.pop_back();
        value_done();
    }

    // Returns false when the object already has a member of that name.
    bool key(const std::string& k) {
        Frame& f = frames_.back();
        f.key = k;
        return f.keys.insert(k).second;
    }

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
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
        bool array;
    };
    std::vector<Frame> frames_;
};

std::string located(const std::string& file, const std::string& path, const std::string& what) {
    return file + ": " + (path.empty() ? "" : path + ": ") + what;
}

}  // namespace

std::string json_path(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "/" + std::string(key);
}

Json parse_strict_json(std::string_view text, const std::string& file) {
    PathTracker at;
    const Json::parser_callback_t track = [&](int, Event event, Json& parsed) {
        switch (event) {
        case Event::object_start: at.open(); break;
        case Event::array_start: at.open_array(); break;
        case Event::object_end:
        case Event::array_end: at.close(); break;
        case Event::value: at.value_done(); break;
        case Event::key:
            if (!at.key(parsed.get<std::string>()))
                throw UsageError(located(file, at.next_path(), "member given twice in one object"));
            break;
        }
        return true;
    };
    try {
        settings::check_json_shape(text, file);
    } catch (const engine::Error& e) {
        throw UsageError(e.what());
    }
    try {
        return Json::parse(text.begin(), text.end(), track);
    } catch (const std::bad_alloc&) {
        throw engine::out_of_memory_reading(file);
    } catch (const Json::parse_error& e) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 2, column 10: ...".
        std::string what = e.what();
        const auto pos = what.find("at line ");
        throw UsageError(file + ": invalid JSON " + (pos == std::string::npos ? what : what.substr(pos)));
    } catch (const Json::out_of_range&) {
        throw UsageError(located(file, at.next_path(), "number too large"));
    }
}

}  // namespace cli
