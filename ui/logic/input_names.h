#pragma once

// The window's rules and widgets work on the tables, variables and source types of
// the inputs library as on their own.
namespace inputs {}
namespace ui {
using namespace inputs;
}  // namespace ui
