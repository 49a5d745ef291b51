#pragma once

#include "xml_element.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A quick reader for the plain form every game file takes: UTF-8 (declared or not,
// with or without a byte-order mark), no document type, no processing instruction,
// ASCII names, the five predefined entities and character references. It gives the
// same tree as expat for such a document and nullopt for anything else, well-formed
// or not; the caller then reads the document with expat, which also words every
// fault. `start_offsets` receives the byte offset of each start tag in document
// order, as the line numbers are worked out from them.
std::optional<Element> read_plain_xml(std::string_view bytes, std::vector<std::uint64_t>& start_offsets,
                                      std::vector<std::string>* root_comments);

}  // namespace engine
