/*
 * Gives each star an equal, consecutive slice of an orbit range and writes the slices to both the
 * table rows and the configuration. The apply function parses the typed bounds, lets the compute
 * function rank the stars by a value from their source elements and cut the range, then collects
 * one update per star that has a row. Input that does not read throws before the first write, so
 * the order of parse, compute, collect and write must stay. The compute function only reads its
 * arguments; the rows and the configuration change in the last loop alone.
 */
#include "project/star_distribution.h"

#include "engine/error.h"
#include "engine/fields.h"
#include "engine/overrides.h"
#include "project/inputs/entry_number.h"
#include "settings/config_keys.h"
#include "settings/stored_families.h"
#include "project/input_names.h"

#include <algorithm>
#include <vector>

namespace project {
namespace {

namespace fields = engine::fields;

std::string shown(std::string_view text) { return "'" + std::string(text) + "'"; }

double sort_value(const engine::Element& star, engine::Id id, std::string_view tag) {
    const engine::Element* field = star.find(tag);
    // Text of nothing but whitespace also counts as 0, so such a star ranks ahead of those with
    // positive values instead of stopping the run.
    if (field == nullptr || !field->text || field->text->find_first_not_of(" \t\r\n") == std::string::npos) return 0.0;
    const auto v = engine::read_decimal(*field->text);
    engine::TypeContext star_context;
    star_context.id = id;
    if (!v)
        throw engine::Error(engine::where(star_context, field) + ": " + std::string(tag) + " " + shown(*field->text) +
                            " ist keine Zahl.");
    return *v;
}

double read_bound(std::string_view text, std::string_view what) {
    const auto v = read_entry_number(text);
    if (!v) throw engine::Error("Stern-Verteilung: " + std::string(what) + " " + shown(text) + " ist keine Zahl.");
    return *v;
}

double read_row_field(const TextVarPtr& var, engine::Id id, std::string_view column) {
    const auto v = read_entry_number(var->get());
    if (!v)
        throw engine::Error("OrbTypeId " + engine::integer_text(id) + ": " + std::string(column) + " " +
                            shown(var->get()) + " ist keine Zahl.");
    return *v;
}

}  // namespace

StarDistribution compute_star_distribution(const SourceTypes& current, std::string_view criterion, double star_min,
                                           double star_max) {
    const std::string_view tag = criterion == "diameter" ? fields::DIAMETER_MIN : fields::ENERGY_MIN;
    const std::array<std::string_view, 1> stars = {fields::STAR};
    std::vector<std::pair<double, engine::Id>> keyed;
    for (const auto& [id, type] : current)
        if (in_categories(type, stars)) keyed.emplace_back(sort_value(type, id, tag), id);
    // Comparing the value alone leaves ties in the order of `current`; comparing whole pairs would
    // order them by id.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const double span = star_max - star_min;
    const double n = static_cast<double>(keyed.size());
    StarDistribution out;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // With 3 stars over 0 to 1 the slices are 0 to 0.3333, 0.3333 to 0.6667 and 0.6667 to 1.
        // One star's high and the next one's low come from the same expression, so neighbours
        // still meet after rounding. Without stars the loop never runs, so nothing is divided by
        // zero.
        const double low = star_min + (span * static_cast<double>(i)) / n;
        const double high = star_min + (span * static_cast<double>(i + 1)) / n;
        out.insert_or_assign(keyed[i].second, {engine::round_places(low, 4), engine::round_places(high, 4)});
    }
    return out;
}

std::vector<engine::Id> apply_star_auto_distribution(const SourceTypes& current, std::string_view criterion,
                                  std::string_view star_min_text, std::string_view star_max_text,
                                  const OverrideVars& override_vars, settings::Json& cfg) {
    const double star_min = read_bound(star_min_text, "Min");
    const double star_max = read_bound(star_max_text, "Max");
    const StarDistribution distribution = compute_star_distribution(current, criterion, star_min, star_max);

    // Read every diameter first, so that a bad field leaves the table and cfg untouched.
    struct Update {
        engine::Id id;
        // Points into `override_vars`, which must keep its rows until the updates are written.
        const OrbitRowVars* vars;
        std::string key;
        double low, high, dmin, dmax;
    };
    std::vector<Update> updates;
    for (const auto& [id, range] : distribution) {
        const OrbitRowVars* vars = override_vars.find(id);
        // A star without a row is skipped, but its slice was already counted, so the written
        // ranges leave a gap there.
        if (vars == nullptr) continue;
        updates.push_back({id, vars, settings::id_key(id), range.first, range.second,
                           read_row_field((*vars)[2], id, "DMin"), read_row_field((*vars)[3], id, "DMax")});
    }

    settings::Json& family = cfg[std::string(settings::ORBIT_OVERRIDES)];
    // Replaces a missing or non-object family, even when there are no updates to write.
    if (!family.is_object()) family = settings::Json::object();
    std::vector<engine::Id> changed;
    for (const Update& u : updates) {
        const std::string low = engine::double_text(u.low);
        const std::string high = engine::double_text(u.high);
        // Compares text, so the same number spelled differently counts as changed. It has to run
        // before the fields are overwritten.
        if ((*u.vars)[0]->get() != low || (*u.vars)[1]->get() != high) changed.push_back(u.id);
        (*u.vars)[0]->set(low);
        (*u.vars)[1]->set(high);
        settings::Json& entry = family[u.key];
        if (!entry.is_object()) entry = settings::Json::object();
        // Written for unchanged stars too; other keys of the entry stay.
        entry[std::string(settings::ORBIT_MIN)] = u.low;
        entry[std::string(settings::ORBIT_MAX)] = u.high;
        entry[std::string(settings::DIAMETER_MIN)] = u.dmin;
        entry[std::string(settings::DIAMETER_MAX)] = u.dmax;
    }
    return changed;
}

}  // namespace project
