/*
 * Writes the values a caller hands in over the elements of a mod document, in place.
 * apply_type_overrides goes through the visual, then the orbit, then the child entries, looks each
 * id up in the set and hands the element to the function that edits it. It does not read
 * resource_overrides; apply_resource_bonus_changes takes such entries for one element directly.
 * Numbers must be finite, and names and texts must fit XML, before they are written; a failed
 * check throws an Error. Elements hold their children in a vector, so a pointer to a child has to
 * be taken after any append to the same parent.
 */
#include "overrides.h"

#include "error.h"
#include "fields.h"
#include "game_values.h"
#include "log_forms.h"
#include "source_set.h"
#include "xml_chars.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Names and texts that callers hand in become part of the mod file, which must stay
// readable XML whatever they hold.
void require_xml_name(std::string_view name, const TypeContext& ctx) {
    if (!is_xml_name(name)) throw Error(where(ctx, nullptr) + ": " + quoted_value(name) + " ist kein gültiger XML-Name.");
}
void require_xml_text(std::string_view text, const TypeContext& ctx, const std::string& what) {
    if (!is_xml_text(text)) throw Error(where(ctx, nullptr) + ": " + what + " enthält Zeichen, die XML nicht erlaubt.");
}

// A number of an override: numbers as they are, texts read as decimal fields.
double value_number(const Value& v, const TypeContext& ctx, const std::string& what) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) throw Error(where(ctx, nullptr) + ": " + what + " ist keine endliche Zahl.");
        return *d;
    }
    const auto& text = std::get<std::string>(v);
    const auto read = read_decimal(text);
    if (!read) throw Error(where(ctx, nullptr) + ": " + what + " " + quoted_value(text) + " ist keine Zahl.");
    return *read;
}

// Text of a number the build computed; a result that overflowed names its place.
std::string six_place_checked(double v, const TypeContext& ctx, const Element* at, std::string_view field) {
    require_finite(v, ctx, at, field);
    return six_place_text(v);
}

// The value of a field that scaling multiplies: empty or absent text counts as 0.
double scaled_source(const Element& field, const TypeContext& ctx) {
    // The empty case is settled before read_decimal, so a blank field does not stop the build; the
    // caller multiplies the 0 and writes a zero into the field. Text that is present but is no
    // number still throws.
    if (!field.text || field.text->empty()) return 0.0;
    const auto v = read_decimal(*field.text);
    if (!v) throw Error(where(ctx, &field) + ": " + field.tag + " " + quoted_value(*field.text) + " ist keine Zahl.");
    return *v;
}

template <class Map>
std::vector<Id> keys_of(const Map& m) {
    std::vector<Id> ids;
    ids.reserve(m.size());
    for (const auto& kv : m) ids.push_back(kv.first);
    return ids;
}

// In the order of OrbitOverride.
constexpr std::string_view ORBIT_TAGS[4] = {fields::ORBIT_MIN, fields::ORBIT_MAX, fields::DIAMETER_MIN,
                                            fields::DIAMETER_MAX};
// The one direct child of a parent that apply_child_override touches, as an array so that it can
// be passed the way ORBIT_TAGS is.
constexpr std::string_view CHILD_TAGS[1] = {fields::CHILD_TYPES};

// An entry replaces all four fields, so a caller who wants to change one has to hand in the
// present values of the others.
void apply_orbit_override(Element& el, const OrbitOverride& o, const TypeContext& ctx) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(o[i]))
            throw Error(where(ctx, nullptr) + ": Override für " + std::string(ORBIT_TAGS[i]) + " ist keine endliche Zahl.");
        set_text(el, ORBIT_TAGS[i], o[i]);
    }
}

// Treats `wanted` as the complete list of children: entries it lacks are dropped, entries it names
// are kept, and ids without an entry are appended. With entries 3, 5, 7 and wanted {5: 0.2, 9:
// nullopt}, 3 and 7 go, 5 gets Factor 0.2 and 9 is added with 0.05. An empty `wanted` removes
// every entry. `current` serves only to look up names for the log.
void apply_child_override(Element& parent, const ChildFactors& wanted, const TypeContext& ctx,
                          const OrderedMap<Id, Element>& current, const LogSink& log) {
    Element* ct = parent.find(fields::CHILD_TYPES);
    if (!ct) ct = &parent.append(fields::CHILD_TYPES);

    // Ids of the entries, read before anything changes.
    std::vector<std::optional<Id>> ids(ct->children.size());
    for (std::size_t i = 0; i < ct->children.size(); ++i) {
        // Comments and children with another tag keep an empty id, which lets them pass the filter
        // below untouched and in their place.
        const Element& entry = ct->children[i];
        if (!entry.comment && entry.tag == fields::ORB_TYPE_FACTOR) ids[i] = child_entry_id(entry, ctx);
    }

    const std::string parent_label = integer_text(ctx.id) + " (" + name_for_log(parent) + ")";
    std::vector<Element> kept;
    kept.reserve(ct->children.size());
    std::unordered_map<Id, std::size_t> noted;  // the last entry with each id
    for (std::size_t i = 0; i < ct->children.size(); ++i) {
        if (ids[i] && !wanted.contains(*ids[i])) {
            log("  Kind " + integer_text(*ids[i]) + " aus " + parent_label + " entfernt.");
            continue;
        }
        // kept.size() before the push_back is the index the entry will have in the new list. Of
        // entries 3, 5, 5 with only 5 wanted, noted[5] becomes 0 and then 1, so a new factor goes
        // to the second 5 and the first keeps its own.
        if (ids[i]) noted[*ids[i]] = kept.size();
        kept.push_back(std::move(ct->children[i]));
    }
    ct->children = std::move(kept);

    for (const auto& [child, factor] : wanted) {
        auto it = noted.find(child);
        // A factor of 0 is written here as it is; only an appended entry turns 0 into 0.05.
        if (it == noted.end() || !factor) continue;
        Element& entry = ct->children[it->second];
        Element* f = entry.find(fields::FACTOR);
        if (!f) throw Error(where(ctx, &entry) + ": ChildTypes-Eintrag " + integer_text(child) + " ohne Factor.");
        f->text = six_place_checked(*factor, ctx, f, fields::FACTOR);
    }

    // Sorting by id makes the order of appended entries independent of the order in `wanted`: {9,
    // 4} appends 4, then 9.
    std::vector<std::pair<Id, std::optional<double>>> added;
    for (const auto& [child, factor] : wanted)
        if (!noted.count(child)) added.emplace_back(child, factor);
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [child, factor] : added) {
        // A new entry has no source factor that nullopt could keep, so it needs a default.
        const double f = (!factor || *factor == 0) ? 0.05 : *factor;
        Element& entry = ct->append(fields::ORB_TYPE_FACTOR);
        entry.append(fields::ORB_TYPE_ID).text = integer_text(child);
        entry.append(fields::FACTOR).text = six_place_checked(f, ctx, nullptr, fields::FACTOR);
        // A child id that is not in the set is still appended; the log then shows the id in place
        // of a name.
        const Element* child_el = current.find(child);
        const std::string child_name = child_el ? name_for_log(*child_el) : integer_text(child);
        log("  Kind " + integer_text(child) + " (" + child_name + ") zu " + parent_label + " hinzugefügt (Factor=" +
            double_text(f) + ").");
    }
}

}  // namespace

// The views point into the keys of `entry`, so they hold only while the map lives and gets no new
// entries.
std::vector<std::string_view> visual_tags(const OrderedMap<std::string, VisualValue>& entry) {
    std::vector<std::string_view> tags;
    tags.reserve(entry.size());
    for (const auto& kv : entry) tags.push_back(kv.first);
    return tags;
}

void apply_visual_override(Element& el, const OrderedMap<std::string, VisualValue>& entry, const TypeContext& ctx) {
    // The first child of each tag, by index: an entry of many tags stays linear.
    std::unordered_map<std::string, std::size_t> first_of;
    // try_emplace leaves an existing index alone, so the first child with a tag wins and later
    // ones with the same tag are not changed.
    for (std::size_t i = 0; i < el.children.size(); ++i)
        if (!el.children[i].comment) first_of.try_emplace(el.children[i].tag, i);
    for (const auto& [tag, value] : entry) {
        require_xml_name(tag, ctx);
        // el.children.size() is the index the appended child will get. Indices stay right when an
        // append moves the children to new memory, which pointers would not; that is also why
        // `target` is taken only after the append.
        const auto [at, fresh] = first_of.try_emplace(tag, el.children.size());
        if (fresh) el.append(tag);
        Element* target = &el.children[at->second];
        if (const auto* colour = std::get_if<ColourValue>(&value)) {
            // Channels the entry does not name keep their value: {"A": 128} leaves R, G and B as
            // they were. A missing channel is appended.
            for (const auto& [channel, number] : *colour) {
                require_xml_name(channel, ctx);
                const double v = std::trunc(value_number(number, ctx, tag + "/" + channel));
                Element* ch = target->find(channel);
                if (!ch) ch = &target->append(channel);
                // Fractions are cut toward zero, so 127.9 becomes 127. An integer is written from
                // its own 64 bits, as a double cannot hold every integer above 2^53:
                // 9007199254740993 would come out as 9007199254740992.
                ch->text = std::holds_alternative<std::int64_t>(number) ? integer_text(std::get<std::int64_t>(number))
                                                                        : integral_text(v);
            }
            continue;
        }
        const Value& v = std::get<Value>(value);
        if (const auto* d = std::get_if<double>(&v)) {
            if (!std::isfinite(*d)) throw Error(where(ctx, nullptr) + ": Override für " + tag + " ist keine endliche Zahl.");
            target->text = double_text(*d);
        } else if (const auto* text = std::get_if<std::string>(&v)) {
            require_xml_text(*text, ctx, "Override für " + tag);
            target->text = written_override_text(game_value(tag), *text);
        } else {
            target->text = number_text(v);
        }
    }
}

// Each log line lists the ids as given, including those absent from `current`, which are then
// skipped. The tag list passed to apply_noting_change has to name the fields its function writes.
// Child overrides run last, so the names they log are read from elements that already carry the
// visual changes.
ChangedFamilies apply_type_overrides(OrderedMap<Id, Element>& current, const OrderedMap<Id, std::string>& source_map,
                                     const Overrides& overrides, const LogSink& log) {
    auto ctx_of = [&](Id id) { return context_of(id, &source_map); };
    ChangedFamilies changed;
    if (!overrides.visual_overrides.empty()) {
        log("Visuelle Overrides aktiv für Ids: " + id_list_text(keys_of(overrides.visual_overrides)));
        for (const auto& [id, entry] : overrides.visual_overrides)
            if (Element* el = current.find(id))
                apply_noting_change(*el, visual_tags(entry), changed.visual,
                                    [&, &entry = entry, id = id](Element& e) { apply_visual_override(e, entry, ctx_of(id)); });
    }
    if (!overrides.orbit_overrides.empty()) {
        log("Manuelle Overrides aktiv für Ids: " + id_list_text(keys_of(overrides.orbit_overrides)));
        for (const auto& [id, o] : overrides.orbit_overrides)
            if (Element* el = current.find(id))
                apply_noting_change(*el, ORBIT_TAGS, changed.orbit,
                                    [&, &o = o, id = id](Element& e) { apply_orbit_override(e, o, ctx_of(id)); });
    }
    if (!overrides.child_overrides.empty()) {
        log("Kind-Auswahl-Overrides aktiv für Eltern-Ids: " + id_list_text(keys_of(overrides.child_overrides)));
        for (const auto& [id, wanted] : overrides.child_overrides)
            if (Element* el = current.find(id))
                apply_noting_change(*el, CHILD_TAGS, changed.child,
                                    [&, &wanted = wanted, id = id](Element& e) {
                                        // `current` also holds the element being edited; that
                                        // works because the function adds no type to the map,
                                        // which could move the elements.
                                        apply_child_override(e, wanted, ctx_of(id), current, log);
                                    });
    }
    return changed;
}

// An override wins over scaling and is not scaled itself: with scale_factor 1.5, a prevalence of
// 0.4 becomes 0.6, but with an override of 0.25 it becomes 0.25. A null map counts as empty.
void apply_resource_bonus_changes(Element& el, const OrderedMap<std::string, Value>* res_override,
                                  const OrderedMap<std::string, BonusBounds>* bonus_override, double scale_factor,
                                  const TypeContext& ctx) {
    const OrderedMap<std::string, Value> no_res;
    const OrderedMap<std::string, BonusBounds> no_bonus;
    const auto& res = res_override ? *res_override : no_res;
    const auto& bonus = bonus_override ? *bonus_override : no_bonus;
    // At exactly 1.0 the fields are skipped, not multiplied, so their text is not rewritten in
    // six-place form.
    const bool scaling = scale_factor != 1.0;

    Element* pr = el.find(fields::POSSIBLE_RESOURCES);
    if (!pr && !res.empty()) pr = &el.append(fields::POSSIBLE_RESOURCES);
    if (pr) {
        std::unordered_set<std::string> noted;
        for (Element& rp : pr->children) {
            if (rp.comment || rp.tag != fields::RESOURCE_PREVALENCE) continue;
            const Element* rid_el = rp.find(fields::RESOURCE_ID);
            Element* prev = rp.find(fields::PREVALENCE);
            // An incomplete entry is not noted either, so an override for its ResourceId appends a
            // full entry of its own.
            if (!rid_el || !prev) continue;
            const std::string rid = rid_el->text.value_or("");
            noted.insert(rid);
            // Unlike a child factor, an override reaches every entry that repeats the same
            // ResourceId.
            if (const Value* v = res.find(rid)) {
                prev->text = six_place_checked(value_number(*v, ctx, "Prevalence von Ressource " + quoted_value(rid)), ctx,
                                               prev, fields::PREVALENCE);
            } else if (scaling) {
                // Two finite numbers can still overflow, as 1e308 times 10 does, so the product is
                // checked and not just its source.
                prev->text = six_place_checked(scaled_source(*prev, ctx) * scale_factor, ctx, prev, fields::PREVALENCE);
            }
        }
        // New entries are appended only after the loop above, since growing pr->children would
        // invalidate its iterators. Their values are not scaled.
        for (const auto& [rid, v] : res) {
            if (noted.count(rid)) continue;
            require_xml_text(rid, ctx, "ResourceId " + quoted_value(rid));
            Element& rp = pr->append(fields::RESOURCE_PREVALENCE);
            rp.append(fields::RESOURCE_ID).text = written_override_text(game_value(fields::RESOURCE_ID), rid);
            rp.append(fields::PREVALENCE).text = six_place_checked(
                value_number(v, ctx, "Prevalence von Ressource " + quoted_value(rid)), ctx, nullptr, fields::PREVALENCE);
        }
    }

    // Looked up only now, because appending PossibleResources to `el` may have moved its children.
    // Bonuses are not appended: an override whose Type has no matching range has no effect.
    Element* cb = el.find(fields::COMMON_BONUSES);
    if (!cb) return;
    for (Element& br : cb->children) {
        if (br.comment || br.tag != fields::BONUS_RANGE) continue;
        const auto type = br.field_text(fields::TYPE);
        Element* bounds[2] = {br.find(fields::MINIMUM), br.find(fields::MAXIMUM)};
        const BonusBounds* o = type && !type->empty() ? bonus.find(std::string(*type)) : nullptr;
        for (int i = 0; i < 2; ++i) {
            Element* b = bounds[i];
            if (!b) continue;
            if (o) {
                const std::optional<Value>& given = i == 0 ? o->min : o->max;
                const std::string what = "Bonus " + quoted_value(*type) + " " + b->tag;
                // Once a range has an override, the bound left open keeps its value and is not
                // scaled. With scale_factor 2, an override of only the minimum to 1 and a maximum
                // of 3, the result is 1 and 3, not 1 and 6.
                const double v = given ? value_number(*given, ctx, what) : read_decimal_field(br, b->tag, ctx);
                b->text = six_place_checked(v, ctx, b, b->tag);
            } else if (scaling) {
                b->text = six_place_checked(scaled_source(*b, ctx) * scale_factor, ctx, b, b->tag);
            }
        }
    }
}

}  // namespace engine
