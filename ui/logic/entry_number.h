#pragma once

#include <optional>
#include <string_view>

namespace ui {

// The number in a table or grid entry: surrounding blanks ignored, a comma taken as
// the decimal point, exponents allowed. Nullopt for an empty text, "auto", words for
// infinity or not-a-number and values beyond a double, so such a field is never
// collected (the configuration file could not hold a non-finite number).
std::optional<double> read_entry_number(std::string_view text);

}  // namespace ui
