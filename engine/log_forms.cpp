/*
 * Formats ids and id pairs for log lines; empty input gives "[]" or "{}".
 */
#include "log_forms.h"

#include <algorithm>

namespace engine {

std::string id_list_text(std::vector<Id> ids) {
    // Sorts the function's own copy, so the caller's order stays; an id given twice is shown
    // twice.
    std::sort(ids.begin(), ids.end());
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ", ";
        out += integer_text(ids[i]);
    }
    return out + "]";
}

std::string id_map_text(const std::vector<std::pair<Id, Id>>& pairs) {
    std::string out = "{";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ", ";
        out += integer_text(pairs[i].first) + ": " + integer_text(pairs[i].second);
    }
    return out + "}";
}

}  // namespace engine
