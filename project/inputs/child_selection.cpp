#include "project/inputs/child_selection.h"

#include "project/inputs/entry_number.h"
#include "settings/stored_families.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace inputs {
namespace {

namespace fields = engine::fields;

using OwnList = engine::OrderedMap<engine::Id, std::optional<double>>;

constexpr std::array<std::string_view, 2> CHILD_CATEGORIES = {fields::PLANET, fields::ASTEROID};
// Factors closer than this count as unchanged.
constexpr double FACTOR_TOLERANCE = 1e-06;

std::string factor_text(const std::optional<double>& factor) {
    return factor ? engine::fixed_text(*factor, 4) : std::string(MISSING_TEXT);
}

std::string candidate_name(const SourceTypes& current, engine::Id id) {
    const engine::Element* type = current.find(id);
    return type ? type_name(*type) : "Id " + engine::integer_text(id) + " (?)";
}

// Listed children first, in parent and entry order, then the unlisted planets and
// asteroids in source order.
std::vector<ChildCandidate> grid_candidates(const SourceTypes& current, const std::vector<engine::Id>& parents) {
    struct Sum {
        double total = 0.0;
        int count = 0;
    };
    std::vector<engine::Id> order;
    std::unordered_map<engine::Id, Sum> sums;
    for (const engine::Id parent : parents)
        for (const ChildEntry& entry : child_entries(*current.find(parent))) {
            auto [it, fresh] = sums.try_emplace(entry.child);
            if (fresh) order.push_back(entry.child);
            if (entry.factor) {
                it->second.total += *entry.factor;
                ++it->second.count;
            }
        }
    for (const auto& [id, type] : current)
        if (in_categories(type, CHILD_CATEGORIES) && sums.try_emplace(id).second) order.push_back(id);

    std::vector<ChildCandidate> out;
    out.reserve(order.size());
    for (const engine::Id id : order) {
        const Sum& s = sums[id];
        out.push_back({id, candidate_name(current, id), s.count ? s.total / s.count : 0.0});
    }
    return out;
}

}  // namespace

OwnList own_children(const engine::Element& parent) {
    OwnList own;
    for (const ChildEntry& entry : child_entries(parent)) own.insert_or_assign(entry.child, entry.factor);
    return own;
}

std::string stored_factor_text(double factor) {
    const std::string fixed = engine::fixed_text(factor, 4);
    return read_entry_number(fixed) == factor ? fixed : engine::double_text(factor);
}

ChildGrid make_child_grid(const SourceTypes& current, Categories parent_categories, std::string_view sort_by,
                          const settings::Json& stored_child, const settings::Json& stored_factors) {
    const std::vector<engine::Id> parent_ids = ids_in_categories(current, parent_categories);
    ChildGrid grid;
    grid.candidates = grid_candidates(current, parent_ids);
    if (sort_by == "factor")
        std::stable_sort(grid.candidates.begin(), grid.candidates.end(),
                         [](const auto& a, const auto& b) { return a.average > b.average; });
    else
        std::sort(grid.candidates.begin(), grid.candidates.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });

    const engine::ChildOverrides stored = settings::child_family_from_json(stored_child);
    const engine::ChildOverrides typed = settings::child_factors_from_json(stored_factors);
    // What an entry shows and reads as when left alone, for a factor shown.
    struct Shown {
        std::string text;
        std::optional<double> read;
    };
    const auto shown_of = [](const std::optional<double>& factor) {
        Shown out{factor_text(factor), std::nullopt};
        // The collector sees the 4-decimal text.
        if (factor) out.read = read_entry_number(out.text);
        return out;
    };
    // A candidate a parent does not list shows the same for every parent: made once.
    std::vector<Shown> by_average;
    by_average.reserve(grid.candidates.size());
    for (const ChildCandidate& c : grid.candidates)
        by_average.push_back(shown_of(c.average != 0.0 ? c.average : DEFAULT_CHILD_FACTOR));
    for (const engine::Id id : parent_ids) {
        const engine::Element& type = *current.find(id);
        const OwnList own = own_children(type);
        const engine::ChildFactors* stored_ticks = stored.find(id);
        const engine::ChildFactors* typed_factors = typed.find(id);
        ChildGridParent p;
        p.id = id;
        p.heading = engine::integer_text(id) + "  " + type_name(type);
        p.own.reserve(grid.candidates.size());
        p.ticks.reserve(grid.candidates.size());
        p.factors.reserve(grid.candidates.size());
        p.defaults.reserve(grid.candidates.size());
        for (std::size_t i = 0; i < grid.candidates.size(); ++i) {
            const ChildCandidate& c = grid.candidates[i];
            const std::optional<double>* own_factor = own.find(c.id);
            const Shown own_shown = own_factor ? shown_of(*own_factor) : Shown{};
            const Shown& shown = own_factor ? own_shown : by_average[i];
            const bool ticked = stored_ticks ? stored_ticks->contains(c.id) : own_factor != nullptr;
            const std::optional<double>* typed_factor = typed_factors ? typed_factors->find(c.id) : nullptr;
            p.own.push_back(own_factor != nullptr);
            p.ticks.push_back(make_bool_var(ticked));
            p.factors.push_back(typed_factor && *typed_factor ? make_number_var(stored_factor_text(**typed_factor))
                                                              : make_number_var(shown.text, shown.read));
            p.defaults.push_back(shown.read);
        }
        grid.parents.push_back(std::move(p));
    }
    return grid;
}

std::string candidate_label(const ChildGrid& grid, std::size_t parent, std::size_t candidate) {
    const ChildCandidate& c = grid.candidates[candidate];
    return std::string(grid.parents[parent].own[candidate] ? "*" : " ") + " " + engine::integer_text(c.id) + " " +
           c.name;
}

void enter_child_vars(const ChildGrid& grid, ChildCheckVars& check_vars, ChildFactorVars& factor_vars,
                      ChildDefaultFactors& defaults) {
    for (const ChildGridParent& p : grid.parents) {
        auto* shown = defaults.find(p.id);
        if (shown == nullptr) shown = &defaults.insert_or_assign(p.id, {});
        auto* checks = check_vars.find(p.id);
        if (checks == nullptr) checks = &check_vars.insert_or_assign(p.id, {});
        auto* factors = factor_vars.find(p.id);
        if (factors == nullptr) factors = &factor_vars.insert_or_assign(p.id, {});
        for (std::size_t i = 0; i < grid.candidates.size(); ++i) {
            checks->insert_or_assign(grid.candidates[i].id, p.ticks[i]);
            factors->insert_or_assign(grid.candidates[i].id, p.factors[i]);
            shown->insert_or_assign(grid.candidates[i].id, p.defaults[i]);
        }
    }
}

engine::ChildOverrides collect_child_overrides(const ChildCheckVars& check_vars, const ChildFactorVars& factor_vars,
                                               const SourceTypes& current) {
    engine::ChildOverrides out;
    for (const auto& [parent, checks] : check_vars) {
        const engine::Element* type = current.find(parent);
        const OwnList own = type ? own_children(*type) : OwnList{};
        const auto* factors = factor_vars.find(parent);

        engine::ChildFactors ticked;
        bool same_set = true;
        for (const auto& [child, tick] : checks) {
            if (!tick->get()) continue;
            const NumberVarPtr* text = factors ? factors->find(child) : nullptr;
            const auto read = text ? (*text)->number() : std::nullopt;
            const std::optional<double>* own_factor = own.find(child);
            same_set = same_set && own_factor != nullptr;
            ticked.insert_or_assign(child, read ? read : own_factor ? *own_factor : DEFAULT_CHILD_FACTOR);
        }
        same_set = same_set && ticked.size() == own.size();

        bool changed = !same_set;
        for (const auto& [child, factor] : ticked) {
            if (changed) break;
            const std::optional<double>& own_factor = *own.find(child);
            changed = factor.has_value() != own_factor.has_value() ||
                      (factor && std::abs(*factor - *own_factor) > FACTOR_TOLERANCE);
        }
        if (changed) out.insert_or_assign(parent, std::move(ticked));
    }
    return out;
}

engine::ChildOverrides typed_child_factors(const ChildFactorVars& factor_vars, const ChildDefaultFactors& defaults,
                                           const engine::ChildOverrides& stored) {
    engine::ChildOverrides out;
    for (const auto& [parent, factors] : factor_vars) {
        const auto* shown = defaults.find(parent);
        const engine::ChildFactors* stored_factors = stored.find(parent);
        engine::ChildFactors typed;
        for (const auto& [child, var] : factors) {
            if (var->typed_wrong()) {
                const std::optional<double>* before = stored_factors ? stored_factors->find(child) : nullptr;
                if (before && *before) typed.insert_or_assign(child, *before);
                continue;
            }
            const auto factor = var->number();
            if (!factor) continue;
            const std::optional<double>* by_itself = shown ? shown->find(child) : nullptr;
            if (!by_itself || !*by_itself || std::abs(*factor - **by_itself) > FACTOR_TOLERANCE)
                typed.insert_or_assign(child, factor);
        }
        if (!typed.empty()) out.insert_or_assign(parent, std::move(typed));
    }
    return out;
}

engine::ChildOverrides ticked_children(const ChildCheckVars& check_vars) {
    engine::ChildOverrides out;
    for (const auto& [parent, checks] : check_vars) {
        engine::ChildFactors ticked;
        for (const auto& [child, tick] : checks)
            if (tick->get()) ticked.insert_or_assign(child, std::nullopt);
        out.insert_or_assign(parent, std::move(ticked));
    }
    return out;
}

UnusedChildFactors unused_child_factors(const ChildCheckVars& grids, const settings::Json& stored_factors) {
    UnusedChildFactors out;
    for (const auto& [parent, children] : settings::child_factors_from_json(stored_factors)) {
        const auto* checks = grids.find(parent);
        for (const auto& [child, factor] : children) {
            const BoolVarPtr* tick = checks ? checks->find(child) : nullptr;
            UnusedChildFactors::Entries* why = nullptr;
            if (grids.empty()) why = &out.no_grid;
            else if (!checks) why = &out.unknown_parent;
            else if (!tick) why = &out.unknown_child;
            else if (!(*tick)->get()) why = &out.not_ticked;
            if (why) why->emplace_back(parent, child);
        }
    }
    return out;
}

}  // namespace inputs
