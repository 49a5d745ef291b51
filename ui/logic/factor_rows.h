#pragma once

#include <string_view>

namespace ui {

// The text key (and object name) of the tab whose factor box shows the row of `key`;
// "tab_overview" for a key no other tab shows.
std::string_view factor_tab(std::string_view key);

}  // namespace ui
