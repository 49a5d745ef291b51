#include "project/inputs/entry_number.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace inputs {

std::optional<double> read_entry_number(std::string_view text) { return engine::read_typed_decimal(text); }

NumberVar::NumberVar(std::string text) : TextVar(std::move(text)), last_number_(get()) { own_update(&written); }

NumberVar::NumberVar(std::string text, std::optional<double> reading) : NumberVar(std::move(text)) {
    assert(read_entry_number(get()) == reading);
    read_ = true;
    number_ = reading;
}

// Runs before any listener, so every listener already sees the new state.
void NumberVar::written(TextVar& var) {
    auto& self = static_cast<NumberVar&>(var);
    // What the text it was made with read as counts before the new one is read.
    self.settle();
    self.read_ = false;
    if (!self.number()) return;
    self.held_number_ = true;
    self.last_number_ = self.get();
}

void NumberVar::settle() const {
    // The text it was made with is judged only when asked or replaced: most entries of a
    // large grid are neither.
    if (settled_) return;
    settled_ = true;
    if (last_number_ == get()) {
        held_number_ = number().has_value();
    } else {
        held_number_ = read_entry_number(last_number_).has_value();
    }
    if (!held_number_) last_number_.clear();
}

}  // namespace inputs
