#pragma once

#include "project/inputs/var.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace inputs {

// The number in a table or grid entry: surrounding blanks ignored, a comma taken as
// the decimal point, exponents allowed. Nullopt for an empty text, "auto", words for
// infinity or not-a-number and values beyond a double, so such a field is never
// collected (the configuration file could not hold a non-finite number).
std::optional<double> read_entry_number(std::string_view text);

// The text variable of a table or grid entry that holds a number. It remembers
// whether its text read as a number at any time since it was made, so that a number
// typed wrong can be told from a field that has been empty all along.
class NumberVar : public TextVar {
public:
    explicit NumberVar(std::string text);
    // `reading` is what the maker knows `text` reads as (read_entry_number(text)), so
    // that an entry made from a number costs no reading of its text.
    NumberVar(std::string text, std::optional<double> reading);
    NumberVar(const NumberVar&) = delete;
    NumberVar& operator=(const NumberVar&) = delete;

    // The number its text reads as now (read_entry_number), read once per text.
    std::optional<double> number() const {
        if (!read_) {
            number_ = read_entry_number(get());
            read_ = true;
        }
        return number_;
    }
    // True when the entry held a number and its text does not read as one now.
    bool typed_wrong() const {
        settle();
        return held_number_ && !number();
    }
    // The last text that read as a number; "" when none ever did.
    const std::string& last_number_text() const {
        settle();
        return last_number_;
    }

private:
    static void written(TextVar& var);
    // Until settled, `last_number_` is the text the entry was made with, not yet read.
    void settle() const;
    mutable bool read_ = false;
    mutable std::optional<double> number_;
    mutable bool settled_ = false;
    mutable bool held_number_ = false;
    mutable std::string last_number_;
};

using NumberVarPtr = std::shared_ptr<NumberVar>;

inline NumberVarPtr make_number_var(std::string text) { return std::make_shared<NumberVar>(std::move(text)); }
inline NumberVarPtr make_number_var(std::string text, std::optional<double> reading) {
    return std::make_shared<NumberVar>(std::move(text), reading);
}

}  // namespace inputs
