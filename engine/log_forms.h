#pragma once

#include "text_forms.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a type without a Name shows in log lines.
inline constexpr std::string_view NO_NAME = "(ohne Namen)";

// "[3, 5, 12]": the ids in ascending order.
std::string id_list_text(std::vector<Id> ids);

// "{12: 251, 5: 252}": pairs in the given order.
std::string id_map_text(const std::vector<std::pair<Id, Id>>& pairs);

}  // namespace engine
