#pragma once

#include "xml_element.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Deeper nesting than this is refused: no game file comes near it, and it keeps
// every recursive walk over a tree far from the stack's end.
inline constexpr int MAX_XML_DEPTH = 1000;

// Reads a whole file; throws Error naming the file's base name.
std::string read_file_bytes(const std::filesystem::path& path);

// Parses a document into its root element. `name` is used in error texts, which
// carry the line and column where the parser stopped. External entities are never
// loaded; entity-expansion bombs are refused. Comments are not kept in the tree; the
// texts of those directly inside the root go to `root_comments` when it is given.
Element parse_xml(std::string_view bytes, std::string_view name, std::vector<std::string>* root_comments = nullptr);

// parse_xml with every document read by expat, also those of the plain form that
// parse_xml reads on its own, quicker road (`read_plain_xml`): both give the same tree.
Element parse_xml_with_expat(std::string_view bytes, std::string_view name,
                             std::vector<std::string>* root_comments = nullptr);

// parse_xml over a file's content.
Element parse_xml_file(const std::filesystem::path& path, std::vector<std::string>* root_comments = nullptr);

// The root element's tag; reading stops there. Throws Error when the file is
// missing or its start is not well-formed.
std::string read_root_tag(const std::filesystem::path& path);

}  // namespace engine
