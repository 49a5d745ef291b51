#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A call the command line cannot run as given: bad options or an ill-shaped input
// file. Its text is one line for the user; the exit status is 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace cli
