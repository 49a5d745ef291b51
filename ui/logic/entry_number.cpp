/*
 * Changes commas to points in a copy and leaves the parsing to the engine, so "1,5" is read as
 * "1.5".
 */
#include "ui/logic/entry_number.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <string>

namespace ui {

std::optional<double> read_entry_number(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return engine::read_decimal(s);
}

}  // namespace ui
