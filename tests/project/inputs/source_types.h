#pragma once

#include "engine/xml_reader.h"
#include "project/inputs/type_fields.h"
#include "tests/engine/test_support.h"

#include <string>
#include <vector>

namespace uitest {

// The types as a load of one file would give them.
inline inputs::SourceTypes types_of(const std::vector<std::string>& types) {
    const engine::Element root = engine::parse_xml(test::orb_file(types), "OrbTypes.xml");
    inputs::SourceTypes out;
    for (const engine::Element* type : root.find_all("OrbType"))
        out.insert_or_assign(*engine::read_integer(*type->field_text("OrbTypeId")), *type);
    return out;
}

// A type with only an id, a name, a category and `extra` fields.
inline std::string bare(const std::string& id, const std::string& name, const std::string& category,
                        const std::string& extra = "") {
    return test::field("OrbTypeId", id) + test::field("Name", name) + test::field("Category", category) + extra;
}

}  // namespace uitest
