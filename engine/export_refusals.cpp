/*
 * Turns a refusal's key and values into the German text that what() returns. The constructor looks
 * the key up in one table through german_refusal_text and passes the same lookup to fill, which
 * needs it again for a nested "why" key.
 */
#include "export_refusals.h"

#include <array>

namespace engine {
namespace {

// The size must match the rows: a row too many does not compile, and a row too few leaves an empty
// key that matches a lookup of "".
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> GERMAN = {{
    {"export_mod_name", refusal::MOD_NAME},
    {"export_mod_file_name", refusal::MOD_FILE_NAME},
    {"export_why_empty", refusal::WHY_EMPTY},
    {"export_why_long", refusal::WHY_LONG},
    {"export_why_dots", refusal::WHY_DOTS},
    {"export_why_utf8", refusal::WHY_UTF8},
    {"export_why_char", refusal::WHY_CHAR},
    {"export_why_trailing", refusal::WHY_TRAILING},
    {"export_why_reserved", refusal::WHY_RESERVED},
    {"export_why_game_data", refusal::WHY_GAME_DATA},
    {"export_why_not_xml", refusal::WHY_NOT_XML},
    {"export_why_export_file", refusal::WHY_EXPORT_FILE},
    {"export_why_own_name", refusal::WHY_OWN_NAME},
    {"export_mod_version", refusal::MOD_VERSION},
    {"export_mod_description", refusal::MOD_DESCRIPTION},
    {"export_mods_folder_missing", refusal::MODS_FOLDER_MISSING},
    {"export_mods_folder_in_source", refusal::MODS_FOLDER_IN_SOURCE},
    {"export_folder_foreign", refusal::FOLDER_FOREIGN},
    {"export_folder_holds_source", refusal::FOLDER_HOLDS_SOURCE},
    {"export_folder_holds_output", refusal::FOLDER_HOLDS_OUTPUT},
    {"export_file_foreign", refusal::FILE_FOREIGN},
    {"export_work_folder_foreign", refusal::WORK_FOLDER_FOREIGN},
    {"export_folder_other_case", refusal::FOLDER_OTHER_CASE},
    {"export_mods_folder_denied", refusal::MODS_FOLDER_DENIED},
    {"export_lock_timeout", refusal::LOCK_TIMEOUT},
}};

}  // namespace

// A linear search; an unknown key gives an empty view, and so an empty message.
std::string_view german_refusal_text(std::string_view key) {
    for (const auto& [k, text] : GERMAN)
        if (k == key) return text;
    return {};
}

// With name "a:b", why "export_why_char" and char ":", the key "export_mod_name" gives "Mod-Name
// 'a:b' ist als Ordnername nicht möglich: Zeichen ':' ist nicht erlaubt." The inner text is filled
// from the same values before it replaces {why}.
std::string Refusal::german(const std::string& key, const Values& values) {
    return fill(std::string(german_refusal_text(key)), values, german_refusal_text);
}

// The base class is built first, so german reads key and values before they are moved into the
// members.
Refusal::Refusal(std::string key, Values values)
    : Error(german(key, values)), key_(std::move(key)), values_(std::move(values)) {}

}  // namespace engine
