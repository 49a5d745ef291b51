#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The one failure type of the engine: its text is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace engine
