/*
 * Lays collected changes over a stored family for the held ids only; the two typed variants
 * convert their changes to JSON and pass them on.
 */
#include "settings/family_merge.h"

#include "settings/json_access.h"
#include "settings/stored_families.h"

namespace settings {

Json merge_changes(const Json& stored, const std::vector<engine::Id>& held, const Json& changes) {
    Json out = stored.is_object() ? stored : Json::object();
    for (const engine::Id id : held) {
        const std::string key = id_key(id);
        // With a, b and c stored, b and c held and only c in `changes`, the result is the old a
        // and the new c.
        if (const Json* change = member(changes, key))
            out[key] = *change;
        else
            out.erase(key);
    }
    return out;
}

Json merge_visual_changes(const Json& stored, const std::vector<engine::Id>& held,
                          const engine::VisualOverrides& changes) {
    return merge_changes(stored, held, visual_family_to_json(changes));
}

Json merge_resource_changes(const Json& stored, const std::vector<engine::Id>& held,
                            const engine::ResourceOverrides& changes) {
    return merge_changes(stored, held, resource_family_to_json(changes));
}

}  // namespace settings
