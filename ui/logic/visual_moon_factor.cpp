/*
 * Turns the two moon factor texts of a type into the number its resource values are multiplied by,
 * and words that number as a column header.
 */
#include "ui/logic/visual_moon_factor.h"

#include "ui/logic/entry_number.h"
#include "ui/logic/visual_values.h"

#include <algorithm>
#include <cctype>

namespace ui {

double effective_moon_resource_factor(std::string_view resource_factor_text, std::string_view diameter_factor_text) {
    const auto first = resource_factor_text.find_first_not_of(" \t\r\n\f\v");
    std::string word;
    if (first != std::string_view::npos)
        word = resource_factor_text.substr(first, resource_factor_text.find_last_not_of(" \t\r\n\f\v") - first + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    // Blank and "auto" in any case derive the factor from the diameter: "0.4" gives 1 / 0.4 = 2.5.
    // A zero, negative or unreadable diameter gives 1.
    if (word.empty() || word == "auto") {
        const auto d = read_entry_number(diameter_factor_text);
        if (!d) return 1.0;
        return *d > 0 ? 1.0 / *d : 1.0;
    }
    return read_entry_number(word).value_or(1.0);
}

std::string effective_header(double factor) { return "Effektiv (x" + significant_text(factor, 3) + ")"; }

}  // namespace ui
