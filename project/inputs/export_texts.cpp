/*
 * Puts the results of an export into words for the user: templates are looked up by key in the
 * requested language, and paths, counts or reasons replace their named placeholders. The functions
 * share no state and can be called in any order. A refusal does its own wording and is only handed
 * the lookup, bound to the language.
 */
#include "project/inputs/export_texts.h"

#include "engine/utf8_path.h"
#include "texts/placeholder.h"
#include "texts/translations.h"

namespace inputs {

std::string refusal_text(std::string_view lang, const engine::Refusal& refusal) {
    return refusal.worded([lang](std::string_view key) { return texts::t(lang, key); });
}

std::string kept_files_line(std::string_view lang, const std::vector<std::string>& kept) {
    constexpr std::size_t SHOWN = 20;
    std::string files;
    for (std::size_t i = 0; i < kept.size() && i < SHOWN; ++i) files += (i ? ", " : "") + kept[i];
    // With 23 kept paths the line lists 20 and ends in " … (+3)"; with exactly 20 nothing is
    // added.
    if (kept.size() > SHOWN) files += " … (+" + std::to_string(kept.size() - SHOWN) + ")";
    return texts::replace_placeholder(texts::t(lang, "mod_kept"), "{files}", files);
}

std::string cleanup_failure_line(std::string_view lang, const engine::ExportResult& result) {
    return texts::replace_placeholder(
        texts::replace_placeholder(texts::t(lang, "mod_cleanup_failed"), "{path}", engine::utf8_of(result.folder)),
        "{reason}", result.cleanup_failure);
}

std::vector<std::string> left_lines(std::string_view lang, const engine::ExportResult& result) {
    std::vector<std::string> lines;
    for (const auto& path : result.mounts_left)
        lines.push_back(texts::replace_placeholder(texts::t(lang, "mod_mount_left"), "{path}", path));
    for (const auto& path : result.links_left)
        lines.push_back(texts::replace_placeholder(texts::t(lang, "mod_link_left"), "{path}", path));
    return lines;
}

std::string lock_wait_line(std::string_view lang, const std::filesystem::path& mods_folder,
                           std::chrono::milliseconds limit) {
    // Rounded up to whole seconds, so a limit of 1500 ms reads as 2 and one of 300 ms as 1, not 0.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    return texts::replace_placeholder(
        texts::replace_placeholder(texts::t(lang, "mod_lock_wait"), "{path}", engine::utf8_of(mods_folder)),
        "{seconds}", std::to_string(seconds));
}

}  // namespace inputs
