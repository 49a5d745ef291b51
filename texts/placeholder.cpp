/*
 * Copies the text in one left-to-right pass, swapping each match for the value.
 */
#include "texts/placeholder.h"

namespace texts {

std::string replace_placeholder(std::string_view text, std::string_view placeholder, std::string_view value) {
    // Without this guard an empty placeholder would match at the same position forever.
    if (placeholder.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + value.size());
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
        out.append(text.substr(from, at - from)).append(value);
        from = at + placeholder.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace texts
