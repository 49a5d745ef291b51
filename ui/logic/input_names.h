#pragma once

// The window's rules and widgets work on the project's document and on the tables,
// variables and source types of its inputs as on their own.
namespace inputs {}
namespace project {}
namespace ui {
using namespace inputs;
using namespace project;
}  // namespace ui
