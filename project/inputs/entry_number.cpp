#include "project/inputs/entry_number.h"

#include "engine/text_forms.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace inputs {

std::optional<double> read_entry_number(std::string_view text) { return engine::read_typed_decimal(text); }

namespace {
const std::string NO_TEXT;
}  // namespace

const std::string& NumberReading::last_number_text(const std::string& text) const {
    if (written_) return last_number_;
    return number(text) ? text : NO_TEXT;
}

void NumberReading::replace(std::string_view now, std::string_view next) {
    // What the text it was made with read as counts before the new one is read.
    if (!written_) {
        written_ = true;
        if (number(now)) {
            held_number_ = true;
            last_number_ = now;
        }
    }
    number_ = read_entry_number(next);
    read_ = true;
    if (!number_) return;
    held_number_ = true;
    last_number_ = next;
}

NumberVar::NumberVar(std::string text, std::optional<double> reading)
    : TextVar(std::move(text)), reading_(reading) {
    assert(read_entry_number(get()) == reading);
    own_update(&writing);
}

// Runs before the text changes and before any listener, so every listener already
// sees the new state.
void NumberVar::writing(TextVar& var, const std::string& next) {
    auto& self = static_cast<NumberVar&>(var);
    self.reading_.replace(self.get(), next);
}

}  // namespace inputs
