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

// What an entry's text reads as, and whether an earlier text read as a number, kept
// beside the text by its owner, which tells it of every new text. It lets a number
// typed wrong be told from a field that has been empty all along.
class NumberReading {
public:
    NumberReading() = default;
    // `reading` is what the owner knows its first text reads as (read_entry_number), so
    // that an entry made from a number costs no reading of its text.
    explicit NumberReading(std::optional<double> reading) : read_(true), number_(reading) {}

    // The number `text`, the entry's text now, reads as: read once per text.
    std::optional<double> number(std::string_view text) const {
        if (!read_) {
            number_ = read_entry_number(text);
            read_ = true;
        }
        return number_;
    }
    // True when the entry held a number and `text` does not read as one.
    bool typed_wrong(std::string_view text) const { return written_ && held_number_ && !number(text); }
    // The last text that read as a number; "" when none ever did.
    const std::string& last_number_text(const std::string& text) const;
    // The entry's text `now` is about to become `next`.
    void replace(std::string_view now, std::string_view next);

private:
    mutable bool read_ = false;
    mutable std::optional<double> number_;
    // Until the first new text, the text the entry was made with is the last number when
    // it reads: most entries of a large grid are never written, and keep no copy.
    bool written_ = false;
    bool held_number_ = false;
    std::string last_number_;
};

// The text variable of a table entry that holds a number.
class NumberVar : public TextVar {
public:
    explicit NumberVar(std::string text) : TextVar(std::move(text)) { own_update(&writing); }
    // `reading` is what the maker knows `text` reads as (read_entry_number(text)).
    NumberVar(std::string text, std::optional<double> reading);
    NumberVar(const NumberVar&) = delete;
    NumberVar& operator=(const NumberVar&) = delete;

    std::optional<double> number() const { return reading_.number(get()); }
    bool typed_wrong() const { return reading_.typed_wrong(get()); }
    const std::string& last_number_text() const { return reading_.last_number_text(get()); }

private:
    static void writing(TextVar& var, const std::string& next);
    NumberReading reading_;
};

using NumberVarPtr = std::shared_ptr<NumberVar>;

inline NumberVarPtr make_number_var(std::string text) { return std::make_shared<NumberVar>(std::move(text)); }
inline NumberVarPtr make_number_var(std::string text, std::optional<double> reading) {
    return std::make_shared<NumberVar>(std::move(text), reading);
}

}  // namespace inputs
