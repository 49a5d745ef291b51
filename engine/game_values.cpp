/*
 * Holds the table of what each field of an OrbType accepts and judges override values against it.
 * override_value_problems walks the four override families, turns every value into the text the
 * build would write, and hands text and rule to a Judge, which keeps only what judge_value faults.
 * Visual overrides first pass judge_visual, because there the form of the value (one value or
 * channels) must fit the field as well. The problems point at the rules they broke, so every rule
 * lives in static storage.
 */
#include "game_values.h"

#include "fields.h"
#include "text_forms.h"
#include "xml_chars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Only membership counts, and the spelling must match to the letter: "planet" is refused where
// "Planet" passes. The rules hold spans over these arrays, so the arrays must live as long as the
// rules do.
constexpr std::array<std::string_view, 5> CATEGORIES = {"Undefined", "Star", "Planet", "Moon", "Asteroid"};
constexpr std::array<std::string_view, 8> SURFACE_DRAW_TYPES = {
    "Undefined", "StaticMaterial", "PlanetSolid", "PlanetSolidContinents", "PlanetSolidEmissiveOceans",
    "PlanetGas", "PlanetGasEmissive", "Star"};
constexpr std::array<std::string_view, 5> ATMOSPHERE_DRAW_TYPES = {"Undefined", "StaticMaterial", "Haze", "Corona",
                                                                  "BlackHole"};

// Both ends belong to the range: 2147483647 is accepted and 2147483648 is refused.
constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

constexpr GameValue whole(std::string_view tag, std::int64_t lo, std::int64_t hi) {
    return {tag, ValueKind::whole, lo, hi, {}};
}
// The zero bounds mean nothing here: judge_value reads min and max for whole numbers only.
constexpr GameValue of_kind(std::string_view tag, ValueKind kind) { return {tag, kind, 0, 0, {}}; }
constexpr GameValue decimal(std::string_view tag) { return of_kind(tag, ValueKind::decimal); }
constexpr GameValue choice(std::string_view tag, std::span<const std::string_view> choices) {
    return {tag, ValueKind::choice, 0, 0, choices};
}

// The empty tag keeps it from being mistaken for a field of the table, since a problem's path
// already names the colour and its channel.
constexpr GameValue COLOUR_CHANNEL = whole("", 0, 255);
// A tag the table does not know: the game's own files hold names, paths and
// descriptions of that kind.
constexpr GameValue FREE_TEXT = of_kind("", ValueKind::text);

// The fields of an OrbType as the game's data holds them; an id a child list names is
// read with the same rule as the type's own. Texts are listed too, so that a field the
// game's data holds and the table lacks shows as missing.
constexpr std::array RULES = {
    of_kind(fields::ORB_TYPE_ID, ValueKind::identity),
    of_kind(fields::NAME, ValueKind::text),
    of_kind("Description", ValueKind::text),
    of_kind("ImageFilename", ValueKind::text),
    of_kind("LargeImageFilename", ValueKind::text),
    of_kind("FullsizeImageFilename", ValueKind::text),
    of_kind("LandscapeImageFilename", ValueKind::text),
    of_kind("LandscapeOutpostImageFilename", ValueKind::text),
    of_kind("VagueLandscapeImageFilename", ValueKind::text),
    of_kind("StarColorGradient", ValueKind::text),
    of_kind("OceanGradient", ValueKind::text),
    of_kind("AltitudeGradient1", ValueKind::text),
    of_kind("AltitudeGradient2", ValueKind::text),
    of_kind("LatitudeGradient1", ValueKind::text),
    of_kind("LatitudeGradient2", ValueKind::text),
    whole("AsteroidFieldOrbTypeId", 0, MAX_GAME_ID),
    whole("LocationEffectId", -32768, 32767),
    whole(fields::RESOURCE_ID, -32768, 32767),
    whole("ChildCountMinimum", INT32_LOW, INT32_HIGH),
    whole("ChildCountMaximum", INT32_LOW, INT32_HIGH),
    whole("ResourceCountMinimum", INT32_LOW, INT32_HIGH),
    whole("ResourceCountMaximum", INT32_LOW, INT32_HIGH),
    choice(fields::CATEGORY, CATEGORIES),
    choice("SurfaceDrawType", SURFACE_DRAW_TYPES),
    choice("AtmosphereDrawType", ATMOSPHERE_DRAW_TYPES),
    of_kind("HasGasSurface", ValueKind::boolean),
    of_kind("AtmosphereColor", ValueKind::colour),
    of_kind("CloudColor", ValueKind::colour),
    of_kind("AmbientLightColor", ValueKind::colour),
    of_kind("CityLightColor", ValueKind::colour),
    of_kind("CityLightUnderOceanColor", ValueKind::colour),
    of_kind("RingsPrimaryColor", ValueKind::colour),
    of_kind("GasGradientPrimaryColor", ValueKind::colour),
    of_kind("GasEmissivePrimaryColor", ValueKind::colour),
    of_kind("StarColor", ValueKind::colour),
    of_kind("StarLightColor", ValueKind::colour),
    of_kind(fields::CHILD_TYPES, ValueKind::container),
    of_kind("StarProbability", ValueKind::container),
    of_kind(fields::POSSIBLE_RESOURCES, ValueKind::container),
    of_kind(fields::COMMON_BONUSES, ValueKind::container),
    of_kind("Descriptions", ValueKind::container),
    of_kind("RuinLocationDescriptions", ValueKind::container),
    of_kind("SurfaceMaterialFilenames", ValueKind::container),
    of_kind("AtmosphereMaterialFilenames", ValueKind::container),
    of_kind("ModelFilenames", ValueKind::container),
    of_kind("AmbientSoundEffectFilenames", ValueKind::container),
    decimal(fields::ORBIT_MIN),
    decimal(fields::ORBIT_MAX),
    decimal(fields::DIAMETER_MIN),
    decimal(fields::DIAMETER_MAX),
    decimal(fields::ENERGY_MIN),
    decimal(fields::ENERGY_MAX),
    decimal(fields::FACTOR),
    decimal(fields::PREVALENCE),
    decimal(fields::MINIMUM),
    decimal(fields::MAXIMUM),
    decimal("AbundanceMinimum"),
    decimal("AbundanceMaximum"),
    decimal("AppearanceChance"),
    decimal("AtmosphereDensity"),
    decimal("CloudDensity"),
    decimal("CloudStormChance"),
    decimal("SeaLevelMinimum"),
    decimal("SeaLevelMaximum"),
    decimal("MountainFactorMinimum"),
    decimal("MountainFactorMaximum"),
    decimal("CloudCoverageMinimum"),
    decimal("CloudCoverageMaximum"),
    decimal("GasPerturbationMinimum"),
    decimal("GasPerturbationMaximum"),
    decimal("GasGradientColorVariationFactor"),
    decimal("GasHSLColorStart"),
    decimal("GasHSLColorEnd"),
    decimal("GasEmissivePerturbationMinimum"),
    decimal("GasEmissivePerturbationMaximum"),
    decimal("GasEmissiveCoverageMinimum"),
    decimal("GasEmissiveCoverageMaximum"),
    decimal("GasEmissiveColorVariationFactor"),
    decimal("AmbientLightIntensity"),
    decimal("LandSpecularIntensityModifier"),
    decimal("MinimumCityLightLevelOffset"),
    decimal("ColorBlendNoiseFactor"),
    decimal("LandscapeGainFactor"),
    decimal("MountainGainFactor"),
    decimal("LatitudeColorPerturbationFactor"),
    decimal("LatitudeColorPerturbationHeightFactor"),
    decimal("LatitudeMaximumPoint"),
    decimal("LatitudeRange"),
    decimal("LatitudeBlendEnd"),
    decimal("AltitudeBlendStart"),
    decimal("RingsProbability"),
    decimal("RingsColorVariationFactor"),
    decimal("AsteroidFieldProbability"),
    decimal("QualityRangeMinimum"),
    decimal("QualityRangeMaximum"),
    decimal("QualityRangeMedian"),
    decimal("StarColorVariationFactor"),
    decimal("StarBrightnessFactor"),
    decimal("EmissiveIntensityStart"),
    decimal("EmissiveFadeoutRate"),
};

// The table gives OrbTypeId the kind identity, which refuses every text, so looking the tag up
// would fault each child id. This rule takes the same tag as a plain number instead: 255 passes,
// 256 is not_whole.
constexpr GameValue CHILD_ID = whole(fields::ORB_TYPE_ID, 0, MAX_GAME_ID);

// The text the build writes for a value: doubles as double text, except a colour
// channel, which is written whole and so judged by the number-to-text rule (12.0 is
// "12"; 127.9 stays "127.9" and is refused rather than cut).
std::string written_text(const Value& v, bool channel) {
    if (const auto* d = std::get_if<double>(&v)) {
        // NaN and the infinities get fixed words before any formatting; a NaN is tested first, so
        // its sign never shows.
        if (std::isnan(*d)) return "nan";
        if (std::isinf(*d)) return *d < 0 ? "-inf" : "inf";
        return channel ? number_text(*d) : double_text(*d);
    }
    return number_text(v);
}

// Collects the problems of one run. The family set last is stamped on each problem that follows,
// so family() must be called before the first value of a family.
class Judge {
public:
    std::vector<ValueProblem> problems;

    void family(std::string_view name) { family_ = name; }

    // Judges first and moves afterwards: path and text are given away only once a fault is known.
    // The problem keeps the address of `rule`, so a caller must never pass a temporary.
    void value(Id id, std::vector<std::string> path, std::string text, const GameValue& rule) {
        if (const auto fault = judge_value(rule, text))
            problems.push_back({family_, id, std::move(path), std::move(text), &rule, *fault});
    }
    // Records a fault already decided from the form of the value; the text stays empty because no
    // single text is to blame.
    void shape(Id id, std::vector<std::string> path, const GameValue& rule, ValueFault fault) {
        problems.push_back({family_, id, std::move(path), "", &rule, fault});
    }

private:
    // A view, not a copy: the name given to family() must outlive the problems, as the string
    // literals used below do.
    std::string_view family_;
};

// Sorts out values whose form does not fit the field before any text is judged, so that the fault
// names the real mistake. A number given to "CloudColor" is reported as needs_channels, and
// channels given to "CloudDensity" as takes_no_channels.
void judge_visual(Judge& judge, Id id, const std::string& tag, const VisualValue& value) {
    const GameValue& rule = game_value(tag);
    const auto* colour = std::get_if<ColourValue>(&value);
    // These kinds take no override in any form, so they are settled before asking whether the
    // value is a colour.
    if (rule.kind == ValueKind::identity || rule.kind == ValueKind::container) {
        judge.shape(id, {tag}, rule, rule.kind == ValueKind::identity ? ValueFault::identity : ValueFault::container);
        return;
    }
    if (!colour) {
        // With a tag the table lacks, a single value falls under the free text rule, and only
        // characters XML cannot hold are faulted.
        if (rule.kind == ValueKind::colour) judge.shape(id, {tag}, rule, ValueFault::needs_channels);
        else judge.value(id, {tag}, written_text(std::get<Value>(value), false), rule);
        return;
    }
    // A tag the table does not know may be a colour it has not met; its channels are
    // judged as colour channels.
    if (rule.kind != ValueKind::colour && !rule.tag.empty()) {
        judge.shape(id, {tag}, rule, ValueFault::takes_no_channels);
        return;
    }
    // Each channel stands for itself, so one colour can give several problems: R = 256 and G = 300
    // are both reported, with the paths {tag, R} and {tag, G}.
    for (const auto& [channel, v] : *colour) judge.value(id, {tag, channel}, written_text(v, true), colour_channel());
}

}  // namespace

const GameValue& game_value(std::string_view tag) {
    // Tags are compared exactly, letter case included. The reference returned is to static storage
    // in both cases, which lets a ValueProblem keep its address.
    const auto it = std::find_if(RULES.begin(), RULES.end(), [&](const GameValue& r) { return r.tag == tag; });
    return it == RULES.end() ? FREE_TEXT : *it;
}

const GameValue& colour_channel() { return COLOUR_CHANNEL; }

std::string written_override_text(const GameValue& rule, std::string_view text) {
    // A text that is no whole number falls through and is returned as given, so the judge and the
    // user see what was typed. The range is not checked here: "+300" becomes "300" even for a
    // field that ends at 255.
    if (rule.kind == ValueKind::whole)
        if (const auto n = read_integer(text)) return integer_text(*n);
    return std::string(text);
}

std::optional<ValueFault> judge_value(const GameValue& rule, std::string_view text) {
    // Comes before the kind is looked at, because a character XML cannot hold would spoil the file
    // in a field of any kind.
    if (!is_xml_text(text)) return ValueFault::not_xml_text;
    switch (rule.kind) {
    case ValueKind::whole: {
        const auto v = read_integer(text);
        // A text that does not read and a number out of range share one fault; rule.min and
        // rule.max themselves are accepted.
        if (!v || *v < rule.min || *v > rule.max) return ValueFault::not_whole;
        return std::nullopt;
    }
    case ValueKind::decimal:
        if (!read_decimal(text)) return ValueFault::not_decimal;
        return std::nullopt;
    case ValueKind::choice:
        if (std::find(rule.choices.begin(), rule.choices.end(), text) == rule.choices.end())
            return ValueFault::not_choice;
        return std::nullopt;
    case ValueKind::boolean:
        if (text != "true" && text != "false") return ValueFault::not_boolean;
        return std::nullopt;
    case ValueKind::text: return std::nullopt;
    // The last three kinds never accept a single text, so the fault depends on the kind alone and
    // not on what the text says.
    case ValueKind::colour: return ValueFault::needs_channels;
    case ValueKind::container: return ValueFault::container;
    case ValueKind::identity: return ValueFault::identity;
    }
    return std::nullopt;
}

std::vector<ValueProblem> override_value_problems(const Overrides& overrides) {
    Judge judge;
    judge.family("visual_overrides");
    for (const auto& [id, entry] : overrides.visual_overrides)
        for (const auto& [tag, value] : entry) judge_visual(judge, id, tag, value);

    // Orbit values are numbers and reach the file by the number-to-text rule.
    judge.family("orbit_overrides");
    // The names follow the order of the values in an orbit override: index 2, for example, is
    // reported under "dmin".
    constexpr std::array<std::string_view, 4> ORBIT_MEMBERS = {"min", "max", "dmin", "dmax"};
    for (const auto& [id, values] : overrides.orbit_overrides)
        for (std::size_t i = 0; i < values.size(); ++i)
            judge.value(id, {std::string(ORBIT_MEMBERS[i])}, written_text(Value(values[i]), true),
                        game_value(fields::ORBIT_MIN));

    judge.family("child_overrides");
    for (const auto& [parent, children] : overrides.child_overrides)
        for (const auto& [child, factor] : children) {
            // The id is judged even when the child has no factor. Id and factor share a path, so
            // one child can give two problems that differ in text and rule.
            judge.value(parent, {integer_text(child)}, integer_text(child), CHILD_ID);
            if (factor)
                judge.value(parent, {integer_text(child)}, written_text(Value(*factor), false),
                            game_value(fields::FACTOR));
        }

    judge.family("resource_overrides");
    for (const auto& [id, r] : overrides.resource_overrides) {
        for (const auto& [resource, prevalence] : r.resources) {
            // The key is itself written as a ResourceId and judged as one, apart from its
            // prevalence; both problems would carry the same path.
            judge.value(id, {"resources", resource}, resource, game_value(fields::RESOURCE_ID));
            judge.value(id, {"resources", resource}, written_text(prevalence, false), game_value(fields::PREVALENCE));
        }
        for (const auto& [type, bounds] : r.bonuses) {
            // A bound left out is no problem; each bound given is judged alone, and min is not
            // compared with max.
            if (bounds.min) judge.value(id, {"bonuses", type, "min"}, written_text(*bounds.min, false), game_value(fields::MINIMUM));
            if (bounds.max) judge.value(id, {"bonuses", type, "max"}, written_text(*bounds.max, false), game_value(fields::MAXIMUM));
        }
    }
    // A member of a local object is not moved on return by itself; without std::move the whole
    // list would be copied.
    return std::move(judge.problems);
}

}  // namespace engine
