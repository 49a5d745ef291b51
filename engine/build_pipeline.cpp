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

TypeContext context(Id id, const OrderedMap<Id, std::string>* source_map) {
    const std::string* file = source_map ? source_map->find(id) : nullptr;
    return TypeContext{id, file ? std::string_view(*file) : std::string_view(), std::nullopt};
}

double required(const std::optional<double>& v, std::string_view key) {
    if (!v) throw Error("Build-Parameter fehlt: " + std::string(key));
    return *v;
}

void require_finite(double v, const TypeContext& ctx, const Element* at, std::string_view field) {
    if (!std::isfinite(v))
        throw Error(where(ctx, at) + ": " + std::string(field) + " ergibt keinen endlichen Wert.");
}

std::string name_for_log(const Element& el) {
    const auto name = el.field_text(fields::NAME);
    return name ? std::string(*name) : std::string(NO_NAME);
}

bool is_category(const Element& el, std::string_view cat) {
    const auto c = el.field_text(fields::CATEGORY);
    return c && *c == cat;
}

// OrbTypeIds of the entries of the first ChildTypes, in document order.
template <class El, class Fn>
void for_each_child_entry(El& el, const TypeContext& ctx, Fn&& fn) {
    auto* ct = el.find(fields::CHILD_TYPES);
    if (!ct) return;
    for (auto& entry : ct->children) {
        if (entry.comment || entry.tag != fields::ORB_TYPE_FACTOR) continue;
        const Element* id_el = entry.find(fields::ORB_TYPE_ID);
        const auto id = id_el ? read_integer(id_el->text.value_or("")) : std::nullopt;
        if (!id)
            throw Error(where(ctx, id_el ? id_el : &entry) + ": ChildTypes-Eintrag ohne ganzzahlige OrbTypeId" +
                        (id_el ? " ('" + id_el->text.value_or("") + "')" : std::string()) + ".");
        fn(*id, entry);
    }
}

// Scales a pair of fields: both are read before either is written.
template <class Form>
void scale_pair(Element& el, std::string_view tag_min, std::string_view tag_max, double factor,
                const TypeContext& ctx, Form&& form, double* originals) {
    const double lo = read_decimal_field(el, tag_min, ctx);
    const double hi = read_decimal_field(el, tag_max, ctx);
    originals[0] = lo;
    originals[1] = hi;
    require_finite(lo * factor, ctx, el.find(tag_min), tag_min);
    require_finite(hi * factor, ctx, el.find(tag_max), tag_max);
    el.find(tag_min)->text = form(lo * factor);
    el.find(tag_max)->text = form(hi * factor);
}

std::string join_names(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

std::string four_place(double v) { return four_place_text(v); }
std::string nearest(double v) { return nearest_integer_text(v); }

// Values of a planet before scaling, which its moon duplicate derives from.
struct PlanetOriginals {
    double orbit[2];
    double diameter[2];
};

const ResourceOverride* resource_entry(const Overrides& o, Id id) { return o.resource_overrides.find(id); }

}  // namespace

std::vector<Id> find_moon_targets(const OrderedMap<Id, Element>& current,
                                  const OrderedMap<Id, std::string>* source_map) {
    std::unordered_set<Id> seen;
    for (const auto& [id, el] : current) {
        if (!is_category(el, fields::PLANET)) continue;
        for_each_child_entry(el, context(id, source_map), [&](Id child, const Element&) {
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
    for (Id id : moon_target_ids) importance.insert_or_assign(id, 0.0);
    for (const auto& [id, el] : current) {
        if (!is_category(el, fields::PLANET)) continue;
        const TypeContext ctx = context(id, source_map);
        for_each_child_entry(el, ctx, [&](Id child, const Element& entry) {
            double* sum = importance.find(child);
            if (!sum) return;
            *sum += read_decimal_field(entry, fields::FACTOR, ctx);
            require_finite(*sum, ctx, entry.find(fields::FACTOR), fields::FACTOR);
        });
    }
    return importance;
}

void check_moon_suffix(std::string_view suffix) {
    if (!is_xml_text(suffix)) throw Error("Mond-Namens-Suffix enthält Zeichen, die XML nicht erlaubt.");
}

Element build_mod(const std::filesystem::path& folder, const BuildParams& params, const LogSink& log,
                  const Overrides& overrides) {
    // 1. Load.
    SourceSet set = load_sources(folder, params.output_path);
    {
        if (!set.skipped_files.empty())
            log("Nicht gelesen (Ziel der Ausgabe): " + join_names(set.skipped_files));
        log("Geladene Dateien: " + join_names(set.loaded_files));
        log("Basis-Ids gefunden: " + std::to_string(set.current.size()));
    }
    const auto* sources = &set.source_map;

    // 2. Overrides act on the loaded types before anything reads them.
    apply_type_overrides(set.current, set.source_map, overrides, log);

    // 3. Parameters.
    const double target_max_orbit = required(params.target_max_orbit, "target_max_orbit");
    const double moon_orbit_factor = required(params.moon_orbit_factor, "moon_orbit_factor");
    const double moon_diameter_factor = required(params.moon_diameter_factor, "moon_diameter_factor");
    const double planet_diameter_factor = required(params.planet_diameter_factor, "planet_diameter_factor");
    const double star_diameter_factor = required(params.star_diameter_factor, "star_diameter_factor");
    const double max_id_value = required(params.max_id, "max_id");
    if (std::isnan(max_id_value)) throw Error("Build-Parameter max_id ist keine Zahl.");
    // Saturate instead of overflowing: no id can exceed the 64-bit range anyway.
    const Id max_id = max_id_value >= 9.2e18    ? INT64_MAX
                      : max_id_value <= -9.2e18 ? INT64_MIN
                                                : static_cast<Id>(std::trunc(max_id_value));
    const bool automatic = !params.moon_resource_factor || *params.moon_resource_factor < 0;
    const double moon_resource_factor = automatic ? (moon_diameter_factor > 0 ? 1.0 / moon_diameter_factor : 1.0)
                                                  : *params.moon_resource_factor;
    if (!std::isfinite(moon_resource_factor))
        throw Error("Mond-Ressourcen-Faktor ergibt keinen endlichen Wert (moon_diameter_factor " +
                    double_text(moon_diameter_factor) + ").");
    log("Mond-Ressourcen-Faktor: " + fixed_text(moon_resource_factor, 4) + " (" +
        (automatic ? "automatisch (1/Durchmesser-Faktor)" : "manuell gesetzt") + ")");
    const std::string suffix =
        params.moon_suffix && !params.moon_suffix->empty() ? *params.moon_suffix : std::string(DEFAULT_MOON_SUFFIX);
    // It becomes part of names in the mod file, which must stay readable XML.
    check_moon_suffix(suffix);
    log("Mond-Namens-Suffix: '" + suffix + "'");

    // 4. Orbit maximum over planets and asteroids.
    double max_orbit = 0.0;
    for (const auto& [id, el] : set.current) {
        if (!is_category(el, fields::PLANET) && !is_category(el, fields::ASTEROID)) continue;
        max_orbit = std::max(max_orbit, read_decimal_field(el, fields::ORBIT_MAX, context(id, sources)));
    }
    if (max_orbit <= 0) throw Error("Konnte keinen gueltigen maximalen Orbit-Wert in den Quelldaten finden.");
    const double auto_orbit_factor = target_max_orbit / max_orbit;
    if (!std::isfinite(auto_orbit_factor))
        throw Error("Orbit-Faktor ergibt keinen endlichen Wert (Zielwert " + double_text(target_max_orbit) + ").");
    log("Quelldaten Max-Orbit (Planet/Asteroid): " + fixed_text(max_orbit, 4) + "  |  Dein Zielwert: " +
        double_text(target_max_orbit) + "  |  → berechneter Faktor: " + fixed_text(auto_orbit_factor, 4));

    // 5. Scaling. The loaded elements become the base copies; what a moon duplicate
    // needs from its planet's unscaled values is kept aside.
    OrderedMap<Id, Element>& base = set.current;
    std::unordered_map<Id, PlanetOriginals> originals;
    for (auto& [id, el] : base) {
        const TypeContext ctx = context(id, sources);
        const bool planet = is_category(el, fields::PLANET);
        const bool star = is_category(el, fields::STAR);
        PlanetOriginals orig{};
        if (planet || is_category(el, fields::ASTEROID))
            scale_pair(el, fields::ORBIT_MIN, fields::ORBIT_MAX, auto_orbit_factor, ctx, four_place, orig.orbit);
        if (planet || star)
            scale_pair(el, fields::DIAMETER_MIN, fields::DIAMETER_MAX,
                       planet ? planet_diameter_factor : star_diameter_factor, ctx, nearest, orig.diameter);
        if (planet) {
            if (const ResourceOverride* r = resource_entry(overrides, id))
                apply_resource_bonus_changes(el, &r->resources, &r->bonuses, 1.0, ctx);
            originals.emplace(id, orig);
        }
    }

    // 6. Moon targets. Scaling leaves categories and child lists alone, so the base
    // copies answer exactly as the loaded types would.
    const std::vector<Id> targets = find_moon_targets(base, sources);
    log("Als Mond referenzierte Planeten-Typen: " + id_list_text(targets));

    // 7. Importance, descending; equal importance in ascending id order.
    const OrderedMap<Id, double> importance = compute_moon_importance(base, targets, sources);
    std::vector<Id> ordered = targets;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](Id a, Id b) { return *importance.find(a) > *importance.find(b); });
    {
        std::string line = "Mond-Typen nach Wichtigkeit sortiert: ";
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            if (i) line += ", ";
            line += integer_text(ordered[i]) + "(" + name_for_log(*base.find(ordered[i])) + ":" +
                    fixed_text(*importance.find(ordered[i]), 3) + ")";
        }
        log(line);
    }

    // 8. Free ids above the largest defined one, up to max_id.
    Id largest = INT64_MIN;
    for (const auto& kv : base) largest = std::max(largest, kv.first);
    bool exhausted = largest == INT64_MAX;
    Id candidate = exhausted ? largest : largest + 1;
    std::vector<std::pair<Id, Id>> mapping;
    std::unordered_set<Id> given;
    for (Id target : ordered) {
        while (!exhausted && (base.contains(candidate) || given.count(candidate))) {
            if (candidate == INT64_MAX) exhausted = true;
            else ++candidate;
        }
        if (exhausted || candidate > max_id) {
            log("Übersprungen (Max-Id " + integer_text(max_id) + " erreicht): Basis-Id " + integer_text(target) + " (" +
                name_for_log(*base.find(target)) + ", Wichtigkeit " + fixed_text(*importance.find(target), 3) +
                ") bleibt OHNE eigenes Mond-Duplikat.");
            continue;
        }
        mapping.emplace_back(target, candidate);
        given.insert(candidate);
        if (candidate == INT64_MAX) exhausted = true;
        else ++candidate;
    }
    log("Neue Mond-Duplikat-Ids: " + id_map_text(mapping));

    // 9. Moon duplicates, from the base copies before re-pointing.
    OrderedMap<Id, Element> moons;
    moons.reserve(mapping.size());
    for (const auto& [target, new_id] : mapping) {
        const Element& planet = *base.find(target);
        const TypeContext ctx = context(target, sources);
        const TypeContext moon_ctx{new_id, ctx.file, target};
        Element dup = planet;
        if (const auto* visual = overrides.visual_overrides.find(new_id)) apply_visual_override(dup, *visual, moon_ctx);
        set_text(dup, fields::ORB_TYPE_ID, new_id);
        const auto name = planet.field_text(fields::NAME);
        if (!name) throw Error(where(ctx, &planet) + ": Feld Name fehlt; das Mond-Duplikat braucht ihn.");
        set_text(dup, fields::NAME, std::string(*name) + suffix);
        const PlanetOriginals& orig = originals.at(target);
        for (int i = 0; i < 2; ++i) {
            const std::string_view d_tag = i == 0 ? fields::DIAMETER_MIN : fields::DIAMETER_MAX;
            const std::string_view o_tag = i == 0 ? fields::ORBIT_MIN : fields::ORBIT_MAX;
            require_finite(orig.diameter[i] * moon_diameter_factor, moon_ctx, planet.find(d_tag), d_tag);
            require_finite(orig.orbit[i] * moon_orbit_factor, moon_ctx, planet.find(o_tag), o_tag);
        }
        set_text(dup, fields::DIAMETER_MIN, nearest(orig.diameter[0] * moon_diameter_factor));
        set_text(dup, fields::DIAMETER_MAX, nearest(orig.diameter[1] * moon_diameter_factor));
        set_text(dup, fields::ORBIT_MIN, four_place(orig.orbit[0] * moon_orbit_factor));
        set_text(dup, fields::ORBIT_MAX, four_place(orig.orbit[1] * moon_orbit_factor));
        clear_childtypes(dup);
        const ResourceOverride* r = resource_entry(overrides, new_id);
        apply_resource_bonus_changes(dup, r ? &r->resources : nullptr, r ? &r->bonuses : nullptr,
                                     moon_resource_factor, moon_ctx);
        moons.insert_or_assign(new_id, std::move(dup));
    }

    // 10. Planets' child lists point at the duplicates; other categories keep the base types.
    std::unordered_map<Id, Id> new_ids(mapping.begin(), mapping.end());
    for (auto& [id, el] : base) {
        const bool planet = is_category(el, fields::PLANET);
        for_each_child_entry(el, context(id, sources), [&](Id child, Element& entry) {
            if (!planet) return;
            auto it = new_ids.find(child);
            if (it == new_ids.end()) return;
            entry.find(fields::ORB_TYPE_ID)->text = integer_text(it->second);
        });
    }

    // 11. Document.
    const std::size_t base_count = base.size();
    const std::size_t moon_count = moons.size();
    Element root = assemble_mod_document(folder, std::move(set), std::move(moons), mapping);
    log("Fertig. Gesamt-Einträge: " + std::to_string(base_count + moon_count) + " (Basis: " +
        std::to_string(base_count) + ", Mond-Duplikate: " + std::to_string(moon_count) + ")");
    return root;
}

}  // namespace engine
