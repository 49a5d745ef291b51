#pragma once

#include "engine/xml_element.h"

#include <string>
#include <vector>

namespace project {

// The ResourcePrevalence records of the element's first PossibleResources, in
// document order; empty when it has none.
std::vector<const engine::Element*> resource_records(const engine::Element& el);

// The BonusRange records of the element's first CommonBonuses, in document order.
std::vector<const engine::Element*> bonus_records(const engine::Element& el);

// The key under which the editor holds a record: its ResourceId (or bonus Type) text,
// "?" when absent or empty.
std::string resource_key(const engine::Element& record);
std::string bonus_key(const engine::Element& record);

// True when the record has a key of its own; rows without one are shown under "?" but
// never collected, since the build could only append a resource named "?".
bool has_own_key(const engine::Element& record, std::string_view key_tag);

}  // namespace project
