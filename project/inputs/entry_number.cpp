#include "project/inputs/entry_number.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <string>

namespace inputs {

std::optional<double> read_entry_number(std::string_view text) { return engine::read_typed_decimal(text); }

NumberVar::NumberVar(std::string text) : TextVar(std::move(text)), last_number_(get()) {
    // Registered first, so every other listener already sees the new state.
    on_change([this](const std::string& now) {
        settle();
        if (!read_entry_number(now)) return;
        held_number_ = true;
        last_number_ = now;
    });
}

void NumberVar::settle() const {
    // The text it was made with is judged only when asked or replaced: most entries of a
    // large grid are neither.
    if (settled_) return;
    settled_ = true;
    held_number_ = read_entry_number(last_number_).has_value();
    if (!held_number_) last_number_.clear();
}

}  // namespace inputs
