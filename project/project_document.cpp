#include "project/project_document.h"

#include "engine/build_pipeline.h"
#include "engine/error.h"
#include "engine/text_forms.h"
#include "engine/utf8_path.h"
#include "project/inputs/build_inputs.h"
#include "project/inputs/orbit_tables.h"
#include "settings/config_keys.h"
#include "settings/config_values.h"
#include "settings/family_merge.h"
#include "settings/stored_families.h"
#include "project/star_distribution.h"
#include "project/visual_checks.h"
#include "project/visual_collect.h"

#include <filesystem>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace project {
namespace {

// The order is that of colour.channels: entry c names channel c in the keys built below.
constexpr std::array<std::string_view, 4> CHANNELS = {"R", "G", "B", "A"};

// Every visual and resource input under a key that names its place.
std::vector<std::pair<std::string, TextVarPtr>> visual_inputs(const VisualInputs& v) {
    // Keys and order both matter: snapshots store each text under its key, and same_layout
    // compares the keys position by position. A colour tag "t" of type 34 gives the keys "34/t/R",
    // "34/t/G", "34/t/B" and "34/t/A".
    std::vector<std::pair<std::string, TextVarPtr>> out;
    for (const auto& [id, entry] : v._visual_vars) {
        const std::string at = std::to_string(id) + "/";
        for (const auto& [tag, colour] : entry.colours)
            for (std::size_t c = 0; c < CHANNELS.size(); ++c)
                out.emplace_back(at + tag + "/" + std::string(CHANNELS[c]), colour.channels[c]);
        for (const auto& [tag, number] : entry.numbers) out.emplace_back(at + tag, number.val);
    }
    for (const auto& [id, entry] : v._visual_res_vars) {
        const std::string at = std::to_string(id) + "/";
        for (const auto& [resource, var] : entry.resources) out.emplace_back(at + "resource/" + resource, var);
        for (const auto& [type, bounds] : entry.bonuses) {
            out.emplace_back(at + "bonus/" + type + "/min", bounds.min);
            out.emplace_back(at + "bonus/" + type + "/max", bounds.max);
        }
    }
    return out;
}

// True when the value changed.
template <class Var, class Value>
bool set_if_other(const Var& var, const Value& value) {
    if (var->get() == value) return false;
    var->set(value);
    return true;
}

}  // namespace

// The folder the configuration names counts as the one its values belong to. start_history comes
// last because it snapshots the session built here.
ProjectDocument::ProjectDocument(settings::Json cfg) : session_(inputs::Session::from_config(std::move(cfg))) {
    values_folder_ = std::string(engine::trim_blanks(session_.folder_var->get()));
    start_history();
}

// Makes the present state the starting point: the undo history is emptied and no merge is open.
// saved_ takes the very form that current_stored_ has, so modified() compares the state with
// itself until something is recorded.
void ProjectDocument::start_history() {
    current_ = snapshot();
    current_stored_ = UndoHistory::store(current_, nullptr);
    saved_ = current_stored_;
    history_.clear();
    last_merge_key_.clear();
    watch_.follow(watched_vars());
    whole_step_next_ = false;
}

// The pointers look into tables_, so they hold only until the loaded types or the preview are
// replaced; null stands for an absent one.
TypeSources ProjectDocument::type_sources() const {
    return {tables_.loaded_current ? &*tables_.loaded_current : nullptr,
            tables_.preview_values ? &*tables_.preview_values : nullptr};
}

// With no visual entry open the stored family is returned as it is. Otherwise the held ids go
// along with the changes, so that an entry which is open but has no change left can be told from
// one that was never opened.
settings::Json ProjectDocument::merged_visual_family() const {
    const settings::Json stored = settings::stored_family(session_.cfg, settings::VISUAL_OVERRIDES);
    if (visual_._visual_vars.empty()) return stored;
    return settings::merge_visual_changes(stored, held_ids(visual_._visual_vars),
                                          collect_visual_changes(visual_._visual_vars));
}

settings::Json ProjectDocument::merged_resource_family() const {
    const settings::Json stored = settings::stored_family(session_.cfg, settings::RESOURCE_OVERRIDES);
    // The visual entries decide here as well: show_visual hands both maps to start_entries, and
    // take_config clears both.
    if (visual_._visual_vars.empty()) return stored;
    return settings::merge_resource_changes(stored, resource_held_ids(visual_._visual_res_vars, type_sources()),
                                            collect_resource_changes(visual_._visual_res_vars, type_sources()));
}

// Composes the configuration to store. Tables or grids that are not filled have nothing to
// collect, so their stored families are carried over; collecting from them anyway would put empty
// families in place of the stored ones.
settings::Json ProjectDocument::compose_saved() const {
    settings::ConfigValues v = session_.field_values();
    const settings::Json stored_orbit = settings::stored_family(session_.cfg, settings::ORBIT_OVERRIDES);
    v.orbit_overrides = tables_.tables_filled() ? tables_.orbit_family_to_store(stored_orbit) : stored_orbit;
    if (tables_.grids_filled()) {
        v.child_overrides = settings::child_family_to_json(tables_.collect_child_overrides());
        v.child_factors = tables_.child_factors_to_store(settings::stored_family(session_.cfg, settings::CHILD_FACTORS));
    } else {
        v.child_overrides = settings::stored_family(session_.cfg, settings::CHILD_OVERRIDES);
        v.child_factors = settings::stored_family(session_.cfg, settings::CHILD_FACTORS);
    }
    v.visual_overrides = merged_visual_family();
    v.resource_overrides = merged_resource_family();
    return settings::compose_config(v);
}

// Differs from compose_saved in what it leaves out: unfilled tables give an empty orbit family
// instead of the stored one, unfilled grids leave the child families as field_values gave them,
// and the visual and resource families are not set here.
settings::Json ProjectDocument::compose_profile_object() const {
    settings::ConfigValues v = session_.field_values();
    v.orbit_overrides = tables_.tables_filled() ? settings::orbit_family_to_json(tables_.collect_overrides())
                                               : settings::Json::object();
    if (tables_.grids_filled()) {
        v.child_overrides = settings::profile_child_family(tables_.collect_child_overrides());
        v.child_factors = tables_.child_factors_to_store(settings::stored_family(session_.cfg, settings::CHILD_FACTORS));
    }
    return settings::compose_profile(v);
}

// Lays a profile over the fields and makes it the configuration. Returns true when a visual or
// resource family of the old configuration was kept because the profile has no such key.
bool ProjectDocument::apply_profile(const settings::Json& profile) {
    whole_next();
    settings::ConfigValues v = session_.field_values();
    settings::apply_profile(profile, v);
    session_.set_fields(v);
    settings::Json next = profile;
    bool kept = false;
    for (std::string_view family : {settings::VISUAL_OVERRIDES, settings::RESOURCE_OVERRIDES}) {
        const std::string key(family);
        // A family the profile contains, even an empty one, replaces the stored one. An absent
        // family is carried over only if something is stored for it.
        if (next.contains(key) || settings::stored_family(session_.cfg, family).empty()) continue;
        next[key] = session_.cfg[key];
        kept = true;
    }
    // Replaced last, because the loop above still reads the old families from session_.cfg.
    session_.cfg = std::move(next);
    return kept;
}

// Sets the fields from the start values of another configuration but keeps the language of the
// session. The visual entries are dropped because they were started from the old configuration;
// kept, they would be merged into the new one at the next save.
void ProjectDocument::take_config(settings::Json cfg) {
    whole_next();
    settings::ConfigValues v = settings::start_values(cfg);
    v.language = session_.lang_var->get();
    session_.set_fields(v);
    // The suffix entry exists only once open_moon_fields has run. While it is null,
    // get_moon_suffix reads the configuration, which is replaced on the next line.
    if (session_.moon_suffix_var) session_.moon_suffix_var->set(v.moon_suffix);
    session_.cfg = std::move(cfg);
    visual_._visual_vars.clear();
    visual_._visual_res_vars.clear();
}

// Gives the trimmed folder text, or nothing when it is empty or names no directory. The error_code
// form of is_directory makes a path that cannot be examined count as no directory instead of
// throwing.
std::optional<std::string> ProjectDocument::source_folder() const {
    std::string folder(engine::trim_blanks(session_.folder_var->get()));
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(engine::path_from_utf8(folder), ec)) return std::nullopt;
    return folder;
}

// Checks what a build needs and returns the first problem found, in this order: folder, factors,
// moon suffix, wrong entries. The output folder is not checked here, only trimmed and passed on.
std::variant<BuildPlan, PlanProblem> ProjectDocument::plan_build() const {
    using Kind = PlanProblem::Kind;
    auto folder = source_folder();
    if (!folder) return PlanProblem{Kind::folder, 0, {}, {}};
    auto read = inputs::params_from_texts(session_.factor_texts(), session_.moon_suffix());
    if (const auto* bad = std::get_if<inputs::UnreadableFactor>(&read))
        return PlanProblem{Kind::factor, bad->index, bad->fault_key, {}};
    // The check reports by throwing; the text of the error becomes the detail of the problem.
    try {
        engine::check_moon_suffix(session_.moon_suffix());
    } catch (const engine::Error& e) {
        return PlanProblem{Kind::moon_suffix, 0, {}, e.what()};
    }
    // A build over a value typed wrong would go on without it.
    if (!tables_.wrong_entries().empty() ||
        !wrong_visual_entries(visual_._visual_vars, visual_._visual_res_vars).empty())
        return PlanProblem{Kind::entries, 0, {}, {}};
    // The unreadable case has returned above, so `read` holds the parameters here.
    auto params = std::get<engine::BuildParams>(std::move(read));
    params.output_path = engine::path_from_utf8(std::string(engine::trim_blanks(session_.output_var->get())));
    return BuildPlan{std::move(*folder), std::move(params)};
}

std::vector<engine::Id> ProjectDocument::visual_held_ids() const { return held_ids(visual_._visual_vars); }

engine::VisualOverrides ProjectDocument::visual_changes() const { return collect_visual_changes(visual_._visual_vars); }

engine::ResourceOverrides ProjectDocument::resource_changes() const {
    return collect_resource_changes(visual_._visual_res_vars, type_sources());
}

std::string ProjectDocument::moon_suffix() const { return get_moon_suffix(session_.moon_suffix_var.get(), session_.cfg); }

// Collects the overrides from the inputs as they stand, so a preview shows edits that are not
// saved. With no visual entry open, the visual and resource families stay empty here; the stored
// ones are not read.
engine::Overrides ProjectDocument::preview_families() const {
    engine::Overrides overrides;
    overrides.orbit_overrides = tables_.collect_overrides();
    overrides.child_overrides = tables_.collect_child_overrides();
    if (!visual_._visual_vars.empty()) {
        overrides.visual_overrides = collect_visual_changes(visual_._visual_vars);
        overrides.resource_overrides = collect_resource_changes(visual_._visual_res_vars, type_sources());
    }
    return overrides;
}

// Takes the visual and resource families from the stored configuration, unlike preview_families,
// which collects them from the open entries. Changes to those entries must therefore have reached
// session_.cfg before they count here.
engine::Overrides ProjectDocument::generate_families() const {
    return inputs::generate_families(tables_, settings::stored_family(session_.cfg, settings::VISUAL_OVERRIDES),
                                     settings::stored_family(session_.cfg, settings::RESOURCE_OVERRIDES));
}

// Needs loaded types and the star fields that open_star_fields makes, as all of them are
// dereferenced here.
std::vector<engine::Id> ProjectDocument::distribute() {
    whole_next();
    return apply_star_auto_distribution(*tables_.loaded_current, session_.star_criterion_var->get(),
                                        session_.star_min_var->get(), session_.star_max_var->get(),
                                        tables_.override_vars, session_.cfg);
}

// Works on the configuration alone: the table inputs are not passed, so they keep their texts
// until the tables are made again.
void ProjectDocument::restore_defaults() {
    whole_next();
    inputs::remove_table_overrides(session_.cfg);
}

// Makes the rows of the star or the planet table from `stored_orbit`, or from the configuration's
// orbit family when that is null. Making the star table also drops the star marks; making the
// planet table leaves them.
std::vector<inputs::OrbitTableRow> ProjectDocument::make_table(bool stars, const settings::Json* stored_orbit) {
    whole_next();
    if (stars) marked_stars_.clear();
    const settings::Json stored =
        stored_orbit ? *stored_orbit : settings::stored_family(session_.cfg, settings::ORBIT_OVERRIDES);
    return inputs::table_rows(tables_, stars ? Categories(inputs::STAR_TABLE) : Categories(inputs::PLANET_TABLE), stars,
                              stored, session_.lang_var->get());
}

inputs::ChildGridPtr ProjectDocument::make_grid(bool stars) {
    whole_next();
    const TextVarPtr& sort = stars ? session_.star_sort_var : session_.planet_sort_var;
    // A sort field that is not open yet, or is empty, means sorting by id.
    return inputs::grid_of(tables_, stars, sort && !sort->get().empty() ? sort->get() : std::string("id"),
                           settings::stored_family(session_.cfg, settings::CHILD_OVERRIDES),
                           settings::stored_family(session_.cfg, settings::CHILD_FACTORS));
}

// After this, make_table called without a family of its own finds no orbit overrides in the
// configuration.
void ProjectDocument::forget_stored_orbit() {
    whole_next();
    session_.cfg.erase(std::string(settings::ORBIT_OVERRIDES));
}

// Makes the star fields once, from the start values of the configuration; a later call returns
// early and keeps the texts typed meanwhile. The four are made together, so testing the criterion
// alone is enough.
void ProjectDocument::open_star_fields() {
    whole_next();
    if (session_.star_criterion_var) return;
    const settings::ConfigValues start = settings::start_values(session_.cfg);
    session_.star_criterion_var = inputs::make_text_var(start.star_criterion);
    session_.star_min_var = inputs::make_text_var(start.star_min);
    session_.star_max_var = inputs::make_text_var(start.star_max);
    session_.star_sort_var = inputs::make_text_var("id");
}

void ProjectDocument::open_planet_fields() {
    whole_next();
    if (!session_.planet_sort_var) session_.planet_sort_var = inputs::make_text_var("id");
}

// From here on the entry supplies the suffix instead of the configuration, so it starts with the
// configuration's own value. A second call leaves a typed suffix alone.
void ProjectDocument::open_moon_fields() {
    whole_next();
    if (!session_.moon_suffix_var)
        session_.moon_suffix_var = inputs::make_text_var(settings::start_values(session_.cfg).moon_suffix);
}

// The id set here is also the one copy_visual_to_moon works on, so that call refers to the type
// shown last.
void ProjectDocument::show_visual(engine::Id id, const engine::Element& el) {
    whole_next();
    visual_._visual_current_oid = id;
    start_entries(visual_._visual_vars, visual_._visual_res_vars, id, el, session_.cfg);
}

// Returns false when the type has no resource entry, which show_visual has to start first, or when
// add_resource gives no result.
bool ProjectDocument::add_visual_resource(engine::Id id, std::string_view chosen,
                                          const engine::OrderedMap<std::string, std::string>& resource_names) {
    whole_next();
    ResourceEntry* entry = visual_._visual_res_vars.find(id);
    return entry != nullptr && add_resource(*entry, chosen, resource_names).has_value();
}

CopyOutcome ProjectDocument::copy_visual_to_moon(std::string_view lang) {
    whole_next();
    return copy_to_moon(visual_._visual_vars, visual_._visual_current_oid, type_sources(), lang);
}

void ProjectDocument::take_types(inputs::SourceTypes types) {
    new_inputs_next();
    tables_.take_types(std::make_shared<const inputs::SourceTypes>(std::move(types)));
}

// Makes both tables and then both grids from the configuration, after clearing the old variables.
// Edits must be in session_.cfg before this call if they are to come back.
void ProjectDocument::fill_tables() {
    new_inputs_next();
    tables_.clear_vars();
    make_table(true);
    make_table(false);
    make_grid(true);
    make_grid(false);
}

// Hands out the cache after taking in a parse started ahead. get() waits for that parse to end and
// leaves the future invalid, so each result is offered once; an exception thrown in the parse
// would come out here.
engine::SourceCache* ProjectDocument::source_cache() {
    if (sources_ahead_.valid()) sources_.offer(sources_ahead_.get());
    return &sources_;
}

// Parses a folder on another thread so that a later load can find the result in the cache. An
// earlier parse is collected first: assigning over its future would wait for it as well, but lose
// the result.
void ProjectDocument::parse_sources_ahead(const std::string& folder) {
    source_cache();
    std::string trimmed(engine::trim_blanks(folder));
    if (trimmed.empty()) return;
    try {
        // The path is captured by value because the thread can go on after this call has returned
        // and `trimmed` is gone.
        sources_ahead_ = std::async(std::launch::async, [path = engine::path_from_utf8(trimmed)] {
            return engine::parse_sources_ahead(path);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the load parses as it always did.
    }
}

void ProjectDocument::load_types(const std::string& folder) {
    new_inputs_next();
    // Called for its effect: it waits for a parse started ahead and puts the result into sources_,
    // which the load is given below.
    source_cache();
    inputs::load_types(tables_, engine::path_from_utf8(folder),
                       engine::path_from_utf8(std::string(engine::trim_blanks(session_.output_var->get()))), &sources_);
}

// Tells whether `folder` is a directory other than the one the values belong to. Equal texts
// settle it at once, and two spellings of one directory are matched by the file system.
// equivalent() returns false on an error, so a folder that cannot be examined counts as another
// one.
bool ProjectDocument::values_from_other_folder(const std::string& folder) const {
    if (values_folder_.empty() || folder == values_folder_) return false;
    std::error_code ec;
    return !std::filesystem::equivalent(engine::path_from_utf8(folder), engine::path_from_utf8(values_folder_), ec);
}

// Runs the build with the overrides of the inputs and keeps the result as preview values. The
// empty callback drops the texts the build reports. preview_values is assigned after the build, so
// a build that throws leaves the old preview in place.
void ProjectDocument::build_preview(const BuildPlan& plan) {
    whole_next();
    source_cache();
    const engine::BuiltMod built = engine::build_mod_with_moons(engine::path_from_utf8(plan.folder), plan.params,
                                                                [](std::string_view) {}, preview_families(), &sources_);
    tables_.preview_values = inputs::preview_values_from(built.root, built.moons);
}

bool ProjectDocument::must_fill_before_generate() const {
    return inputs::fill_before_generate(tables_, settings::stored_family(session_.cfg, settings::ORBIT_OVERRIDES),
                                        settings::stored_family(session_.cfg, settings::CHILD_OVERRIDES));
}

// Joins the id and a name, looked up in the loaded types first and in the last preview after that.
// An id found in neither, such as 34, gives "34 (?)".
std::string ProjectDocument::type_label(engine::Id id) const {
    std::string name = "(?)";
    if (const engine::Element* type = tables_.loaded_current ? tables_.loaded_current->find(id) : nullptr) {
        name = inputs::type_name(*type);
    } else if (tables_.preview_values) {
        // A moon duplicate the visual_ editor holds is known by the last preview.
        const auto it = tables_.preview_values->find(id);
        if (it != tables_.preview_values->end() && it->second.contains("name")) name = it->second.at("name");
    }
    return engine::integer_text(id) + " " + name;
}

std::string_view ProjectDocument::table_tab_of(engine::Id id) const {
    const engine::Element* type = tables_.loaded_current ? tables_.loaded_current->find(id) : nullptr;
    // A type that is not loaded also goes to the planets tab.
    return type && inputs::in_categories(*type, inputs::STAR_TABLE) ? "tab_stars" : "tab_planets";
}

// The layouts go along with the edited cells because restore_grid_edits needs them to tell a cell
// that stood at its default from one that did not exist.
ProjectDocument::GridEdits ProjectDocument::grid_edits() const {
    GridEdits out;
    read_cells(out.grids, out.cells);
    return out;
}

void ProjectDocument::read_cells(std::vector<inputs::GridLayoutPtr>& grids,
                                 std::vector<DocumentSnapshot::Cell>& out) const {
    std::size_t first = 0, made = 0;
    for (const inputs::ChildGridPtr& grid : tables_.grids)
        for (std::size_t p = 0; grid && p < grid->parents().size(); ++p) made += grid->made(p).size();
    // Most cells of their own differ from their candidate's (a listed child is ticked).
    out.reserve(out.size() + made);
    for (const inputs::ChildGridPtr& grid : tables_.grids) {
        if (!grid) continue;
        grids.push_back(grid->layout());
        const std::size_t count = grid->candidates().size();
        grid->for_each_made([&](std::size_t i, const inputs::GridCell& cell) {
            const inputs::GridCell& shown = grid->default_cell(i);
            if (cell.ticked == shown.ticked && cell.factor == shown.factor) return;
            out.push_back({first + i, grid->parents()[i / count].id, grid->candidates()[i % count].id, cell.ticked,
                           cell.factor});
        });
        first += grid->size();
    }
}

namespace {

// Sets a cell's tick and factor where they differ; true when one did.
bool put_cell(inputs::ChildGrid& grid, std::size_t i, bool ticked, const std::string& factor) {
    const inputs::GridCell& now = grid.cell(i);
    const bool tick = now.ticked != ticked;
    const bool text = now.factor != factor;
    // A write may make the cell anew: `now` is not read after it.
    if (tick) grid.set_tick(i, ticked);
    if (text) grid.set_factor(i, factor);
    return tick || text;
}

// Puts a cell back to what its candidate shows by itself; going through put_cell, a cell that
// already shows that is not written.
bool put_default(inputs::ChildGrid& grid, std::size_t i) {
    const inputs::GridCell& shown = grid.default_cell(i);
    return put_cell(grid, i, shown.ticked, shown.factor);
}

}  // namespace

// Puts edits back by parent and child id, for grids whose layout may have changed since. Made
// cells the edits do not list go to their default first, then the listed cells are set; a pair
// that has no cell now is passed over.
bool ProjectDocument::restore_grid_edits(const GridEdits& edits) {
    // Values only: the watch sees them.
    std::set<std::pair<engine::Id, engine::Id>> listed;
    for (const auto& edit : edits.cells) listed.emplace(edit.parent, edit.child);
    std::vector<std::pair<std::unordered_set<engine::Id>, std::unordered_set<engine::Id>>> layouts;
    for (const auto& layout : edits.grids)
        layouts.emplace_back(std::unordered_set<engine::Id>(layout->parents.begin(), layout->parents.end()),
                             std::unordered_set<engine::Id>(layout->candidates.begin(), layout->candidates.end()));
    // True when one grid of the recorded state held both the parent and the child. A cell that did
    // not exist then keeps its present value, since the edits say nothing about it.
    const auto had = [&](engine::Id parent, engine::Id child) {
        return std::any_of(layouts.begin(), layouts.end(),
                           [&](const auto& l) { return l.first.contains(parent) && l.second.contains(child); });
    };
    bool changed = false;
    for (const inputs::ChildGridPtr& grid : tables_.grids) {
        if (!grid) continue;
        const std::size_t count = grid->candidates().size();
        for (const std::size_t i : grid->made_cells()) {
            const engine::Id parent = grid->parents()[i / count].id;
            const engine::Id child = grid->candidates()[i % count].id;
            // The call stands before `||` so that it runs even when `changed` is already true; the
            // other loops keep the same order for that reason.
            if (!listed.contains({parent, child}) && had(parent, child)) changed = put_default(*grid, i) || changed;
        }
    }
    // A pair that occurs in more than one grid is set in each of them.
    for (const auto& edit : edits.cells)
        for (const inputs::ChildGridPtr& grid : tables_.grids)
            if (const auto at = grid ? grid->find(edit.parent, edit.child) : std::nullopt)
                changed = put_cell(*grid, *at, edit.ticked, edit.factor) || changed;
    return changed;
}

// Walks the recorded and the made cells of each grid side by side. Both lists must ascend and the
// layout must be that of the snapshot, as cells are matched by position alone. With 2 and 7
// recorded and 2 and 5 made, cell 2 is set when 5 is reached, 5 goes to its default, and the
// closing loop sets 7.
bool ProjectDocument::restore_cells_in_place(const std::vector<DocumentSnapshot::Cell>& cells) {
    bool changed = false;
    std::size_t first = 0;
    auto then = cells.begin();
    for (const inputs::ChildGridPtr& grid : tables_.grids) {
        if (!grid) continue;
        const std::size_t end = first + grid->size();
        // The cells the state lists, and every cell of the grid's own that it does not:
        // those are as their candidate shows itself there.
        for (const std::size_t i : grid->made_cells()) {
            while (then != cells.end() && then->at < first + i) {
                changed = put_cell(*grid, then->at - first, then->ticked, then->factor) || changed;
                ++then;
            }
            // Recorded and made: `then` is not moved on, so the loop above sets this cell in the
            // next round, or the closing loop does.
            if (then != cells.end() && then->at == first + i) continue;
            changed = put_default(*grid, i) || changed;
        }
        // Stops at `end`, so that cells recorded for the next grid are left to that grid.
        for (; then != cells.end() && then->at < end; ++then)
            changed = put_cell(*grid, then->at - first, then->ticked, then->factor) || changed;
        first = end;
    }
    return changed;
}

// Gives each type the resource rows it had in the snapshot and returns true when a row came or
// went. A row that is still there keeps its variable, whose text restore() sets afterwards; a row
// that is gone gets a new variable with the recorded text.
bool ProjectDocument::restore_resource_rows(const DocumentSnapshot& s) {
    bool any = false;
    for (const engine::Id id : s.resource_ids) {
        ResourceEntry* entry = visual_._visual_res_vars.find(id);
        if (entry == nullptr) continue;
        // The slash after the id keeps type 3 from taking the keys of type 34.
        const std::string prefix = std::to_string(id) + "/resource/";
        engine::OrderedMap<std::string, TextVarPtr> rows;
        bool changed = false;
        for (const auto& [key, text] : s.visual) {
            if (!key.starts_with(prefix)) continue;
            const std::string resource = key.substr(prefix.size());
            const TextVarPtr* var = entry->resources.find(resource);
            changed = changed || var == nullptr;
            rows.insert_or_assign(resource, var ? *var : inputs::make_text_var(text));
        }
        // When every recorded row was found, an equal count means that no row is extra either, so
        // the map can stay.
        if (!changed && rows.size() == entry->resources.size()) continue;
        entry->resources = std::move(rows);
        any = true;
    }
    return any;
}

// Snapshots store these texts by position, so the order must stay fixed. A field that is not open
// yet keeps its place as a null pointer; leaving it out would shift the ones after it.
std::vector<TextVarPtr> ProjectDocument::field_vars() const {
    std::vector<TextVarPtr> out = {session_.folder_var, session_.output_var};
    for (const auto& [key, var] : session_.fields) out.push_back(var);
    for (const auto& var : {session_.star_criterion_var, session_.star_min_var, session_.star_max_var,
                            session_.moon_suffix_var})
        out.push_back(var);
    return out;
}

DocumentSnapshot ProjectDocument::snapshot() const { return state(nullptr); }

// Takes the snapshot and, if `vars` is given, the variables behind it in one pass, so both
// describe the same inputs.
DocumentSnapshot ProjectDocument::state(ValueWatch::Vars* vars) const {
    DocumentSnapshot s;
    s.cfg = session_.cfg;
    read_inputs(&s, vars);
    s.resource_ids = resource_ids();
    s.view = current_view();
    return s;
}

// Either argument may be null: snapshot() wants the values alone, watched_vars() the variables
// alone. Both are filled in the same order, which must stay so. Grids are the exception: the
// values list edited cells, the variables whole grids.
void ProjectDocument::read_inputs(DocumentSnapshot* values, ValueWatch::Vars* vars) const {
    const std::vector<TextVarPtr> fields = field_vars();
    // A field that is not open is recorded as no text rather than as an empty one, so restore()
    // can pass over it.
    if (values)
        for (const TextVarPtr& var : fields)
            values->fields.push_back(var ? std::optional<std::string>(var->get()) : std::nullopt);
    if (vars) vars->fields = fields;
    if (values) values->rows.reserve(tables_.override_vars.size());
    if (vars) vars->rows.reserve(tables_.override_vars.size());
    for (const auto& [id, row] : tables_.override_vars) {
        if (values) values->rows.push_back({id, {row[0]->get(), row[1]->get(), row[2]->get(), row[3]->get()}});
        if (vars) vars->rows.push_back({row[0], row[1], row[2], row[3]});
    }
    if (values) read_cells(values->grids, values->cells);
    if (vars)
        for (const inputs::ChildGridPtr& grid : tables_.grids)
            if (grid) vars->grids.push_back(grid);
    for (auto& [key, var] : visual_inputs(visual_)) {
        if (values) values->visual.emplace_back(key, var->get());
        // Moves the pointer out, so the text has to be read before this.
        if (vars) vars->visual.push_back(std::move(var));
    }
}

// Recorded apart from the visual texts because an entry without rows leaves no key among them.
// restore_resource_rows needs the id to know that the rows have to be emptied.
std::vector<engine::Id> ProjectDocument::resource_ids() const {
    std::vector<engine::Id> ids;
    for (const auto& [id, entry] : visual_._visual_res_vars) ids.push_back(id);
    return ids;
}

// Snapshots share one constant copy of the preview. A new copy is made only when the present
// values differ from the shared one, so a step that leaves the preview alone costs a comparison
// and no copy.
DocumentSnapshot::View ProjectDocument::current_view() const {
    DocumentSnapshot::View view{marked_stars_, star_status_, nullptr};
    if (!tables_.preview_values)
        preview_shared_.reset();
    else if (!preview_shared_ || *preview_shared_ != *tables_.preview_values)
        preview_shared_ = std::make_shared<const inputs::PreviewValues>(*tables_.preview_values);
    view.preview = preview_shared_;
    return view;
}

ValueWatch::Vars ProjectDocument::watched_vars() const {
    ValueWatch::Vars vars;
    read_inputs(nullptr, &vars);
    return vars;
}

// Turns what changed since the last step into an undo step. Typed values alone come as a patch
// from the watch. After a larger operation the inputs are compared with the watched ones, and the
// whole state is taken unless they are still the same.
void ProjectDocument::record(std::string_view merge_key) {
    if (!whole_step_next_ && watch_.following()) {
        // Only values were typed since the last step: the step is what they changed.
        UndoHistory::Patch patch = watch_.take_changes(current_);
        if (!patch.empty()) step(UndoHistory::patched(current_stored_, patch), merge_key);
        return;
    }
    // With the same variables and the same resource entries, only values, the configuration or the
    // view can differ, and those fit into a patch of the stored state.
    if (watch_.following() && watch_.follows(watched_vars()) && resource_ids() == current_.resource_ids)
        record_in_place(merge_key);
    else
        record_whole(merge_key);
    whole_step_next_ = false;
}

// Handles a larger operation that kept all inputs. Of current_, only the view and the
// configuration are assigned here, and each only when needed; the values are covered by the patch.
void ProjectDocument::record_in_place(std::string_view merge_key) {
    UndoHistory::Patch patch = watch_.take_changes(current_);
    const bool cfg_changed = session_.cfg != current_.cfg;
    DocumentSnapshot::View view = current_view();
    if (!cfg_changed && view == current_.view) {
        if (!patch.empty()) step(UndoHistory::patched(current_stored_, patch), merge_key);
        return;
    }
    current_.view = std::move(view);
    // Built beside current_stored_, which must remain the old state until step() has put it on the
    // undo list.
    UndoHistory::Stored next = UndoHistory::patched(current_stored_, patch);
    next.view = current_.view;
    if (cfg_changed) {
        current_.cfg = session_.cfg;
        UndoHistory::put_config(next, current_.cfg, &current_stored_);
    }
    // The configuration and the marks alone are no step (see record_whole).
    if (patch.empty())
        current_stored_ = std::move(next);
    else
        step(std::move(next), merge_key);
}

void ProjectDocument::record_whole(std::string_view merge_key) {
    ValueWatch::Vars vars;
    // Values and variables come from one pass, so the watch follows exactly the inputs this
    // snapshot was read from.
    DocumentSnapshot now = state(&vars);
    watch_.follow(std::move(vars));
    // An auto-save rewrites the configuration from the inputs, and a mark or a preview
    // goes with the values: neither alone is a step.
    const bool values_same = now.fields == current_.fields && now.rows == current_.rows &&
                             inputs::same_layouts(now.grids, current_.grids) && now.cells == current_.cells &&
                             now.visual == current_.visual;
    // Made while current_stored_ is still the old state, which is passed in as the one before;
    // step() pushes that old state afterwards.
    UndoHistory::Stored next = UndoHistory::store(now, &current_stored_);
    current_ = std::move(now);
    // The undo and redo lists and the merge key stay as they are, so the change joins the state of
    // the last step.
    if (values_same) {
        current_stored_ = std::move(next);
        return;
    }
    step(std::move(next), merge_key);
}

// Makes `next` the stored state and puts the one before it on the undo list, unless the step
// merges with the last. A merge needs the same non-empty key as that step and something to undo.
// Three steps in a row with the key "a" leave one undo entry, the state before the first. Merged
// or not, a step ends what could be redone.
void ProjectDocument::step(UndoHistory::Stored next, std::string_view merge_key) {
    const bool merge = !merge_key.empty() && merge_key == last_merge_key_ && history_.can_undo();
    if (!merge) history_.push_undo(std::move(current_stored_));
    current_stored_ = std::move(next);
    history_.clear_redo();
    last_merge_key_ = std::string(merge_key);
}

// Returns the state to go back to, or nothing when the undo list is empty. The inputs still show
// the old state afterwards, until restore() is given the result.
std::optional<DocumentSnapshot> ProjectDocument::undo() {
    // A change not recorded yet (a field being typed in) is a step of its own first,
    // which also ends what could be redone.
    record();
    auto back = history_.take_undo();
    if (!back) return std::nullopt;
    // The state being left must go to the redo list before the next line overwrites it.
    history_.push_redo(std::move(current_stored_));
    current_stored_ = std::move(*back);
    current_ = UndoHistory::restore(current_stored_);
    seal();
    return current_;
}

std::optional<DocumentSnapshot> ProjectDocument::redo() {
    // Here too a pending change becomes a step first. That clears the redo list, so after new
    // typing there is nothing left to redo.
    record();
    auto forward = history_.take_redo();
    if (!forward) return std::nullopt;
    history_.push_undo(std::move(current_stored_));
    current_stored_ = std::move(*forward);
    current_ = UndoHistory::restore(current_stored_);
    seal();
    return current_;
}

// True when rows, grids and visual inputs are the same as in the snapshot and in the same order,
// so that values can go back by position. Ids, layouts and keys are compared, not texts.
bool ProjectDocument::same_layout(const DocumentSnapshot& s) const {
    // Tested first so that the index into s.rows below stays in range.
    if (s.rows.size() != tables_.override_vars.size()) return false;
    std::size_t i = 0;
    for (const auto& [id, vars] : tables_.override_vars)
        if (s.rows[i++].first != id) return false;
    std::vector<inputs::GridLayoutPtr> grids;
    for (const inputs::ChildGridPtr& grid : tables_.grids)
        if (grid) grids.push_back(grid->layout());
    if (!inputs::same_layouts(grids, s.grids)) return false;
    const auto inputs = visual_inputs(visual_);
    if (inputs.size() != s.visual.size()) return false;
    for (std::size_t v = 0; v < inputs.size(); ++v)
        if (inputs[v].first != s.visual[v].first) return false;
    return true;
}

// Writes a snapshot into the present inputs, brings the recorded state and the watch in line, and
// reports what changed. Fields, rows and visual inputs that the snapshot lacks keep their values,
// and recorded texts without an input now are passed over.
void ProjectDocument::restore(const DocumentSnapshot& s) {
    // Decided before anything is written, since restore_resource_rows below can change the very
    // layout compared here.
    const bool in_place = same_layout(s);
    DocumentChange change;
    session_.cfg = s.cfg;
    const std::vector<TextVarPtr> vars = field_vars();
    for (std::size_t i = 0; i < vars.size() && i < s.fields.size(); ++i)
        if (vars[i] && s.fields[i]) change.fields = set_if_other(vars[i], *s.fields[i]) || change.fields;
    for (const auto& [id, texts] : s.rows)
        if (const auto* row = tables_.override_vars.find(id))
            for (std::size_t f = 0; f < texts.size(); ++f) change.rows = set_if_other((*row)[f], texts[f]) || change.rows;
    change.cells = in_place ? restore_cells_in_place(s.cells) : restore_grid_edits({s.grids, s.cells});
    // Comes before the visual texts, because visual_inputs below has to list the final set of
    // resource rows.
    change.resources = restore_resource_rows(s);
    std::map<std::string_view, const std::string*> typed;
    for (const auto& [key, text] : s.visual) typed.emplace(key, &text);
    for (const auto& [key, var] : visual_inputs(visual_))
        if (const auto it = typed.find(key); it != typed.end())
            change.visual = set_if_other(var, *it->second) || change.visual;
    // Compared before the next two lines overwrite the marks and the status.
    change.marks = marked_stars_ != s.view.marked_stars || star_status_ != s.view.star_status;
    marked_stars_ = s.view.marked_stars;
    star_status_ = s.view.star_status;
    const inputs::PreviewValues* preview_now = tables_.preview_values ? &*tables_.preview_values : nullptr;
    const inputs::PreviewValues* preview_then = s.view.preview.get();
    change.preview = (preview_now == nullptr) != (preview_then == nullptr) ||
                     (preview_now && preview_then && *preview_now != *preview_then);
    if (change.preview) {
        if (preview_then)
            tables_.preview_values = *preview_then;
        else
            tables_.preview_values.reset();
    }
    // Every value went back in place: the document is `s`, which is already the current
    // state after an undo or redo; anything else is taken anew.
    const bool is_current =
        in_place && s == current_ && s.view == current_.view && s.resource_ids == current_.resource_ids;
    if (!is_current) {
        // When not in place, parts of `s` may have found no input, so the state is read back from
        // the document.
        current_ = in_place ? s : snapshot();
        // Nothing is pushed here: undo() and redo() have already moved their lists, and restoring
        // is no step of its own.
        current_stored_ = UndoHistory::store(current_, &current_stored_);
    }
    // What was set here is in the current state; the inputs are the ones watched unless
    // an operation or a resource row came or went since the last step.
    if (watch_.following() && !whole_step_next_ && !change.resources)
        watch_.forget_pending();
    else
        watch_.follow(watched_vars());
    whole_step_next_ = false;
    // Called last, when the inputs, the recorded state and the watch agree, so the listener meets
    // a finished document.
    if (listener_) listener_(change);
}

// Looks at the last recorded state, so typing that has not been recorded yet does not count.
bool ProjectDocument::modified() const { return !UndoHistory::same_values(current_stored_, saved_); }

void ProjectDocument::mark_saved() {
    // Records pending typing first; otherwise saved_ would miss it and the next record would make
    // the document count as modified.
    record();
    saved_ = current_stored_;
}

}  // namespace project
