/*
 * Decides whether an export may write a mod folder, and keeps the marker that says which files an
 * earlier export wrote. check_mod_target runs the text checks first, then the checks on disk, and
 * throws a Refusal at the first that fails. An existing target is accepted only when
 * exported_files finds a marker for the same mod in it. marker_text and read_export_marker are two
 * halves of one format and must change together.
 */
#include "mod_folder.h"

#include "folder_entries.h"
#include "mod_comments.h"
#include "regular_file.h"
#include "utf8_path.h"
#include "xml_chars.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view MARKER_HEAD = "Lunavex export\n";
// What exports before the marker named its mod held; their own files are known by name.
constexpr std::string_view OLD_MARKER = "Lunavex\n";

// Only a to z change, whatever the locale; bytes of other letters stay, so "ä" and "Ä" remain
// different here.
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

[[noreturn]] void refuse_name(std::string_view key, std::string_view name, std::string_view why,
                              Refusal::Values more = {}) {
    // "name" and "why" come first and `more` after them, so every refusal of a name carries these
    // two values.
    Refusal::Values values = {{"name", std::string(name)}, {"why", std::string(why)}};
    values.insert(values.end(), more.begin(), more.end());
    throw Refusal(std::string(key), std::move(values));
}

// Windows reserves these names whatever follows the first dot, and ignores blanks
// at the end of what comes before it.
bool reserved_on_windows(std::string_view name) {
    // Without a dot the whole name is the stem. "nul.xml" and "NUL .txt" both come down to "NUL"
    // and are reserved.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    stem = upper_ascii(stem);
    static constexpr std::array<std::string_view, 6> RESERVED = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::find(RESERVED.begin(), RESERVED.end(), stem) != RESERVED.end()) return true;
    if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return false;
    // One digit or one superscript digit must be all that follows: "COM1" is reserved, "COM10" and
    // "COM" are not. A superscript takes two bytes in UTF-8, so it is compared as a string.
    const std::string_view number = std::string_view(stem).substr(3);
    static constexpr std::array<std::string_view, 3> SUPERSCRIPTS = {"\xc2\xb9", "\xc2\xb2", "\xc2\xb3"};
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
           std::find(SUPERSCRIPTS.begin(), SUPERSCRIPTS.end(), number) != SUPERSCRIPTS.end();
}

// A name that is a file or folder name on Windows and Linux alike.
void check_file_name(std::string_view key, std::string_view name) {
    if (name.empty()) refuse_name(key, name, "export_why_empty");
    // The limit counts UTF-8 bytes, not characters: 101 letters of two bytes each are already too
    // long.
    if (name.size() > 200) refuse_name(key, name, "export_why_long");
    if (name == "." || name == "..") refuse_name(key, name, "export_why_dots");
    if (!is_xml_text(name)) refuse_name(key, name, "export_why_utf8");
    for (const char c : name) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        // A control character is reported as "^", since it would not show in a message. Testing it
        // first also matters for a null character, which strchr would find at the end of its list.
        if (control || std::strchr("<>:\"/\\|?*", c) != nullptr)
            refuse_name(key, name, "export_why_char", {{"char", control ? std::string("^") : std::string(1, c)}});
    }
    if (name.back() == '.' || name.back() == ' ') refuse_name(key, name, "export_why_trailing");
    if (reserved_on_windows(name)) refuse_name(key, name, "export_why_reserved");
}

// Names the game reads as its data wherever they stand.
bool game_data_name(std::string_view name) {
    const std::string upper = upper_ascii(name);
    return (upper.starts_with("ORBTYPES") && upper.ends_with(".XML")) || upper == "RESOURCES.XML";
}

// `inner` is `outer` or lies inside it, both as the system resolves them.
bool within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    // weakly_canonical also resolves paths whose last parts do not exist yet, as a target before
    // its first export.
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty() && std::next(bi) == b.end()) break;  // a trailing separator
        // Whole path parts are compared, not letters, so "/mods/ab" does not count as inside
        // "/mods/a".
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// Refuses a name that reaches an existing folder only because the file system ignores
// letter case (or folds it otherwise): that folder is named, not the name typed.
void check_spelling(const fs::path& mods_folder, const std::string& name, const fs::path& target) {
    const auto entries = folder_entries(mods_folder);
    const fs::path own = path_from_utf8(name);
    // An entry spelled exactly like the name means the target is that entry, and nothing is
    // refused.
    if (std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& e) { return e.name == own; })) return;
    fs::path hit = target;
    for (const FolderEntry& e : entries) {
        std::error_code ec;
        // equal_ignoring_case folds ASCII letters only; fs::equivalent finds the entry when the
        // file system folds others. If neither matches, the refusal names the target itself.
        if (equal_ignoring_case(utf8_of(e.name), name) || fs::equivalent(mods_folder / e.name, target, ec)) {
            hit = mods_folder / e.name;
            break;
        }
    }
    throw Refusal("export_folder_other_case", {{"name", name}, {"path", utf8_of(hit)}});
}

// The files the versions before the marker named its mod wrote into `folder`.
std::vector<std::string> old_style_files(const fs::path& folder) {
    std::vector<std::string> files = {std::string(MOD_JSON), std::string(DESCRIPTION_FILE), std::string(PREVIEW_FILE),
                                      std::string(MARKER)};
    std::vector<std::string> outputs;
    for (const FolderEntry& e : folder_entries(folder)) {
        const std::string name = utf8_of(e.name);
        if (e.kind == EntryKind::file && upper_ascii(name).ends_with(".XML") && is_own_output(folder / e.name))
            outputs.push_back(name);
    }
    // A single own XML file must be that export's mod file, whatever its name. Among several only
    // the default name is taken; without it none is listed, because nothing tells which one the
    // export wrote.
    if (outputs.size() == 1) {
        files.push_back(outputs.front());
    } else if (std::find(outputs.begin(), outputs.end(), DEFAULT_MOD_FILE_NAME) != outputs.end()) {
        files.emplace_back(DEFAULT_MOD_FILE_NAME);
    }
    return files;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) { return upper_ascii(a) == upper_ascii(b); }

void check_mod_name(std::string_view name) {
    check_file_name("export_mod_name", name);
    if (game_data_name(name)) refuse_name("export_mod_name", name, "export_why_game_data");
    // These names are taken inside the mods folder by the export itself. Letter case is ignored
    // because a file system may treat both spellings as one entry.
    if (equal_ignoring_case(name, WORK_FOLDER) || equal_ignoring_case(name, LOCK_FILE))
        refuse_name("export_mod_name", name, "export_why_own_name");
}

void check_mod_file_name(std::string_view name) {
    check_file_name("export_mod_file_name", name);
    for (const std::string_view own : {MOD_JSON, DESCRIPTION_FILE, PREVIEW_FILE, MARKER})
        if (equal_ignoring_case(name, own)) refuse_name("export_mod_file_name", name, "export_why_export_file");
    const std::string upper = upper_ascii(name);
    if (!upper.ends_with(".XML")) refuse_name("export_mod_file_name", name, "export_why_not_xml");
    // Narrower than game_data_name: "OrbTypes_Moons.xml" is refused as the name of a mod but
    // allowed for its file.
    if (upper == "ORBTYPES.XML" || upper == "RESOURCES.XML")
        refuse_name("export_mod_file_name", name, "export_why_game_data");
}

void check_mod_version(std::string_view version) {
    std::size_t parts = 0;
    bool ok = true;
    // `<=` lets a dot at the end produce an empty last part, so "1.2." fails. "1.2.3" gives parts
    // at 0, 2 and 4, then `from` is 6 and the loop ends with parts = 3.
    for (std::size_t from = 0; ok && from <= version.size(); ++parts) {
        const std::size_t dot = std::min(version.find('.', from), version.size());
        const std::string_view part = version.substr(from, dot - from);
        // The order matters: stoull sees only one to ten digits and so cannot throw. "2147483648"
        // has ten digits and is refused by its value.
        ok = !part.empty() && part.size() <= 10 &&
             std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
             std::stoull(std::string(part)) <= 2147483647ULL;
        from = dot + 1;
    }
    if (!ok || parts != 3) throw Refusal("export_mod_version", {{"version", std::string(version)}});
}

void check_mod_description(std::string_view description) {
    bool ok = is_xml_text(description);
    // Tabs and line breaks are valid XML text but refused here, which keeps the description on one
    // line.
    for (const char c : description) ok = ok && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (!ok) throw Refusal("export_mod_description", {});
}

void check_mod_target(const fs::path& mods_folder, const ModInfo& info, const ExportPlaces& places) {
    // Must come before the name is joined to a path: a checked name has no separator and is not
    // "..", so the target lies directly in the mods folder.
    check_mod_name(info.name);
    check_mod_version(info.version);
    check_mod_description(info.description);
    std::error_code ec;
    if (!fs::is_directory(mods_folder, ec))
        throw Refusal("export_mods_folder_missing", {{"path", utf8_of(mods_folder)}});
    const fs::path target = mods_folder / path_from_utf8(info.name);
    if (!places.source.empty() && within(mods_folder, places.source))
        throw Refusal("export_mods_folder_in_source", {{"path", utf8_of(mods_folder)}});
    // An export replaces the target folder, so neither the source nor the output folder may be the
    // target or lie inside it. An empty place skips its check.
    if (!places.source.empty() && within(places.source, target))
        throw Refusal("export_folder_holds_source", {{"path", utf8_of(target)}, {"source", utf8_of(places.source)}});
    if (!places.out.empty() && within(places.out, target))
        throw Refusal("export_folder_holds_output", {{"path", utf8_of(target)}, {"out", utf8_of(places.out)}});
    // Exports assemble in the work folder and clear it: never through a link or
    // anything else that stands under its name.
    const fs::path work = mods_folder / WORK_FOLDER;
    if (const EntryKind kind = entry_kind(work); kind != EntryKind::missing && kind != EntryKind::folder)
        throw Refusal("export_work_folder_foreign", {{"path", utf8_of(work)}});
    if (const EntryKind kind = entry_kind(target); kind != EntryKind::missing) {
        // Goes before the marker check, so that a folder reached through another spelling is named
        // as such and not called foreign.
        check_spelling(mods_folder, info.name, target);
        if (kind != EntryKind::folder || !exported_files(target, info.name))
            throw Refusal("export_folder_foreign", {{"path", utf8_of(target)}});
    }
    // Only a denial refuses at this point; any other error code from the probe is passed over.
    if (const std::error_code denied = folder_write_access(mods_folder); access_denied(denied))
        throw Refusal("export_mods_folder_denied", {{"path", utf8_of(mods_folder)}, {"reason", denied.message()}});
}

std::string marker_text(std::string_view name, const std::vector<std::string>& files) {
    std::string text(MARKER_HEAD);
    text += "name=" + std::string(name) + "\n";
    // One name to a line works because check_file_name refuses line breaks in names. The reader
    // relies on the same prefixes "name=" and "file=".
    for (const auto& f : files) text += "file=" + f + "\n";
    return text;
}

std::optional<ExportMarker> read_export_marker(const fs::path& folder) {
    const fs::path marker = folder / MARKER;
    if (entry_kind(marker) != EntryKind::file) return std::nullopt;
    std::string text;
    try {
        text = read_regular_file(marker, utf8_of(marker), 1 << 16);
        // The old marker names no mod, so the name stays empty. The call stands inside the try
        // because listing the folder can fail too, and an Error then means no marker.
        if (text == OLD_MARKER) return ExportMarker{{}, old_style_files(folder)};
    } catch (const Error&) {
        return std::nullopt;
    }
    if (!text.starts_with(MARKER_HEAD)) return std::nullopt;
    std::optional<std::string> name;
    std::vector<std::string> files;
    for (std::size_t at = MARKER_HEAD.size(); at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = std::string_view(text).substr(at, end - at);
        // The first name counts and later ones are ignored; lines with another prefix are skipped.
        // A last line without a line break is still read.
        if (line.starts_with("name=") && !name) name = line.substr(5);
        if (line.starts_with("file=")) files.emplace_back(line.substr(5));
        at = end + 1;
    }
    // A marker in the new form must name its mod, which keeps the empty name as the sign of an old
    // marker.
    if (!name || name->empty()) return std::nullopt;
    return ExportMarker{*name, files};
}

std::optional<std::vector<std::string>> exported_files(const fs::path& folder, std::string_view name) {
    auto marker = read_export_marker(folder);
    // An old marker fits any mod name; otherwise the name must match exactly, letter case
    // included. check_mod_target treats nullopt as a folder that is not an export's.
    if (!marker || (!marker->name.empty() && marker->name != name)) return std::nullopt;
    return std::move(marker->files);
}

}  // namespace engine
