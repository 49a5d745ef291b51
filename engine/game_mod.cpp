#include "game_mod.h"

#include "atomic_file.h"
#include "error.h"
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
    const std::string suffix = p.moon_suffix.value_or("");
    text += "Mond-Namens-Suffix: " + (suffix.empty() ? std::string(DEFAULT_MOON_SUFFIX) : suffix) + "\n";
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

// Where exports assemble their folders: inside the mods folder, so that a rename puts
// a folder in place, and one level down, where the game lists no mod.
constexpr std::string_view WORK_FOLDER = ".lunavex-tmp";

// Clears what killed exports left. While the lock is held no other export works in
// the work folder, so all of it is stale; exports made before the work folder existed
// assembled beside the mod as ".<name>.tmp-XXXXXX".
void clear_stale_work(const fs::path& mods_folder, const fs::path& work, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code gone;
        fs::remove_all(it->path(), gone);
    }
    const std::string old_prefix = "." + name + ".tmp-";
    for (fs::directory_iterator it(mods_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = utf8_of(it->path().filename());
        std::error_code gone;
        if (entry.size() == old_prefix.size() + 6 && entry.starts_with(old_prefix) &&
            fs::is_directory(fs::symlink_status(it->path(), gone)) && fs::exists(it->path() / MARKER, gone))
            fs::remove_all(it->path(), gone);
    }
}

// Carries every entry of `from` that the earlier export did not write into `to`: by a
// hard link where the system allows (nothing is copied, and the old folder keeps its
// own), else by a copy. Links are carried as links. `kept` gets each carried path.
void carry_over(const fs::path& from, const fs::path& to, const std::vector<std::string>& owned,
                std::vector<std::string>& kept, const std::string& prefix = {}) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) throw Error("Ordner '" + utf8_of(from) + "' kann nicht gelesen werden: " + ec.message());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = utf8_of(entry.filename());
        if (prefix.empty() && std::find(owned.begin(), owned.end(), name) != owned.end()) continue;
        const fs::path dest = to / entry.filename();
        if (fs::exists(fs::symlink_status(dest, ec)))
            throw Refusal("export_file_foreign", {{"path", utf8_of(entry)}});
        const auto status = fs::symlink_status(entry, ec);
        const auto failed = [&](const std::error_code& why) {
            return Error("'" + utf8_of(entry) + "' kann nicht in den neuen Mod-Ordner übernommen werden: " +
                         why.message());
        };
        if (fs::is_directory(status)) {
            if (!fs::create_directory(dest, ec)) throw failed(ec);
            carry_over(entry, dest, owned, kept, prefix + name + "/");
            continue;
        }
        if (fs::is_symlink(status)) {
            fs::copy_symlink(entry, dest, ec);
        } else {
            fs::create_hard_link(entry, dest, ec);
            if (ec) fs::copy_file(entry, dest, ec);
        }
        if (ec) throw failed(ec);
        kept.push_back(prefix + name);
    }
}

// An error about the folder being assembled names the folder it was meant for.
std::string about_target(std::string text, const fs::path& staging, const fs::path& target) {
    const std::string from = utf8_of(staging), to = utf8_of(target);
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

ExportResult write_game_mod(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                            const std::string& mod_file_bytes, const std::string& description,
                            const std::string& preview_png, const ExportPlaces& places) {
    check_mod_file_name(mod_file_name);
    check_mod_target(mods_folder, info, places);
    const FolderLock lock(mods_folder);
    // What another export did while this one waited counts too.
    check_mod_target(mods_folder, info, places);

    std::error_code ec;
    const fs::path work = mods_folder / WORK_FOLDER;
    if (!fs::create_directory(work, ec) && ec)
        throw Error("Ordner '" + utf8_of(work) + "' kann nicht angelegt werden: " + ec.message());
    clear_stale_work(mods_folder, work, info.name);

    const fs::path target = mods_folder / path_from_utf8(info.name);
    const auto earlier = exported_files(target, info.name);
    ExportResult result{target, {}, {}};
    const fs::path staging = make_staging_folder(work, info.name + ".");
    try {
        const std::vector<std::string> files = {mod_file_name, std::string(MOD_JSON), std::string(DESCRIPTION_FILE),
                                                std::string(PREVIEW_FILE), std::string(MARKER)};
        write_new_file(staging / path_from_utf8(mod_file_name), mod_file_bytes);
        write_new_file(staging / MOD_JSON, mod_json_text(info));
        write_new_file(staging / DESCRIPTION_FILE, description);
        write_new_file(staging / PREVIEW_FILE, preview_png);
        write_new_file(staging / MARKER, marker_text(info.name, files));
        if (earlier) carry_over(target, staging, *earlier, result.kept);
        sync_folder(staging);
        result.cleanup_failure = put_folder_in_place(staging, target, earlier.has_value());
    } catch (const Refusal&) {
        fs::remove_all(staging, ec);
        fs::remove(work, ec);
        throw;
    } catch (const std::exception& e) {
        fs::remove_all(staging, ec);
        fs::remove(work, ec);
        throw Error(about_target(e.what(), staging, target));
    }
    fs::remove(work, ec);  // only when nothing is left in it: what could not be removed stays for the next export
    sync_folder(mods_folder);
    return result;
}

ExportResult export_build(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                          const std::string& mod_file_bytes, const BuiltMod& mod, const BuildParams& params,
                          const std::string& source_folder, const ExportPlaces& places) {
    BuildSummary summary;
    summary.params = params;
    summary.source_folder = source_folder;
    summary.date = today_utc();
    return write_game_mod(mods_folder, info, mod_file_name, mod_file_bytes, description_text(info, summary, mod),
                          encode_png(orbit_picture(mod.root, mod.moons)), places);
}

}  // namespace engine
