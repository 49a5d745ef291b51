// Any document: the quick reader either leaves it to expat or gives expat's own tree,
// so parse_xml gives what expat alone gives, tree, lines and root comments, or its
// very error.
#include "engine/error.h"
#include "engine/xml_reader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Reading {
    std::optional<engine::Element> root;
    std::vector<std::string> comments;
    std::string error;
    bool operator==(const Reading&) const = default;
};

template <typename Parse>
Reading read(Parse parse, std::string_view doc) {
    Reading r;
    try {
        r.root = parse(doc, "f.xml", &r.comments);
    } catch (const engine::Error& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc(reinterpret_cast<const char*>(data), size);
    if (!(read(engine::parse_xml, doc) == read(engine::parse_xml_with_expat, doc))) std::abort();
    return 0;
}
