#pragma once

#include "core_types.h"
#include "fields.h"
#include "ordered_map.h"
#include "text_forms.h"
#include "type_fields.h"
#include "value_change.h"
#include "xml_element.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Minimum and maximum orbit ratio, minimum and maximum diameter.
using OrbitOverride = std::array<double, 4>;
using OrbitOverrides = OrderedMap<Id, OrbitOverride>;

// child id -> factor; nullopt keeps the factor of the source entry.
using ChildFactors = OrderedMap<Id, std::optional<double>>;
using ChildOverrides = OrderedMap<Id, ChildFactors>;

// A colour: channel name ("R", "G", "B", "A") -> number or text that reads as one.
using ColourValue = OrderedMap<std::string, Value>;
using VisualValue = std::variant<Value, ColourValue>;
using VisualOverrides = OrderedMap<Id, OrderedMap<std::string, VisualValue>>;

struct BonusBounds {
    std::optional<Value> min;
    std::optional<Value> max;
    bool operator==(const BonusBounds&) const = default;
};
struct ResourceOverride {
    OrderedMap<std::string, Value> resources;     // ResourceId text -> prevalence
    OrderedMap<std::string, BonusBounds> bonuses; // bonus Type text -> bounds
    bool operator==(const ResourceOverride&) const = default;
};
using ResourceOverrides = OrderedMap<Id, ResourceOverride>;

// The four families a build takes; each may be empty.
struct Overrides {
    OrbitOverrides orbit_overrides;
    ChildOverrides child_overrides;
    VisualOverrides visual_overrides;
    ResourceOverrides resource_overrides;
};

// The children of a type that apply_resource_bonus_changes may change or append.
inline constexpr std::string_view RESOURCE_TAGS[] = {fields::POSSIBLE_RESOURCES, fields::COMMON_BONUSES};

// The fields a visual entry writes: its tags.
std::vector<std::string_view> visual_tags(const OrderedMap<std::string, VisualValue>& entry);

// Writes the visual entries of `id` into `el` (colours channel by channel).
void apply_visual_override(Element& el, const OrderedMap<std::string, VisualValue>& entry, const TypeContext& ctx);

// Phase 2 of the build: visual, orbit and child overrides on the source set, with their
// log lines. Returns which of the three changed a value (`resource` stays false).
ChangedFamilies apply_type_overrides(OrderedMap<Id, Element>& current, const OrderedMap<Id, std::string>& source_map,
                          const Overrides& overrides, const LogSink& log);

// Rewrites prevalences and bonus bounds of `el` from the overrides, scaling what they
// do not set by `scale_factor` unless it is exactly 1.0; appends new resources.
void apply_resource_bonus_changes(Element& el, const OrderedMap<std::string, Value>* res_override,
                                  const OrderedMap<std::string, BonusBounds>* bonus_override,
                                  double scale_factor = 1.0, const TypeContext& ctx = {});

}  // namespace engine
