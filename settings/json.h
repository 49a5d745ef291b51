#pragma once

#include <nlohmann/json.hpp>

namespace settings {

// Both files keep their members in the order written, so objects stay ordered.
using Json = nlohmann::ordered_json;

}  // namespace settings
