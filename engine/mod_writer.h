#pragma once

#include "mod_comments.h"
#include "source_set.h"
#include "xml_element.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::string_view XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";

// The root of the mod document: base copies in id order with a comment wherever the
// defining file changes, then the moon section. Takes the root tag from the
// folder's OrbTypes.xml, which must exist and parse. `moon_origins` pairs each
// planet id with the id of its duplicate. A type that uses a namespace prefix
// declared on its file's root gets that declaration on its own start tag.
Element assemble_mod_document(const std::filesystem::path& folder, SourceSet&& base, OrderedMap<Id, Element>&& moons,
                              const std::vector<std::pair<Id, Id>>& moon_origins);

// Re-indents the document in place: one tab a level, texts of leaf elements kept.
void indent_document(Element& root);

// The exact bytes of the mod file: declaration, CR LF line ends, a blank line before
// each OrbType. Re-indents the document first.
std::string serialize_mod(Element& root);

// Serialises and replaces `path` atomically; on failure the old file stays and
// Error carries the file system's message.
void write_mod_file(Element& root, const std::filesystem::path& path);

}  // namespace engine
