#pragma once

// The document and its rules work on the tables, variables and source types of the
// inputs library as on their own.
namespace inputs {}
namespace project {
using namespace inputs;
}  // namespace project
