#include "inputs/entry_number.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <string>

namespace inputs {

std::optional<double> read_entry_number(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return engine::read_decimal(s);
}

NumberVar::NumberVar(std::string text) : TextVar(std::move(text)), held_number_(read_entry_number(get()).has_value()) {
    // Registered first, so every other listener already sees the new state.
    on_change([this](const std::string& now) { held_number_ = held_number_ || read_entry_number(now).has_value(); });
}

}  // namespace inputs
