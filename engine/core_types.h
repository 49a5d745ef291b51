#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The OrbTypeId of a type.
using Id = std::int64_t;

// A value handed to `set_text`: an integer, a double or a text.
using Value = std::variant<std::int64_t, double, std::string>;

// Receives each log line of a build, without a line end, as it happens.
using LogSink = std::function<void(std::string_view line)>;

}  // namespace engine
