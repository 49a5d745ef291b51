#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A call the command line cannot run as given: bad options or an ill-shaped input
// file. Its text is one line for the user; the exit status is 2. `lang` is the text's
// language ("en" for the option checks, "de" for the program's own messages), so the
// hint that follows it reads in the same one.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& text, std::string lang = "en")
        : std::runtime_error(text), lang_(std::move(lang)) {}
    const std::string& lang() const { return lang_; }

private:
    std::string lang_;
};

}  // namespace cli
