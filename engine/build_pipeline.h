#pragma once

#include "overrides.h"
#include "source_set.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::string_view DEFAULT_MOON_SUFFIX = "(P)";

// The suffix moon duplicates take: `typed`, or DEFAULT_MOON_SUFFIX when it is empty.
inline std::string effective_moon_suffix(std::string_view typed) {
    return std::string(typed.empty() ? DEFAULT_MOON_SUFFIX : typed);
}

// The factor values of a build. The first six are required; a missing one fails
// the build. A negative or missing moon_resource_factor means automatic.
struct BuildParams {
    std::optional<double> target_max_orbit;
    std::optional<double> moon_orbit_factor;
    std::optional<double> moon_diameter_factor;
    std::optional<double> planet_diameter_factor;
    std::optional<double> star_diameter_factor;
    std::optional<double> max_id;
    std::optional<double> moon_resource_factor;
    std::optional<std::string> moon_suffix;
    // Where the result will be written, when known: that file is not read as a source.
    std::filesystem::path output_path;
};

// Throws Error when `suffix` holds characters that XML does not allow: it becomes
// part of names in the mod file. Front ends call it before a build starts.
void check_moon_suffix(std::string_view suffix);

// Each moon duplicate beside the planet it copies: (planet id, duplicate id), in the
// order the ids were given. What a duplicate is cannot be read off a name or a place.
using MoonOrigins = std::vector<std::pair<Id, Id>>;

struct BuiltMod {
    Element root;
    MoonOrigins moons;
    // The override families that made the result differ from a build without them.
    ChangedFamilies changed;
};

// Reads the folder afresh and returns the mod document's root. Calls `log` once per
// line. Throws Error; lines logged before a failure stay logged.
Element build_mod(const std::filesystem::path& folder, const BuildParams& params, const LogSink& log,
                  const Overrides& overrides = {});

// build_mod, with the moon duplicates it made; `sources` keeps what it parsed for the
// next build of the same files.
BuiltMod build_mod_with_moons(const std::filesystem::path& folder, const BuildParams& params, const LogSink& log,
                              const Overrides& overrides = {}, SourceCache* sources = nullptr);

// Ids of Planet types that some Planet lists in its first ChildTypes, ascending.
std::vector<Id> find_moon_targets(const OrderedMap<Id, Element>& current,
                                  const OrderedMap<Id, std::string>* source_map = nullptr);

// Sum of the Factors with which Planets list each target.
OrderedMap<Id, double> compute_moon_importance(const OrderedMap<Id, Element>& current,
                                               const std::vector<Id>& moon_target_ids,
                                               const OrderedMap<Id, std::string>* source_map = nullptr);

}  // namespace engine
