#include "game_mod.h"

#include "atomic_file.h"
#include "error.h"
#include "export_work.h"
#include "folder_entries.h"
#include "fields.h"
#include "json_string.h"
#include "mod_writer.h"
#include "orbit_picture.h"
#include "png_image.h"
#include "regular_file.h"
#include "text_forms.h"
#include "type_fields.h"
#include "utf8_path.h"
#include "xml_chars.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace fs = std::filesystem;
namespace {

// mod.json holds texts the user typed; they were checked to be UTF-8 before.
std::string json_string(std::string_view s) {
    std::string out;
    if (append_json_string(out, s)) throw Error("mod.json: Text ist kein gültiges UTF-8");
    return out;
}

std::string factor_text(const std::optional<double>& v) { return v ? number_text(*v) : std::string("auto"); }

}  // namespace

std::string mod_json_text(const ModInfo& info) {
    return "{\n"
           "  \"displayName\": " + json_string(info.name) + ",\n"
           "  \"shortDescription\": " + json_string(info.description) + ",\n"
           "  \"descriptionFile\": " + json_string(DESCRIPTION_FILE) + ",\n"
           "  \"previewImage\": " + json_string(PREVIEW_FILE) + ",\n"
           "  \"version\": " + json_string(info.version) + ",\n"
           "  \"bundles\": []\n"
           "}\n";
}

std::string description_text(const ModInfo& info, const BuildSummary& s, const BuiltMod& mod) {
    const BuildParams& p = s.params;
    std::string families;
    const std::pair<bool, const char*> used[] = {{mod.changed.orbit, "Orbits und Durchmesser"},
                                                 {mod.changed.child, "Kind-Typen"},
                                                 {mod.changed.visual, "visuelle Werte"},
                                                 {mod.changed.resource, "Ressourcen und Boni"}};
    for (const auto& [on, label] : used)
        if (on) families += (families.empty() ? "" : ", ") + std::string(label);
    std::string text;
    text += info.name + " " + info.version + "\n";
    if (!info.description.empty()) text += info.description + "\n";
    text += "\nErzeugt mit Lunavex am " + s.date + " aus dem Ordner " + s.source_folder + ".\n\n";
    const std::size_t moons = mod.moons.size();
    text += "Typen: " + std::to_string(mod.root.find_all(fields::ORB_TYPE).size() - moons) +
            ", Mond-Duplikate: " + std::to_string(moons) + "\n";
    text += "Ziel-Max-Orbit: " + factor_text(p.target_max_orbit) + "\n";
    text += "Mond-Orbit-Faktor: " + factor_text(p.moon_orbit_factor) + "\n";
    text += "Mond-Durchmesser-Faktor: " + factor_text(p.moon_diameter_factor) + "\n";
    text += "Planeten-Durchmesser-Faktor: " + factor_text(p.planet_diameter_factor) + "\n";
    text += "Stern-Durchmesser-Faktor: " + factor_text(p.star_diameter_factor) + "\n";
    text += "Max-Id: " + factor_text(p.max_id) + "\n";
    text += "Mond-Ressourcen-Faktor: " +
            (p.moon_resource_factor && *p.moon_resource_factor >= 0 ? number_text(*p.moon_resource_factor)
                                                                    : std::string("automatisch")) +
            "\n";
    text += "Mond-Namens-Suffix: " + effective_moon_suffix(p.moon_suffix.value_or("")) + "\n";
    text += "Overrides: " + (families.empty() ? std::string("keine") : families) + "\n";
    return text;
}

std::string today_utc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &utc);
    return buf;
}

namespace {

// Moves every entry of the earlier export's folder `from` that the export did not
// write (`owned`) into the new folder `to`, as it is: one rename each, so a link moves
// as the link and a folder with everything in it; a mount point stays. `moved` gets
// each name as it goes, for the way back. Refused before anything moves when an entry
// has the name of a file the new export writes.
void move_user_entries(const fs::path& from, const fs::path& to, const std::vector<std::string>& owned,
                       std::vector<fs::path>& moved, std::vector<std::string>& kept) {
    std::vector<FolderEntry> user;
    for (FolderEntry& e : folder_entries(from)) {
        const std::string name = utf8_of(e.name);
        const bool own = e.kind == EntryKind::file && std::find(owned.begin(), owned.end(), name) != owned.end();
        if (own || e.kind == EntryKind::mount_point) continue;
        // Asking the new folder finds a clash in any spelling its file system equates.
        if (entry_kind(to / e.name) != EntryKind::missing)
            throw Refusal("export_file_foreign", {{"path", utf8_of(from / e.name)}});
        user.push_back(std::move(e));
    }
    for (const FolderEntry& e : user) {
        const std::error_code ec = move_entry(from / e.name, to / e.name);
        if (stays_in_place(ec)) continue;  // named once the old folder is settled
        if (ec)
            throw Error("'" + utf8_of(from / e.name) + "' kann nicht in den neuen Mod-Ordner übernommen werden: " +
                        ec.message());
        moved.push_back(e.name);
        kept.push_back(utf8_of(e.name) + (e.kind == EntryKind::folder ? "/" : ""));
    }
}

// An error about the folder being assembled names the folder it was meant for.
std::string about_target(std::string text, const fs::path& staging, const fs::path& target) {
    const std::string from = utf8_of(staging), to = utf8_of(target);
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

[[noreturn]] void refuse_access(const fs::path& mods_folder, const std::error_code& ec) {
    throw Refusal("export_mods_folder_denied", {{"path", utf8_of(mods_folder)}, {"reason", ec.message()}});
}

}  // namespace

ExportResult write_game_mod(const ExportLock& lock, const ModInfo& info, const std::string& mod_file_name,
                            const std::string& mod_file_bytes, const std::string& description,
                            const std::string& preview_png, const ExportPlaces& places) {
    const fs::path& mods_folder = lock.folder();
    check_mod_file_name(mod_file_name);
    // What another export did while this one waited counts too.
    check_mod_target(mods_folder, info, places);

    const fs::path work = mods_folder / WORK_FOLDER;
    if (const std::error_code ec = make_folder(work); ec && ec != std::errc::file_exists) {
        if (access_denied(ec)) refuse_access(mods_folder, ec);
        throw Error("Ordner '" + utf8_of(work) + "' kann nicht angelegt werden: " + ec.message());
    }
    if (entry_kind(work) != EntryKind::folder) throw Refusal("export_work_folder_foreign", {{"path", utf8_of(work)}});
    clear_stale_work(mods_folder, work);
    clear_old_version_work(mods_folder);

    const fs::path target = mods_folder / path_from_utf8(info.name);
    const auto earlier = exported_files(target, info.name);
    ExportResult result{target, {}, {}, {}, {}};
    const std::vector<std::string> files = {mod_file_name, std::string(MOD_JSON), std::string(DESCRIPTION_FILE),
                                            std::string(PREVIEW_FILE), std::string(MARKER)};
    fs::path staging;
    try {
        staging = make_staging_folder(work, info.name + ".");
    } catch (const Error&) {
        if (const std::error_code ec = folder_write_access(work); access_denied(ec)) refuse_access(mods_folder, ec);
        throw;
    }
    std::vector<fs::path> moved;
    fs::path old;
    try {
        // The marker first: from its first file on, the folder shows whose it is, and a
        // killed export's work can be told from the user's.
        write_new_file(staging / MARKER, marker_text(info.name, files));
        write_new_file(staging / path_from_utf8(mod_file_name), mod_file_bytes);
        write_new_file(staging / MOD_JSON, mod_json_text(info));
        write_new_file(staging / DESCRIPTION_FILE, description);
        write_new_file(staging / PREVIEW_FILE, preview_png);
        sync_folder(staging);
        // The user's entries leave the old folder only right before the swap: a kill
        // between the two leaves them in the work folder, where the next export finds them.
        if (earlier) move_user_entries(target, staging, *earlier, moved, result.kept);
        old = put_in_place(staging, target, earlier.has_value());
    } catch (const std::exception& e) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) move_entry(staging / *it, target / *it);
        settle_folder(staging, files, {});
        remove_empty_folder(work);
        if (dynamic_cast<const Refusal*>(&e)) throw;
        throw Error(about_target(e.what(), staging, target));
    }
    sync_folder(target);  // the entries moved into it last
    if (earlier) {
        // Entries the user put into the old folder meanwhile join the new one.
        SettledFolder settled = settle_folder(old, *earlier, target);
        result.kept.insert(result.kept.end(), settled.moved.begin(), settled.moved.end());
        for (const std::string& m : settled.mounts) result.mounts_left.push_back(utf8_of(old / path_from_utf8(m)));
        for (const std::string& l : settled.links) result.links_left.push_back(utf8_of(old / path_from_utf8(l)));
        result.cleanup_failure = settled.failure;
    }
    remove_empty_folder(work);  // only when nothing is left in it
    sync_folder(mods_folder);
    return result;
}

ExportResult write_game_mod(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                            const std::string& mod_file_bytes, const std::string& description,
                            const std::string& preview_png, const ExportPlaces& places, const ExportWait& wait) {
    check_mod_file_name(mod_file_name);
    check_mod_target(mods_folder, info, places);
    const ExportLock lock = ExportLock::take(mods_folder, wait);
    return write_game_mod(lock, info, mod_file_name, mod_file_bytes, description, preview_png, places);
}

namespace {

std::string description_of(const ModInfo& info, const BuiltMod& mod, const BuildParams& params,
                           const std::string& source_folder) {
    BuildSummary summary;
    summary.params = params;
    summary.source_folder = source_folder;
    summary.date = today_utc();
    return description_text(info, summary, mod);
}

}  // namespace

ExportResult export_build(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                          const std::string& mod_file_bytes, const BuiltMod& mod, const BuildParams& params,
                          const std::string& source_folder, const ExportPlaces& places, const ExportWait& wait) {
    return write_game_mod(mods_folder, info, mod_file_name, mod_file_bytes,
                          description_of(info, mod, params, source_folder),
                          encode_png(orbit_picture(mod.root, mod.moons)), places, wait);
}

ExportResult export_build(const ExportLock& lock, const ModInfo& info, const std::string& mod_file_name,
                          const std::string& mod_file_bytes, const BuiltMod& mod, const BuildParams& params,
                          const std::string& source_folder, const ExportPlaces& places) {
    return write_game_mod(lock, info, mod_file_name, mod_file_bytes, description_of(info, mod, params, source_folder),
                          encode_png(orbit_picture(mod.root, mod.moons)), places);
}

}  // namespace engine
