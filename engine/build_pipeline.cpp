/*
 * Builds one mod document from a folder of XML types, giving planets that other planets list as
 * moons a scaled copy under a new id. A single SourceSet passes through the phases in order: load,
 * type overrides, factor checks, scaling, ranking, id allocation, duplication, re-pointing,
 * assembly. The types in set.current are edited in place, so a phase sees what earlier ones wrote
 * and the order cannot be shuffled. Planet sizes and orbits from before scaling travel beside the
 * set in Originals, because duplicates are computed from those. A failed check throws Error, and
 * the caller gets no partial result.
 */
#include "build_pipeline.h"

#include "error.h"
#include "fields.h"
#include "log_forms.h"
#include "mod_writer.h"
#include "xml_chars.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Checks presence only: zero, negative and NaN values pass through, and the callers deal with
// those where they matter.
double required(const std::optional<double>& v, std::string_view key) {
    if (!v) throw Error("Build-Parameter fehlt: " + std::string(key));
    return *v;
}

std::string join_names(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

// Scales a pair of fields: both are read before either is written.
template <class Form>
void scale_pair(Element& el, std::string_view tag_min, std::string_view tag_max, double factor,
                const TypeContext& ctx, Form&& form, double* originals) {
    // Both tags must exist in the element by the time the texts are written, since the results of
    // find are dereferenced directly there.
    const double lo = read_decimal_field(el, tag_min, ctx);
    const double hi = read_decimal_field(el, tag_max, ctx);
    originals[0] = lo;
    originals[1] = hi;
    // Both products are checked before the first text is changed, so a throw here cannot leave the
    // pair half scaled.
    require_finite(lo * factor, ctx, el.find(tag_min), tag_min);
    require_finite(hi * factor, ctx, el.find(tag_max), tag_max);
    el.find(tag_min)->text = form(lo * factor);
    el.find(tag_max)->text = form(hi * factor);
}

// Base types and moon duplicates share these two formatters, so they round alike: orbits go
// through four_place, diameters through nearest.
std::string four_place(double v) { return four_place_text(v); }
std::string nearest(double v) { return nearest_integer_text(v); }

// The factors of a build, read and checked.
struct Factors {
    double target_max_orbit;
    double moon_orbit_factor;
    double moon_diameter_factor;
    double planet_diameter_factor;
    double star_diameter_factor;
    Id max_id;
    // Already resolved by read_factors: a missing or negative parameter has been replaced by the
    // automatic value, and the number is finite.
    double moon_resource_factor;
    std::string moon_suffix;
};

// Values of a planet before scaling, which its moon duplicate derives from.
struct PlanetOriginals {
    // Index 0 holds the minimum and index 1 the maximum. The values are read after the type
    // overrides have run, so they are unscaled but not necessarily those of the source file.
    double orbit[2];
    double diameter[2];
};
using Originals = std::unordered_map<Id, PlanetOriginals>;

// Moon targets in the order they get ids, with their importance.
struct RankedTargets {
    // Holds the same ids as the keys of `importance`; sorting and logging dereference the lookup
    // without a null check and depend on that.
    std::vector<Id> ordered;
    OrderedMap<Id, double> importance;
};

using IdMapping = MoonOrigins;

SourceSet load_phase(const std::filesystem::path& folder, const std::filesystem::path& output, const LogSink& log,
                     SourceCache* sources) {
    SourceSet set = load_sources(folder, output, sources);
    if (!set.skipped_files.empty()) log("Nicht gelesen (Ziel der Ausgabe): " + join_names(set.skipped_files));
    if (!set.own_outputs.empty())
        log("Nicht gelesen (frühere Ausgabe von Lunavex): " + join_names(set.own_outputs));
    // Logged ahead of the base file check, so a build that fails there still shows which files
    // were read. The check looks only at the front of the list and so depends on the base file
    // being loaded first.
    log("Geladene Dateien: " + join_names(set.loaded_files));
    log("Basis-Ids gefunden: " + std::to_string(set.current.size()));
    // The mod file takes its root from the base file: without it no build can end well.
    if (set.loaded_files.front() != fields::BASE_FILE)
        throw Error(std::string(fields::BASE_FILE) + " fehlt im Quell-Ordner; die Mod-Datei übernimmt ihr Wurzelelement.");
    return set;
}

Factors read_factors(const BuildParams& params, const LogSink& log) {
    Factors f;
    f.target_max_orbit = required(params.target_max_orbit, "target_max_orbit");
    f.moon_orbit_factor = required(params.moon_orbit_factor, "moon_orbit_factor");
    f.moon_diameter_factor = required(params.moon_diameter_factor, "moon_diameter_factor");
    f.planet_diameter_factor = required(params.planet_diameter_factor, "planet_diameter_factor");
    f.star_diameter_factor = required(params.star_diameter_factor, "star_diameter_factor");
    const double max_id = required(params.max_id, "max_id");
    // NaN has to be caught first: it fails both range comparisons below and would reach the
    // integer cast, where the behaviour is undefined. Fractions are cut toward zero, so 1200.9
    // becomes 1200.
    if (std::isnan(max_id)) throw Error("Build-Parameter max_id ist keine Zahl.");
    // Saturate instead of overflowing: no id can exceed the 64-bit range anyway.
    f.max_id = max_id >= 9.2e18 ? INT64_MAX : max_id <= -9.2e18 ? INT64_MIN : static_cast<Id>(std::trunc(max_id));
    // Zero counts as a manual value; only a missing or negative one is automatic. A
    // moon_diameter_factor of 0.25 then gives 4.0, so smaller moons get proportionally richer
    // resources. A diameter factor of zero or below cannot be inverted usefully and gives 1.0.
    const bool automatic = !params.moon_resource_factor || *params.moon_resource_factor < 0;
    f.moon_resource_factor = automatic ? (f.moon_diameter_factor > 0 ? 1.0 / f.moon_diameter_factor : 1.0)
                                       : *params.moon_resource_factor;
    // Catches a manual NaN or infinity, and also a tiny positive diameter factor: 1 / 1e-310
    // exceeds the range of a double and becomes infinite.
    if (!std::isfinite(f.moon_resource_factor))
        throw Error("Mond-Ressourcen-Faktor ergibt keinen endlichen Wert (moon_diameter_factor " +
                    double_text(f.moon_diameter_factor) + ").");
    log("Mond-Ressourcen-Faktor: " + fixed_text(f.moon_resource_factor, 4) + " (" +
        (automatic ? "automatisch (1/Durchmesser-Faktor)" : "manuell gesetzt") + ")");
    // A missing suffix and an empty one end up the same, as both take the default.
    f.moon_suffix = effective_moon_suffix(params.moon_suffix.value_or(""));
    check_moon_suffix(f.moon_suffix);
    log("Mond-Namens-Suffix: '" + f.moon_suffix + "'");
    return f;
}

// The factor that puts the farthest planet or asteroid orbit on the target.
double orbit_factor(const SourceSet& set, double target_max_orbit, const LogSink& log) {
    // Starting at zero lets one test below cover both a set without planets or asteroids and a set
    // whose orbits are all zero or negative; either would make the division meaningless. With a
    // farthest orbit of 40 and a target of 100 the factor is 2.5, so an orbit range of 30 to 40
    // becomes 75 to 100.
    double max_orbit = 0.0;
    for (const auto& [id, el] : set.current) {
        if (!is_category(el, fields::PLANET) && !is_category(el, fields::ASTEROID)) continue;
        max_orbit = std::max(max_orbit, read_decimal_field(el, fields::ORBIT_MAX, context_of(id, &set.source_map)));
    }
    if (max_orbit <= 0) throw Error("Konnte keinen gueltigen maximalen Orbit-Wert in den Quelldaten finden.");
    const double factor = target_max_orbit / max_orbit;
    if (!std::isfinite(factor))
        throw Error("Orbit-Faktor ergibt keinen endlichen Wert (Zielwert " + double_text(target_max_orbit) + ").");
    log("Quelldaten Max-Orbit (Planet/Asteroid): " + fixed_text(max_orbit, 4) + "  |  Dein Zielwert: " +
        double_text(target_max_orbit) + "  |  → berechneter Faktor: " + fixed_text(factor, 4));
    return factor;
}

// The loaded elements become the base copies; what a moon duplicate needs from its
// planet's unscaled values is kept aside.
Originals scale_types(SourceSet& set, const Factors& f, double auto_orbit_factor, const Overrides& overrides,
                      ChangedFamilies& changed) {
    Originals originals;
    // Stars keep their orbits and asteroids their diameters. `orig` is filled for other categories
    // too, but only a planet's is stored, since only planets can become moon targets.
    for (auto& [id, el] : set.current) {
        const TypeContext ctx = context_of(id, &set.source_map);
        const bool planet = is_category(el, fields::PLANET);
        const bool star = is_category(el, fields::STAR);
        PlanetOriginals orig{};
        if (planet || is_category(el, fields::ASTEROID))
            scale_pair(el, fields::ORBIT_MIN, fields::ORBIT_MAX, auto_orbit_factor, ctx, four_place, orig.orbit);
        if (planet || star)
            scale_pair(el, fields::DIAMETER_MIN, fields::DIAMETER_MAX,
                       planet ? f.planet_diameter_factor : f.star_diameter_factor, ctx, nearest, orig.diameter);
        if (planet) {
            // The factor 1.0 means a base planet's resources are overridden but not rescaled. The
            // table is keyed by type id, and make_moon_duplicates looks up the duplicates' new ids
            // in the same table.
            if (const ResourceOverride* r = overrides.resource_overrides.find(id))
                apply_noting_change(el, RESOURCE_TAGS, changed.resource, [&](Element& e) {
                    apply_resource_bonus_changes(e, &r->resources, &r->bonuses, 1.0, ctx);
                });
            originals.emplace(id, orig);
        }
    }
    return originals;
}

// Scaling leaves categories and child lists alone, so the base copies answer exactly
// as the loaded types would. Descending importance; equal importance by ascending id.
RankedTargets rank_moon_targets(const SourceSet& set, const LogSink& log) {
    const std::vector<Id> targets = find_moon_targets(set.current, &set.source_map);
    log("Als Mond referenzierte Planeten-Typen: " + id_list_text(targets));
    RankedTargets ranked{targets, compute_moon_importance(set.current, targets, &set.source_map)};
    // The targets arrive in ascending id order and the sort is stable, which is what settles ties.
    // Importances 7: 0.5, 9: 1.2 and 12: 0.5 give the order 9, 7, 12. The order matters because
    // ids may run out: the front of the list is served first.
    std::stable_sort(ranked.ordered.begin(), ranked.ordered.end(),
                     [&](Id a, Id b) { return *ranked.importance.find(a) > *ranked.importance.find(b); });
    std::string line = "Mond-Typen nach Wichtigkeit sortiert: ";
    for (std::size_t i = 0; i < ranked.ordered.size(); ++i) {
        const Id id = ranked.ordered[i];
        line += (i ? ", " : "") + integer_text(id) + "(" + name_for_log(*set.current.find(id)) + ":" +
                fixed_text(*ranked.importance.find(id), 3) + ")";
    }
    log(line);
    return ranked;
}

// Free ids above the largest defined one, up to max_id, in order of importance.
IdMapping allocate_moon_ids(const SourceSet& set, const RankedTargets& ranked, Id max_id, const LogSink& log) {
    const OrderedMap<Id, Element>& base = set.current;
    Id largest = INT64_MIN;
    for (const auto& kv : base) largest = std::max(largest, kv.first);
    // `exhausted` stands for "past the last 64-bit id", a state `candidate` cannot express,
    // because incrementing it at INT64_MAX would be signed overflow.
    bool exhausted = largest == INT64_MAX;
    Id candidate = exhausted ? largest : largest + 1;
    IdMapping mapping;
    std::unordered_set<Id> given;
    for (Id target : ranked.ordered) {
        while (!exhausted && (base.contains(candidate) || given.count(candidate))) {
            if (candidate == INT64_MAX) exhausted = true;
            else ++candidate;
        }
        // max_id itself may still be given out. With 500 as the largest defined id and max_id 502,
        // the first two targets get 501 and 502 and a third is skipped. The loop goes on instead
        // of stopping, so that every target left without a duplicate is named in the log.
        if (exhausted || candidate > max_id) {
            log("Übersprungen (Max-Id " + integer_text(max_id) + " erreicht): Basis-Id " + integer_text(target) + " (" +
                name_for_log(*base.find(target)) + ", Wichtigkeit " + fixed_text(*ranked.importance.find(target), 3) +
                ") bleibt OHNE eigenes Mond-Duplikat.");
            continue;
        }
        mapping.emplace_back(target, candidate);
        given.insert(candidate);
        if (candidate == INT64_MAX) exhausted = true;
        else ++candidate;
    }
    log("Neue Mond-Duplikat-Ids: " + id_map_text(mapping));
    return mapping;
}

// A duplicate's resources: scaled by the moon resource factor, except what its own
// overrides set. `changed` is set when those overrides gave a text other than the
// one the duplicate has without them.
void apply_moon_resources(Element& dup, const ResourceOverride* r, double factor, const TypeContext& ctx,
                          bool& changed) {
    // `changed` is shared by the whole build and is never reset here. Once it is true, or when
    // there is no override, the comparison could add nothing, so the extra copy is avoided.
    if (!r || changed) {
        apply_resource_bonus_changes(dup, r ? &r->resources : nullptr, r ? &r->bonuses : nullptr, factor, ctx);
        return;
    }
    // The copy must be taken before `dup` is modified. It then gets the same factor without the
    // overrides, so any difference between the two comes from the overrides alone. The call on
    // `dup` stays outside the try block, so its errors still fail the build.
    Element without = dup;
    apply_resource_bonus_changes(dup, &r->resources, &r->bonuses, factor, ctx);
    try {
        apply_resource_bonus_changes(without, nullptr, nullptr, factor, ctx);
        changed = values_differ(without, dup);
    } catch (const Error&) {
        // Only a value the override replaced can fail here: scaling it was not needed.
        changed = true;
    }
}

// The duplicates, copied from the base copies before their child lists are re-pointed.
OrderedMap<Id, Element> make_moon_duplicates(const SourceSet& set, const IdMapping& mapping,
                                             const Originals& originals, const Factors& f,
                                             const Overrides& overrides, ChangedFamilies& changed) {
    OrderedMap<Id, Element> moons;
    moons.reserve(mapping.size());
    for (const auto& [target, new_id] : mapping) {
        const Element& planet = *set.current.find(target);
        const TypeContext ctx = context_of(target, &set.source_map);
        // Errors about the duplicate carry its new id together with the source file and the id of
        // the planet it was copied from.
        const TypeContext moon_ctx{new_id, ctx.file, target};
        // The copy starts from the scaled base type, including any overrides already applied to
        // that planet. Overrides meant for the duplicate itself are looked up under new_id, so
        // they take effect only if the allocation hands out that same id.
        Element dup = planet;
        if (const auto* visual = overrides.visual_overrides.find(new_id))
            apply_noting_change(dup, visual_tags(*visual), changed.visual,
                                [&](Element& e) { apply_visual_override(e, *visual, moon_ctx); });
        set_text(dup, fields::ORB_TYPE_ID, new_id);
        const auto name = planet.field_text(fields::NAME);
        if (!name) throw Error(where(ctx, &planet) + ": Feld Name fehlt; das Mond-Duplikat braucht ihn.");
        set_text(dup, fields::NAME, std::string(*name) + f.moon_suffix);
        // The lookup cannot miss: a target is a Planet defined in the set, and scale_types stored
        // an entry for each of those.
        const PlanetOriginals& orig = originals.at(target);
        for (int i = 0; i < 2; ++i) {
            const std::string_view d_tag = i == 0 ? fields::DIAMETER_MIN : fields::DIAMETER_MAX;
            const std::string_view o_tag = i == 0 ? fields::ORBIT_MIN : fields::ORBIT_MAX;
            require_finite(orig.diameter[i] * f.moon_diameter_factor, moon_ctx, planet.find(d_tag), d_tag);
            require_finite(orig.orbit[i] * f.moon_orbit_factor, moon_ctx, planet.find(o_tag), o_tag);
        }
        // These texts replace the planet's scaled ones, so the planet factors do not add to the
        // moon factors. An original diameter of 100 with planet factor 2 and moon factor 0.25
        // gives 25, not 50.
        set_text(dup, fields::DIAMETER_MIN, nearest(orig.diameter[0] * f.moon_diameter_factor));
        set_text(dup, fields::DIAMETER_MAX, nearest(orig.diameter[1] * f.moon_diameter_factor));
        set_text(dup, fields::ORBIT_MIN, four_place(orig.orbit[0] * f.moon_orbit_factor));
        set_text(dup, fields::ORBIT_MAX, four_place(orig.orbit[1] * f.moon_orbit_factor));
        clear_childtypes(dup);
        // Needs `dup` to hold the planet's resources still unscaled by the moon factor, so it must
        // run exactly once per duplicate.
        apply_moon_resources(dup, overrides.resource_overrides.find(new_id), f.moon_resource_factor, moon_ctx,
                             changed.resource);
        moons.insert_or_assign(new_id, std::move(dup));
    }
    return moons;
}

// Planets' child lists point at the duplicates; other categories keep the base types.
void repoint_moons(SourceSet& set, const IdMapping& mapping) {
    // With 20 mapped to 501, a planet listing 20 now lists 501, while a star listing 20 keeps it.
    // Targets that got no id are absent from the map, so their entries go on naming the base type.
    const std::unordered_map<Id, Id> new_ids(mapping.begin(), mapping.end());
    for (auto& [id, el] : set.current) {
        const bool planet = is_category(el, fields::PLANET);
        // Every parent's entries are read, so a broken one fails the build whatever its category.
        for_each_child_entry(el, context_of(id, &set.source_map), [&](Id child, Element& entry) {
            if (!planet) return;
            const auto it = new_ids.find(child);
            if (it != new_ids.end()) entry.find(fields::ORB_TYPE_ID)->text = integer_text(it->second);
        });
    }
}

}  // namespace

std::vector<Id> find_moon_targets(const OrderedMap<Id, Element>& current,
                                  const OrderedMap<Id, std::string>* source_map) {
    // The set merges planets listed by several parents. Its iteration order is unspecified, so the
    // sort at the end is what makes ranking and id allocation repeatable.
    std::unordered_set<Id> seen;
    for (const auto& [id, el] : current) {
        if (!is_category(el, fields::PLANET)) continue;
        for_each_child_entry(el, context_of(id, source_map), [&](Id child, const Element&) {
            // Child ids that no loaded type defines are passed over silently, as are children of
            // another category.
            const Element* c = current.find(child);
            if (c && is_category(*c, fields::PLANET)) seen.insert(child);
        });
    }
    std::vector<Id> out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end());
    return out;
}

OrderedMap<Id, double> compute_moon_importance(const OrderedMap<Id, Element>& current,
                                               const std::vector<Id>& moon_target_ids,
                                               const OrderedMap<Id, std::string>* source_map) {
    OrderedMap<Id, double> importance;
    importance.reserve(moon_target_ids.size());
    // Every target gets an entry up front, even if its factors add up to zero. The entries also
    // act as the filter below: a child without one is not a target.
    for (Id id : moon_target_ids) importance.insert_or_assign(id, 0.0);
    for (const auto& [id, el] : current) {
        if (!is_category(el, fields::PLANET)) continue;
        const TypeContext ctx = context_of(id, source_map);
        for_each_child_entry(el, ctx, [&](Id child, const Element& entry) {
            double* sum = importance.find(child);
            // Counted per list entry, so a target listed with 0.5 by one planet and 0.25 by
            // another has importance 0.75.
            if (!sum) return;
            *sum += read_decimal_field(entry, fields::FACTOR, ctx);
            // Checking after each addition lets an overflow of the running sum be reported at the
            // entry that caused it.
            require_finite(*sum, ctx, entry.find(fields::FACTOR), fields::FACTOR);
        });
    }
    return importance;
}

// read_factors calls this as well, so a caller that skipped the early check still fails before any
// scaling starts.
void check_moon_suffix(std::string_view suffix) {
    if (!is_xml_text(suffix)) throw Error("Mond-Namens-Suffix enthält Zeichen, die XML nicht erlaubt.");
}

Element build_mod(const std::filesystem::path& folder, const BuildParams& params, const LogSink& log,
                  const Overrides& overrides) {
    // Runs the full build with the default null cache and keeps only the root; the moon mapping
    // and the changed families are dropped.
    return build_mod_with_moons(folder, params, log, overrides).root;
}

BuiltMod build_mod_with_moons(const std::filesystem::path& folder, const BuildParams& params, const LogSink& log,
                              const Overrides& overrides, SourceCache* sources) {
    SourceSet set = load_phase(folder, params.output_path, log, sources);
    // Overrides act on the loaded types before anything reads them.
    ChangedFamilies changed = apply_type_overrides(set.current, set.source_map, overrides, log);
    // Parameters are checked after loading and type overrides, so a missing one is reported only
    // once those steps have succeeded and logged their lines.
    const Factors factors = read_factors(params, log);
    // Must come before scale_types, which overwrites the orbits this reads; computed afterwards,
    // the factor would be based on scaled values.
    const double auto_orbit_factor = orbit_factor(set, factors.target_max_orbit, log);
    const Originals originals = scale_types(set, factors, auto_orbit_factor, overrides, changed);
    const RankedTargets ranked = rank_moon_targets(set, log);
    const IdMapping mapping = allocate_moon_ids(set, ranked, factors.max_id, log);
    // Duplicates are made before the re-pointing below, and `changed` picks up what their own
    // overrides altered on top of what the earlier phases noted.
    OrderedMap<Id, Element> moons = make_moon_duplicates(set, mapping, originals, factors, overrides, changed);
    repoint_moons(set, mapping);

    // Both counts are taken now because the set and the moons are moved into the assembly, and
    // their sizes cannot be relied on after that.
    const std::size_t base_count = set.current.size();
    const std::size_t moon_count = moons.size();
    Element root = assemble_mod_document(folder, std::move(set), std::move(moons), mapping);
    log("Fertig. Gesamt-Einträge: " + std::to_string(base_count + moon_count) + " (Basis: " +
        std::to_string(base_count) + ", Mond-Duplikate: " + std::to_string(moon_count) + ")");
    return {std::move(root), mapping, changed};
}

}  // namespace engine
