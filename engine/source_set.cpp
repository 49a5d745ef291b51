/*
 * Lists the XML source files of a folder, merges their OrbType elements by id into a SourceSet,
 * and refuses output targets that would overwrite a source. Both load functions choose files with
 * load_paths and build the set in load_paths_into_set; they differ in where a root comes from.
 * SourceCache::held reads a file's bytes, parses them only if they differ from those held, and
 * marks the entry as read; forget_unread drops the unmarked entries once a load has gone through
 * its files. A change of held bytes also drops last_set_, which is what lets load_sources_shared
 * hand out one set repeatedly.
 */
#include "source_set.h"
#include "utf8_path.h"

#include "error.h"
#include "fields.h"
#include "folder_entries.h"
#include "mod_folder.h"
#include "mod_comments.h"
#include "regular_file.h"
#include "xml_reader.h"

#include <algorithm>
#include <functional>
#include <new>

namespace engine {

// The base file has to come first: load_paths and load_paths_into_set recognise it only at the
// front of the list. Later files override earlier ones, so this order also decides which
// definition of an id wins.
std::vector<std::filesystem::path> source_files(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code ec;
    const fs::path base = folder / fields::BASE_FILE;
    if (fs::exists(base, ec)) paths.push_back(base);

    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8_of(it->path().filename());
        // 13 is the length of prefix and suffix together, so "OrbTypes_.xml" just passes, while
        // "OrbTypes.xml" lacks the underscore and is not listed a second time.
        if (name.size() >= 13 && name.starts_with("OrbTypes_") && name.ends_with(".xml")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());  // byte order of UTF-8 is code point order
    for (const auto& n : names) paths.push_back(folder / path_from_utf8(n));
    return paths;
}

// Compares the files themselves, not the spelling of the paths. An empty path, a missing file or a
// failed lookup counts as not the same, so callers need no existence check first.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// The checks run from the specific to the general: the two named source files, then spellings
// within the folder, then the kind of file, then every entry of the folder. Returning without an
// exception means the target is accepted.
void check_output_target(const std::filesystem::path& folder, const std::filesystem::path& output) {
    for (const std::string_view source : {fields::BASE_FILE, fields::RESOURCES_FILE}) {
        const auto path = folder / source;
        if (same_file(output, path))
            throw Error("Die Ausgabedatei '" + utf8_of(output) + "' ist die Quelldatei '" + utf8_of(path) +
                        "'; sie würde überschrieben. Bitte eine andere Ausgabedatei wählen.");
    }
    // Letter case counts on some file systems and not on others, and some give each
    // spelling a file of its own: in the source folder a name that matches a source
    // file or any entry there in another spelling is refused on all of them.
    std::error_code same;
    // A bare file name has an empty parent path, which would not compare equal to any folder; it
    // stands for the current directory.
    const std::filesystem::path out_folder = output.has_parent_path() ? output.parent_path() : ".";
    if (std::filesystem::equivalent(out_folder, folder, same) && !same) {
        const std::string name = utf8_of(output.filename());
        // The check by identity above needs an existing file. This one goes by name, so it also
        // refuses "orbtypes.xml" when the folder has no base file yet.
        for (const std::string_view source : {fields::BASE_FILE, fields::RESOURCES_FILE})
            if (equal_ignoring_case(name, source))
                throw Error("Die Ausgabedatei '" + utf8_of(output) + "' trägt im Quell-Ordner den Namen der Quelldatei '" +
                            std::string(source) + "' (ohne Rücksicht auf Groß- und Kleinschreibung); sie würde sie " +
                            "ersetzen. Bitte eine andere Ausgabedatei wählen.");
        for (const FolderEntry& e : folder_entries(folder)) {
            const std::string entry = utf8_of(e.name);
            // An entry with exactly the same name is not refused here: whether it may be replaced
            // depends on who wrote it, which the last loop decides.
            if (entry != name && equal_ignoring_case(entry, name))
                throw Error("Die Ausgabedatei '" + utf8_of(output) + "' ist die Datei '" + entry +
                            "' des Quell-Ordners in anderer Schreibweise; sie würde überschrieben. Bitte eine "
                            "andere Ausgabedatei wählen.");
        }
    }
    std::string kind;
    // Applies to an output in any folder, not just the source folder. A path that does not exist
    // yet is not special and passes.
    if (is_special_file(output, &kind))
        throw Error("Die Ausgabedatei '" + utf8_of(output) + "' ist " + kind +
                    ", keine gewöhnliche Datei. Bitte eine andere Ausgabedatei wählen.");
    // Any name, link or hard link that reaches a file of the folder counts as that file.
    std::error_code ec;
    // A new file can overwrite nothing, so it is accepted here.
    if (!std::filesystem::exists(output, ec)) return;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!same_file(output, it->path())) continue;
        // An earlier output of this program may be replaced; any other file of the folder falls
        // through to the error.
        if (is_own_output(it->path())) return;
        throw Error("Die Ausgabedatei '" + utf8_of(output) + "' ist die Datei '" + utf8_of(it->path().filename()) +
                    "' des Quell-Ordners, die nicht von Lunavex stammt; sie würde überschrieben. Bitte eine "
                    "andere Ausgabedatei wählen.");
    }
}

// Reads the file on every call, since only its bytes tell whether the tree held is still current.
// The reference points into files_ and is valid until that entry is erased. `unchanged` may be
// null and is set only on success.
SourceCache::File& SourceCache::held(const std::filesystem::path& path, bool* unchanged) {
    const std::string name = utf8_of(path.filename());
    try {
        std::string bytes = read_file_bytes(path);
        const std::string key = utf8_of(path);
        auto it = files_.find(key);
        // The key is the whole path, so files of the same name in two folders do not share an
        // entry.
        const bool same = it != files_.end() && it->second.bytes == bytes;
        if (!same) {
            // The last shared set was made from the bytes held before.
            last_set_.reset();
            // Parsed aside: a file that fails leaves nothing behind.
            if (it != files_.end()) files_.erase(it);
            // The old entry is already gone, so `it` must not be used again until the insertion
            // below sets it anew. The bytes are moved only after parsing, which still needs them.
            File file;
            file.root = parse_xml(bytes, name, &file.root_comments);
            file.bytes = std::move(bytes);
            it = files_.insert_or_assign(key, std::move(file)).first;
        }
        // Set for unchanged files too: without the mark, the next forget_unread would drop a file
        // the load has just used.
        it->second.read = true;
        if (unchanged) *unchanged = same;
        return it->second;
    } catch (const std::bad_alloc&) {
        throw out_of_memory_reading(name);
    }
}

// Callers get a copy because load_paths_into_set moves elements and attributes out of the root it
// receives; the tree held in the cache must stay whole for the next load.
Element SourceCache::copy_of(const File& file, const std::filesystem::path& path,
                             std::vector<std::string>& root_comments) {
    try {
        root_comments = file.root_comments;
        return file.root;
    } catch (const std::bad_alloc&) {
        throw out_of_memory_reading(utf8_of(path.filename()));
    }
}

Element SourceCache::parse(const std::filesystem::path& path, std::vector<std::string>& root_comments) {
    return copy_of(held(path, nullptr), path, root_comments);
}

// Brings the entry up to date without paying for a copy of its tree.
bool SourceCache::refresh(const std::filesystem::path& path) {
    bool unchanged = false;
    held(path, &unchanged);
    return unchanged;
}

void SourceCache::offer(std::vector<Parsed> parsed) {
    for (Parsed& p : parsed) {
        // Creates an empty entry when the path is not held yet.
        File& file = files_[utf8_of(p.path)];
        // An entry just created has empty bytes and no tree. Without the second condition an
        // offered file of zero length would match it and be taken as already held.
        if (file.bytes == p.bytes && !p.bytes.empty()) {
            file.read = true;
            continue;
        }
        // The set of the last shared load may rest on the bytes replaced here.
        last_set_.reset();
        // The final true marks the entry as read, so it survives one forget_unread even if no load
        // asks for it; the second one drops it.
        file = File{std::move(p.bytes), std::move(p.root), std::move(p.root_comments), true};
    }
}

// Touches no cache, only its own result, so a worker thread can run it while the cache is in use
// elsewhere; the result is handed over later through offer.
std::vector<SourceCache::Parsed> parse_sources_ahead(const std::filesystem::path& folder) {
    std::vector<SourceCache::Parsed> parsed;
    try {
        for (auto& path : source_files(folder)) {
            // The inner try keeps one bad file from costing the others: with three files and a
            // fault in the second, the first and third are still returned.
            try {
                SourceCache::Parsed p;
                p.bytes = read_file_bytes(path);
                p.root = parse_xml(p.bytes, utf8_of(path.filename()), &p.root_comments);
                // Moved last, because reading and parsing above still need the path.
                p.path = std::move(path);
                parsed.push_back(std::move(p));
            } catch (const std::exception&) {
                // The load names it.
            }
        }
    } catch (const std::exception&) {
        // No folder, or one that does not list: the load says so.
    }
    return parsed;
}

void SourceCache::forget_unread() {
    // The last shared set stays: a file of it that is forgotten is parsed anew at the
    // next load, which then makes a new set.
    std::erase_if(files_, [](const auto& entry) { return !entry.second.read; });
    // Clearing the marks starts the next round: an entry stays only if it is read or offered again
    // before the next call.
    for (auto& [key, file] : files_) file.read = false;
}

namespace {

// The files a load reads: the folder's source files less the one `output` names, which
// goes to `skipped`.
std::vector<std::filesystem::path> load_paths(const std::filesystem::path& folder, const std::filesystem::path& output,
                                              std::vector<std::string>& skipped) {
    auto paths = source_files(folder);
    if (!output.empty() && !paths.empty()) {
        // Only extension files can be an output: the base file is refused as a target.
        const auto first_extension = paths.begin() + (paths.front().filename() == fields::BASE_FILE ? 1 : 0);
        // The predicate also records the name of each file it removes. The base file lies before
        // the range and is kept even if it is the output.
        const auto kept = std::remove_if(first_extension, paths.end(), [&](const std::filesystem::path& p) {
            if (!same_file(p, output)) return false;
            skipped.push_back(utf8_of(p.filename()));
            return true;
        });
        paths.erase(kept, paths.end());
    }
    // Also reached when the only file found was the output itself and has just been removed.
    if (paths.empty()) throw Error("Keine OrbTypes*.xml im gewählten Ordner gefunden.");
    return paths;
}

// A file's root and the texts of its root's own comments.
using RootOf = std::function<Element(const std::filesystem::path&, std::vector<std::string>&)>;

SourceSet load_paths_into_set(const std::vector<std::filesystem::path>& paths, std::vector<std::string> skipped,
                              const RootOf& root_of, SourceCache* cache);

}  // namespace

// Runs in two passes: the first brings each file in the cache up to date and learns whether
// anything changed, the second builds a new set only if something did. The set returned is shared
// with the cache and with earlier callers, hence const.
std::shared_ptr<const SourceSet> load_sources_shared(const std::filesystem::path& folder,
                                                    const std::filesystem::path& output, SourceCache& cache) {
    std::vector<std::string> skipped;
    const std::vector<std::filesystem::path> paths = load_paths(folder, output, skipped);
    // The list of files counts as well as their bytes: an added or removed extension file, or
    // another output, calls for a new set although no held byte changed.
    bool same = cache.last_set_ && paths == cache.last_paths_ && output == cache.last_output_ &&
                skipped == cache.last_set_->skipped_files;
    // Every file is read whatever the outcome: a changed byte anywhere makes a new set.
    bool all_held = true;
    try {
        // refresh stands on the left of && so that it still runs once `same` is false; the other
        // way round, the files after the first change would not be refreshed and the second pass
        // would copy old trees.
        for (const auto& path : paths) same = cache.refresh(path) && same;
    } catch (const std::exception&) {
        // The load below reads the files again in their order and names the first fault.
        same = all_held = false;
    }
    if (same) {
        // Still set here: held resets last_set_ only when it also reports a change, and then
        // `same` is false.
        std::shared_ptr<const SourceSet> set = cache.last_set_;
        cache.forget_unread();
        return set;
    }
    // Dropped before building, so a load that throws leaves no old set to be matched by the next
    // call.
    cache.last_set_.reset();
    // Files just read and parsed are taken as they are held, not read once more.
    const RootOf root_of = [&](const std::filesystem::path& path, std::vector<std::string>& root_comments) {
        if (!all_held) return cache.parse(path, root_comments);
        // at() finds each path, since the first pass went through all of them and forget_unread
        // runs only after the last root has been copied.
        return SourceCache::copy_of(cache.files_.at(utf8_of(path)), path, root_comments);
    };
    auto set = std::make_shared<const SourceSet>(load_paths_into_set(paths, std::move(skipped), root_of, &cache));
    // The set, its paths and its output belong together: the next call compares against all three.
    cache.last_set_ = set;
    cache.last_paths_ = paths;
    cache.last_output_ = output;
    return set;
}

// Gives the caller a set of its own to change. Without a cache each file is parsed directly and
// nothing is kept.
SourceSet load_sources(const std::filesystem::path& folder, const std::filesystem::path& output, SourceCache* cache) {
    std::vector<std::string> skipped;
    const std::vector<std::filesystem::path> paths = load_paths(folder, output, skipped);
    const RootOf root_of = [&](const std::filesystem::path& path, std::vector<std::string>& root_comments) {
        return cache ? cache->parse(path, root_comments) : parse_xml_file(path, &root_comments);
    };
    return load_paths_into_set(paths, std::move(skipped), root_of, cache);
}

namespace {

// Expects `paths` in load order. Each root is taken apart as it is read: its elements are moved
// into the set, not copied.
SourceSet load_paths_into_set(const std::vector<std::filesystem::path>& paths, std::vector<std::string> skipped,
                              const RootOf& root_of, SourceCache* cache) {
    SourceSet set;
    set.skipped_files = std::move(skipped);

    const bool has_base = !paths.empty() && paths.front().filename() == fields::BASE_FILE;
    std::vector<std::string> root_comments;
    for (const auto& path : paths) {
        const std::string name = utf8_of(path.filename());
        // The vector is reused for each file; comments left from the one before could make this
        // file look like an output of this program.
        root_comments.clear();
        Element root = root_of(path, root_comments);
        // The base file is loaded whatever its comments say; only extension files can be set aside
        // as own outputs.
        if ((path != paths.front() || !has_base) && written_by_this_program(root_comments)) {
            set.own_outputs.push_back(name);
            continue;
        }
        std::vector<Attribute> namespaces;
        // Only declarations with a prefix are collected; a plain xmlns attribute is not.
        for (Attribute& a : root.attributes)
            if (a.name.starts_with("xmlns:")) namespaces.push_back(std::move(a));
        if (!namespaces.empty()) set.root_namespaces.insert_or_assign(name, std::move(namespaces));
        for (Element& el : root.children) {
            // Comments and elements with other tags are passed over without an error.
            if (el.comment || el.tag != fields::ORB_TYPE) continue;
            const Element* id_el = el.find(fields::ORB_TYPE_ID);
            if (!id_el)
                throw Error(name + ", Zeile " + std::to_string(el.line) + ": OrbType ohne OrbTypeId.");
            // A missing text is read as empty and so ends in the same error as a text such as
            // "12a".
            const auto id = read_integer(id_el->text.value_or(""));
            if (!id)
                throw Error(name + ", Zeile " + std::to_string(id_el->line) + ": OrbTypeId '" +
                            id_el->text.value_or("") + "' ist keine ganze Zahl.");
            // The last definition wins: if OrbTypes.xml and OrbTypes_A.xml both define id 7,
            // `current` holds the element of OrbTypes_A.xml and source_map names that file. The
            // move comes after the last use of id_el, which points into `el`.
            set.current.insert_or_assign(*id, std::move(el));
            set.source_map.insert_or_assign(*id, name);
        }
        set.loaded_files.push_back(name);
    }
    // Own outputs were read as well, so they stay in the cache and need no new parse at the next
    // load just to be recognised.
    if (cache) cache->forget_unread();
    // `paths` is not empty, so no loaded file means that each one was an own output; the error
    // lists them.
    if (set.loaded_files.empty()) {
        std::string names;
        for (const auto& n : set.own_outputs) names += (names.empty() ? "" : ", ") + n;
        throw Error("Keine OrbTypes*.xml im gewählten Ordner gefunden (nur von Lunavex erzeugte Dateien: " + names +
                    ").");
    }
    return set;
}

}  // namespace

// The names are for display only, so a fault here yields an empty map and does not stop the
// caller.
OrderedMap<std::string, std::string> load_resources(const std::filesystem::path& folder) {
    OrderedMap<std::string, std::string> out;
    try {
        const auto path = folder / fields::RESOURCES_FILE;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return out;
        const Element root = parse_xml_file(path);
        for (const Element& r : root.children) {
            if (r.comment || r.tag != fields::RESOURCE) continue;
            const auto id = r.field_text(fields::RESOURCE_ID);
            // An entry without an id could not be looked up and is left out.
            if (!id) continue;
            const auto name = r.field_text(fields::NAME);
            // A missing or empty name falls back to the id: id 12 is shown as "Resource 12". If an
            // id occurs twice, the later entry wins.
            std::string shown = name && !name->empty() ? std::string(*name) : "Resource " + std::string(*id);
            out.insert_or_assign(std::string(*id), std::move(shown));
        }
    } catch (const std::exception&) {
        return {};
    }
    return out;
}

// Changes the first field with this tag. A Value that holds text is written as it is; numbers go
// through number_text.
void set_text(Element& el, std::string_view tag, const Value& value) {
    Element* field = el.find(tag);
    if (!field) field = &el.append(tag);
    field->text = number_text(value);
}

// An element without ChildTypes is left alone; none is added.
void clear_childtypes(Element& el) {
    if (Element* ct = el.find(fields::CHILD_TYPES)) ct->children.clear();
}

}  // namespace engine
