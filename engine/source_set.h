#pragma once

#include "ordered_map.h"
#include "text_forms.h"
#include "xml_element.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct SourceSet {
    OrderedMap<Id, Element> current;               // in order of first appearance
    std::vector<std::string> loaded_files;         // base names, in load order
    OrderedMap<Id, std::string> source_map;        // id -> base name of the last defining file
};

// The files a load reads, in load order: OrbTypes.xml when present, then every
// OrbTypes_*.xml sorted by code point (case-sensitive).
std::vector<std::filesystem::path> source_files(const std::filesystem::path& folder);

// Reads the base file and the extension files. Throws Error when there is no such
// file, a file does not read or parse, or an OrbType lacks an integer OrbTypeId.
SourceSet load_sources(const std::filesystem::path& folder);

// ResourceId text -> display name from Resources.xml; empty when the file is
// missing or does not read. Never throws.
OrderedMap<std::string, std::string> load_resources(const std::filesystem::path& folder);

// Writes one field by the number rule, appending the field as the last child when missing.
void set_text(Element& el, std::string_view tag, const Value& value);

// Removes every entry of the first ChildTypes, keeping the element and its text.
void clear_childtypes(Element& el);

}  // namespace engine
