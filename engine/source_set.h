#pragma once

#include "ordered_map.h"
#include "text_forms.h"
#include "xml_element.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct SourceSet {
    OrderedMap<Id, Element> current;               // in order of first appearance
    std::vector<std::string> loaded_files;         // base names, in load order
    OrderedMap<Id, std::string> source_map;        // id -> base name of the last defining file
    std::vector<std::string> skipped_files;        // extension files left out as the output target
    std::vector<std::string> own_outputs;          // extension files left out as this program's own output
    // base name -> the prefix declarations (xmlns:p) on that file's root, for files
    // that have any: a type copied out of the file needs those of the prefixes it uses.
    OrderedMap<std::string, std::vector<Attribute>> root_namespaces;
};

// The files a load reads, in load order: OrbTypes.xml when present, then every
// OrbTypes_*.xml sorted by code point (case-sensitive).
std::vector<std::filesystem::path> source_files(const std::filesystem::path& folder);

// Parsed source files by path, each with the bytes it was parsed from: a load that
// reads the same bytes of a file again copies its tree instead of parsing them anew,
// and any other bytes are parsed. For a program that loads one folder again and again
// (the window: "Werte laden", each preview, each generate run); a load forgets the
// files it did not read.
class SourceCache {
public:
    // One source file read and parsed ahead of a load (parse_sources_ahead).
    struct Parsed {
        std::filesystem::path path;
        std::string bytes;
        Element root;
        std::vector<std::string> root_comments;
    };

    // `path`'s root with the texts of the root's own comments, as parse_xml_file gives them.
    Element parse(const std::filesystem::path& path, std::vector<std::string>& root_comments);
    // Forgets every file not parsed since the last call.
    void forget_unread();
    // Takes files parsed ahead. A load still reads each file and uses a tree only for
    // the very bytes it was parsed from; until then they count as read.
    void offer(std::vector<Parsed> parsed);
    // Reads `path` and parses it unless its bytes are the ones held; true when they
    // were (the tree held is the file as it is now). Throws as `parse` does.
    bool refresh(const std::filesystem::path& path);

private:
    struct File;
    // The file held for `path` as it is now, parsed when its bytes are not the ones held.
    File& held(const std::filesystem::path& path, bool* unchanged);
    // A copy of `file`'s root and root comments; running out of memory names `path`.
    static Element copy_of(const File& file, const std::filesystem::path& path, std::vector<std::string>& root_comments);
    friend std::shared_ptr<const SourceSet> load_sources_shared(const std::filesystem::path&,
                                                                const std::filesystem::path&, SourceCache&);
    struct File {
        std::string bytes;
        Element root;
        std::vector<std::string> root_comments;
        bool read = true;
    };
    std::unordered_map<std::string, File> files_;  // by the path's UTF-8
    // The set of the last shared load, and the files and output it was made from.
    std::shared_ptr<const SourceSet> last_set_;
    std::vector<std::filesystem::path> last_paths_;
    std::filesystem::path last_output_;
};

// Reads and parses the source files of `folder` as a load would, for a worker thread to
// run before the load is asked for (SourceCache::offer). A file that does not read or
// parse is left out: the load meets it again and names the fault. Never throws.
std::vector<SourceCache::Parsed> parse_sources_ahead(const std::filesystem::path& folder);

// Reads the base file and the extension files. An extension file that is the file
// `output` names (through any path or link) is left out, and so is every other one
// this program wrote: a mod written into the game folder must never be read back
// as a source of the next build, whatever the output is now. Throws Error
// when there is no such file, a file is no regular file, does not read or parse, or
// an OrbType lacks an integer OrbTypeId. With `cache`, files whose bytes it holds are
// not parsed again.
SourceSet load_sources(const std::filesystem::path& folder, const std::filesystem::path& output = {},
                       SourceCache* cache = nullptr);

// load_sources for a reader that keeps the set and never changes it (the window's
// tables): when every file it reads is the same file with the same bytes as at the
// cache's last such load, with the same output, that load's set itself, uncopied.
std::shared_ptr<const SourceSet> load_sources_shared(const std::filesystem::path& folder,
                                                    const std::filesystem::path& output, SourceCache& cache);

// Throws Error when `output` is the base file or Resources.xml of `folder` (through
// any path, link or hard link), exists and is no regular file, or is an existing
// file of `folder` that this program did not write: writing there would destroy a
// source, another mod's file or a device node. In `folder`, a name that is the base
// file's or Resources.xml's, or another entry's in another letter case, is refused
// too, whether or not the file system tells the spellings apart. A new file in
// `folder` is allowed.
void check_output_target(const std::filesystem::path& folder, const std::filesystem::path& output);

// True when `a` and `b` name the same existing file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// ResourceId text -> display name from Resources.xml; empty when the file is
// missing or does not read. Never throws.
OrderedMap<std::string, std::string> load_resources(const std::filesystem::path& folder);

// Writes one field by the number rule, appending the field as the last child when missing.
void set_text(Element& el, std::string_view tag, const Value& value);

// Removes every entry of the first ChildTypes, keeping the element and its text.
void clear_childtypes(Element& el);

}  // namespace engine
