#include "game_mod.h"

#include "atomic_file.h"
#include "error.h"
#include "fields.h"
#include "mod_writer.h"
#include "orbit_picture.h"
#include "png_image.h"
#include "regular_file.h"
#include "text_forms.h"
#include "type_fields.h"
#include "utf8_path.h"
#include "xml_chars.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Marks a folder as made by this program, so that a later export may replace it.
constexpr std::string_view MARKER = ".lunavex-export";
constexpr std::string_view MOD_JSON = "mod.json";
constexpr std::string_view DESCRIPTION_FILE = "description.txt";
constexpr std::string_view PREVIEW_FILE = "preview.png";

std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// True when `folder` is a mod folder an earlier export made.
bool made_by_us(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / MARKER, ec) && fs::is_regular_file(folder / MOD_JSON, ec);
}

std::string factor_text(const std::optional<double>& v) { return v ? number_text(*v) : std::string("auto"); }

}  // namespace

void check_mod_name(std::string_view name) {
    const auto refuse = [&](const std::string& why) {
        throw Error("Mod-Name '" + std::string(name) + "' ist als Ordnername nicht möglich: " + why + ".");
    };
    if (name.empty()) refuse("er ist leer");
    if (name.size() > 200) refuse("er ist länger als 200 Bytes");
    if (name == "." || name == "..") refuse("das ist kein Name");
    if (!is_xml_text(name)) refuse("er ist kein gültiges UTF-8");
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"/\\|?*", c) != nullptr)
            refuse(std::string("Zeichen '") + (static_cast<unsigned char>(c) < 0x20 ? std::string("^") : std::string(1, c)) +
                   "' ist nicht erlaubt");
    }
    if (name.back() == '.' || name.back() == ' ') refuse("er endet mit Punkt oder Leerzeichen");
    // Windows reserves these names, also with any extension.
    const std::string stem = upper_ascii(name.substr(0, name.find('.')));
    static const std::array<std::string_view, 4> RESERVED = {"CON", "PRN", "AUX", "NUL"};
    const bool numbered = stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
                          stem[3] >= '1' && stem[3] <= '9';
    if (numbered || std::find(RESERVED.begin(), RESERVED.end(), stem) != RESERVED.end())
        refuse("der Name ist unter Windows reserviert");
}

void check_mod_version(std::string_view version) {
    int parts = 0;
    std::size_t digits = 0;
    for (const char c : version) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && digits > 0 && parts < 2) {
            ++parts;
            digits = 0;
        } else {
            parts = -1;
            break;
        }
    }
    if (parts != 2 || digits == 0)
        throw Error("Mod-Version '" + std::string(version) + "' hat nicht die Form X.Y.Z (z. B. 1.0.0).");
}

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

void check_mod_target(const fs::path& mods_folder, const ModInfo& info) {
    check_mod_name(info.name);
    check_mod_version(info.version);
    std::error_code ec;
    if (!fs::is_directory(mods_folder, ec))
        throw Error("Mods-Ordner '" + utf8_of(mods_folder) + "' ist kein Ordner.");
    const fs::path target = mods_folder / info.name;
    const auto status = fs::symlink_status(target, ec);
    if (fs::exists(status) && (fs::is_symlink(status) || !made_by_us(target)))
        throw Error("Ordner '" + utf8_of(target) +
                    "' gibt es schon und er stammt nicht aus einem Export dieses Programms; er bleibt, wie er ist.");
}

fs::path write_game_mod(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                        const std::string& mod_file_bytes, const std::string& description,
                        const std::string& preview_png) {
    check_mod_target(mods_folder, info);
    std::error_code ec;
    const fs::path target = mods_folder / info.name;
    const bool replacing = fs::exists(fs::symlink_status(target, ec));

    const fs::path staging = make_staging_folder(mods_folder, "." + info.name.substr(0, 200) + ".tmp-");
    try {
        write_new_file(staging / mod_file_name, mod_file_bytes);
        write_new_file(staging / MOD_JSON, mod_json_text(info));
        write_new_file(staging / DESCRIPTION_FILE, description);
        write_new_file(staging / PREVIEW_FILE, preview_png);
        write_new_file(staging / MARKER, "Lunavex\n");
        sync_folder(staging);
        put_folder_in_place(staging, target, replacing);
    } catch (...) {
        fs::remove_all(staging, ec);
        throw;
    }
    sync_folder(mods_folder);
    return target;
}

fs::path export_build(const fs::path& mods_folder, const ModInfo& info, const std::string& mod_file_name,
                      const std::string& mod_file_bytes, const BuiltMod& mod, const BuildParams& params,
                      const std::string& source_folder) {
    BuildSummary summary;
    summary.params = params;
    summary.source_folder = source_folder;
    summary.date = today_utc();
    return write_game_mod(mods_folder, info, mod_file_name, mod_file_bytes, description_text(info, summary, mod),
                          encode_png(orbit_picture(mod.root, mod.moons)));
}

}  // namespace engine
