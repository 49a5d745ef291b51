/*
 * Checks the translated texts through the lookups t(lang, key) and t(lang, table, key), and the
 * TRANSLATIONS tables directly where a fallback of the lookup could hide a gap. Tests of exact
 * wording hand their rows to expect_rows; the loops over LANGUAGE_CODES check what has to hold in
 * each language, such as a field name, a colon or the number of paragraphs. Long help texts go
 * through split_paragraphs first. Rewording a pinned text means changing its row here, and a new
 * key has to be entered in the WANT list at its place in the table order.
 */
#include "texts/translations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace texts;

namespace {

// One lookup and the exact text it has to give. The views own nothing, so rows are built from
// string literals, which outlive the call.
struct Row {
    std::string_view lang;
    std::string_view table;  // "" for a plain key
    std::string_view key;
    std::string_view want;
};

// An empty table chooses the two-argument t: {"en", "", "language"} becomes t("en", "language"),
// while {"en", "labels", "max_id"} becomes t("en", "labels", "max_id").
std::string_view lookup(const Row& r) { return r.table.empty() ? t(r.lang, r.key) : t(r.lang, r.table, r.key); }

// Compares with EXPECT_EQ, so a wrong row is reported and the rows after it still run. A
// misspelled key is harsher: in a debug build t ends the process, as
// unknown_path_is_a_programming_error shows.
void expect_rows(std::initializer_list<Row> rows) {
    for (const auto& r : rows) {
        // A failure is reported at the one EXPECT_EQ below for whichever row it was, so only this
        // trace tells the rows apart.
        SCOPED_TRACE(std::string(r.lang) + " " + std::string(r.table) + " " + std::string(r.key));
        EXPECT_EQ(lookup(r), r.want);
    }
}

// Cuts a text at its blank lines and returns views into it, so the text has to outlive the result.
// The size is the number of gaps plus one: "a\n\nb" gives "a" and "b", a text without a gap gives
// itself, and an empty text gives one empty part.
std::vector<std::string_view> split_paragraphs(std::string_view text) {
    std::vector<std::string_view> parts;
    // text is a copy of the view, so moving its start past each paragraph and the two line breaks
    // leaves the caller's view alone.
    for (std::size_t at; (at = text.find("\n\n")) != std::string_view::npos; text.remove_prefix(at + 2))
        parts.push_back(text.substr(0, at));
    // What is left after the last gap is added even when empty; without this line the last
    // paragraph would be lost.
    parts.push_back(text);
    return parts;
}

}  // namespace

// Codes have to match exactly. "EN" gets the German "Sprache:", and "en " gets the empty
// moon_base, which only German has; English would give "Base planet".
TEST(translations, t_picks_the_table_of_the_code_and_german_for_any_other) {
    expect_rows({
        {"de", "", "language", "Sprache:"},
        {"en", "", "language", "Language:"},
        {"zh", "", "language", "语言："},
        {"ja", "", "language", "言語："},
        {"ru", "", "language", "Язык:"},
        {"fr", "", "title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
        {"", "", "title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
        {"EN", "", "language", "Sprache:"},
        {"en ", "", "moon_base", ""},
        {"", "labels", "max_id", "Max erlaubte Id (Sicherheits-Limit)"},
    });
    // Comparing addresses shows that the fallback is the first element of TRANSLATIONS itself and
    // not a copy, so German has to stay in front.
    EXPECT_EQ(&language_table("xx"), &TRANSLATIONS.front());
}

// moon_diameter_factor is a key in labels as well as in help, so the table name has to decide
// which text comes back. The two max_id rows show that the language counts for nested keys too.
TEST(translations, t_walks_into_labels_and_help) {
    expect_rows({
        {"en", "labels", "max_id", "Max allowed Id (safety limit)"},
        {"de", "labels", "max_id", "Max erlaubte Id (Sicherheits-Limit)"},
        {"en", "labels", "moon_resource_factor", "Moon Resource Factor (auto = 1/diameter)"},
        {"en", "help", "moon_diameter_factor",
         "Moon diameter factor: multiplier for the size of moon duplicates relative to their original planet. "
         "0.4 = moon is 40% the planet's size."},
    });
}

// An unknown help key is no programming error, unlike an unknown label key: t answers with the
// no_help sentence of the language. A code without a table, here "fr", gets the German sentence
// both ways.
TEST(translations, help_without_text_gives_no_help_of_that_language) {
    const std::pair<std::string_view, std::string_view> NO_HELP[] = {
        {"de", "Keine Hilfe verfügbar."}, {"en", "No help available."}, {"zh", "没有可用的说明。"},
        {"ja", "ヘルプはありません。"},    {"ru", "Справка недоступна."}, {"fr", "Keine Hilfe verfügbar."},
    };
    for (const auto& [lang, want] : NO_HELP) {
        SCOPED_TRACE(lang);
        EXPECT_EQ(t(lang, "no_help"), want);
        EXPECT_EQ(t(lang, "help", "no_such_help"), want);
    }
}

// Every "?" of the window has a help text of its own, which speaks of what the control does.
TEST(translations, every_question_mark_has_its_own_help_in_every_language) {
    for (auto lang : LANGUAGE_CODES) {
        SCOPED_TRACE(lang);
        for (auto key : {"moon_resource_factor", "star_dist_apply"}) {
            SCOPED_TRACE(key);
            const std::string_view help = t(lang, "help", key);
            // A missing help entry comes back as the no_help sentence without any error, so this
            // comparison is what notices it.
            EXPECT_NE(help, t(lang, "no_help"));
            // Two parts mean exactly one blank line in the help text.
            EXPECT_EQ(split_paragraphs(help).size(), 2u);
        }
        // "auto" is what the field accepts; the sort fields are what the distribution reads.
        EXPECT_NE(t(lang, "help", "moon_resource_factor").find("'auto'"), std::string_view::npos);
        // Field names have to stand in the help in their original spelling, in Chinese, Japanese
        // and Russian as well, because find compares bytes.
        EXPECT_NE(t(lang, "help", "moon_resource_factor").find("Prevalence"), std::string_view::npos);
        EXPECT_NE(t(lang, "help", "star_dist_apply").find("DiameterMinimum"), std::string_view::npos);
        EXPECT_NE(t(lang, "help", "star_dist_apply").find("EnergyOutputMinimum"), std::string_view::npos);
        // The load button the help sends the user to, by its name in the same language.
        EXPECT_NE(t(lang, "help", "star_dist_apply").find(t(lang, "override_load")), std::string_view::npos);
        // Renaming the button in one language therefore means editing this text and the help
        // together. An empty button name would be found at position 0 and pass, but
        // only_the_german_moon_base_is_empty rules that out.
        EXPECT_NE(t(lang, "star_dist_load_first").find(t(lang, "override_load")), std::string_view::npos);
        // {count} keeps its spelling in each language; a translated name would no longer match a
        // search for the placeholder.
        EXPECT_NE(t(lang, "star_dist_done").find("{count}"), std::string_view::npos);
    }
}

// Texts that stood fixed in German before the window spoke every language keep their German.
TEST(translations, former_fixed_texts_keep_their_german) {
    // Some German texts are English words, such as "Energy" and "Spawn-Factor", and are pinned
    // that way. The two spaces before "Typ:" belong to the text, and so do the placeholders
    // {factor}, {name} and {error}. The English rows at the end show that these keys are
    // translated now: xml_filter is "XML" in German but "XML files" in English.
    expect_rows({
        {"de", "", "project_frame", "Projekt-Verwaltung"},
        {"de", "", "tab_visual", "Visual / Resources"},
        {"de", "", "header_energy", "Energy"},
        {"de", "", "header_orb_min", "Orb-Min"},
        {"de", "", "child_sort_factor", "Spawn-Factor"},
        {"de", "", "criterion_diameter", "diameter"},
        {"de", "", "criterion_energy", "energy"},
        {"de", "", "moon_suffix_label", "Mond-Namens-Suffix (unterscheidet Mond von Planet):"},
        {"de", "", "visual_type", "  Typ:"},
        {"de", "", "visual_effective", "Effektiv (x{factor})"},
        {"de", "", "visual_no_types", "Keine Planeten geladen. Erst 'Vorschau aktualisieren' im Übersicht-Tab klicken."},
        {"de", "", "cfg_filter", "JSON-Konfiguration"},
        {"de", "", "xml_filter", "XML"},
        {"de", "", "cfg_loaded_title", "Erfolg"},
        {"de", "", "cfg_loaded", "Konfiguration '{name}' geladen."},
        {"de", "", "cfg_load_failed", "Konnte Konfiguration nicht laden: {error}"},
        {"en", "", "project_frame", "Project management"},
        {"en", "", "cfg_loaded", "Configuration '{name}' loaded."},
        {"en", "", "xml_filter", "XML files"},
    });
}

TEST(translations, unknown_path_is_a_programming_error) {
    // In a debug build the statement has to die with the given message. With NDEBUG it simply
    // runs, and the inner EXPECT_EQ then checks that t returns an empty text instead.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(t("de", "no_such_key"), ""), "unknown text key");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(t("en", "labels", "no_such_factor"), ""), "unknown label key");
    // "title" exists, but as a plain key, so it cannot be used as a table.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(t("en", "title", "max_id"), ""), "unknown nested text table");
    // The reverse case: a table name is not a plain key, so "labels" alone counts as unknown.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(t("en", "labels"), ""), "unknown text key");
}

// Compares whole vectors, so a missing key, an extra key and a changed order each fail. Nested
// keys are written as table, dot and key, with the plain keys first, then labels, then help.
TEST(translations, every_language_holds_exactly_the_keys_the_window_reads) {
    const std::vector<std::string> WANT = {
        "title", "language", "paths", "source_folder", "output_file", "choose", "tab_overview", "cfg_load",
        "cfg_save_as", "factors", "generate", "log", "help_title", "dlg_folder_title", "dlg_save_title",
        "cancelled", "saved", "done_title", "done_msg", "err_title", "err_folder", "err_numbers",
        "cfg_load_title", "cfg_save_title", "tab_stars", "tab_planets", "star_dist_criterion", "star_dist_min",
        "star_dist_max", "star_dist_apply", "override_load", "reset_defaults", "reset_defaults_confirm",
        "preview_refresh", "override_title", "child_title", "child_sort_by", "child_sort_id", "override_name",
        "spawn_factor_header", "preview_after", "preview_not_run", "chart_title", "chart_orbit", "chart_diameter",
        "check_name_header", "child_legend",
        "tab_moons", "override_original", "moon_base", "moon_tab_hint", "no_help",
        "tables_filled", "err_cells", "cell_not_number", "close_unsaved", "shortcut_tip",
        "f5_overview", "moons_empty_no_preview", "moons_empty_max_id", "moons_empty_no_targets", "visual_empty",
        "visual_no_moons", "cell_range_inverted", "range_inverted_question", "mod_export",
        "mod_export_title", "mod_folder", "mod_name", "mod_description", "mod_version", "mod_saved", "mod_done_msg", "star_dist_done", "star_dist_load_first",
        "key_ctrl", "key_shift", "undo_tip", "mod_export_cancelled", "config_not_saved", "system_reason", "config_in_use_title",
        "config_in_use", "config_open_unsaved", "config_stop", "find_game", "find_game_tip", "game_found", "game_not_found", "game_choose_title",
        "game_choose", "game_choose_none", "title_not_saving", "close_not_saving",
        "config_changed_title", "config_changed", "config_keep_mine", "config_take_file", "config_taken",
        "close_wrong_cells", "close_fix_cells", "close_keep_last", "cfg_kept_visual", "folder_changed_title",
        "folder_changed_values", "folder_take_new", "folder_keep_stored",
        "project_frame", "tab_visual", "header_id", "header_energy", "header_orb_min", "header_orb_max",
        "header_dmin", "header_dmax", "child_sort_factor", "criterion_diameter", "criterion_energy",
        "moon_suffix_label", "visual_type", "visual_copy", "visual_only_changes", "visual_param_frame",
        "visual_res_frame", "visual_preview_frame", "visual_planet_mark", "visual_moon_mark",
        "visual_param_heading", "visual_param_header", "visual_original_header", "visual_slider_header",
        "visual_res_heading", "visual_res_header", "visual_orig_header", "visual_prevalence_manual", "visual_prevalence", "visual_add",
        "visual_bonus_heading", "visual_bonus_type", "visual_bonus_orig", "visual_bonus_new_min", "visual_bonus_new_max",
        "visual_effective", "info_title", "visual_no_types", "visual_already_moon_title", "visual_already_moon",
        "visual_no_moon_title", "visual_no_moon", "visual_copied_title", "cfg_filter", "xml_filter",
        "cfg_loaded_title", "cfg_loaded", "cfg_load_failed", "out_of_memory", "star_dist_done",
        "star_dist_load_first", "err_values", "value_not_whole", "value_not_decimal", "value_not_choice",
        "value_not_boolean", "value_not_xml_text", "value_identity", "value_needs_channels",
        "value_takes_no_channels", "value_container", "factor_max_id", "factor_target_orbit", "factor_negative_size",
        "factor_negative_orbit", "cell_not_channel",
        "export_mod_name", "export_mod_file_name", "export_why_empty", "export_why_long", "export_why_dots",
        "export_why_utf8", "export_why_char", "export_why_trailing", "export_why_reserved", "export_why_game_data",
        "export_why_not_xml", "export_why_export_file", "export_mod_version", "export_mod_description",
        "export_mods_folder_missing", "export_mods_folder_in_source", "export_folder_foreign",
        "export_folder_holds_source", "export_folder_holds_output", "export_file_foreign", "mod_kept",
        "mod_cleanup_failed", "export_why_own_name", "export_work_folder_foreign", "export_folder_other_case",
        "export_mods_folder_denied", "export_lock_timeout", "mod_lock_wait", "mod_mount_left", "mod_link_left",
        "labels.target_max_orbit", "labels.moon_orbit_factor", "labels.moon_diameter_factor",
        "labels.planet_diameter_factor", "labels.star_diameter_factor", "labels.moon_resource_factor",
        "labels.max_id",
        "help.target_max_orbit", "help.moon_orbit_factor", "help.moon_diameter_factor",
        "help.planet_diameter_factor", "help.star_diameter_factor", "help.star_dist_criterion", "help.max_id",
        "help.moon_resource_factor", "help.star_dist_apply",
    };
    // The loop indexes both lists with the same i, so a difference in length has to end the test
    // before an access runs past the end.
    ASSERT_EQ(TRANSLATIONS.size(), LANGUAGE_CODES.size());
    for (std::size_t i = 0; i < LANGUAGE_CODES.size(); ++i) {
        SCOPED_TRACE(LANGUAGE_CODES[i]);
        // The tables have to stand in the same order as the codes.
        EXPECT_EQ(TRANSLATIONS[i].code, LANGUAGE_CODES[i]);
        EXPECT_EQ(key_paths(LANGUAGE_CODES[i]), WANT);
    }
    // key_paths takes an unknown code as well. Since the tables share one key list, this shows
    // that it falls back, but not to which language.
    EXPECT_EQ(key_paths("fr"), WANT);
}

// Reads the entries directly instead of through t, so no fallback can stand in for an empty text.
TEST(translations, only_the_german_moon_base_is_empty) {
    for (const auto& language : TRANSLATIONS)
        for (auto entries : {language.texts, language.labels, language.help})
            for (const auto& e : entries) {
                SCOPED_TRACE(std::string(language.code) + " " + std::string(e.key));
                // Comparing two bools checks both directions: the German moon_base has to be
                // empty, and a text of any other key or language must not be.
                EXPECT_EQ(e.text.empty(), language.code == "de" && e.key == "moon_base");
            }
}

TEST(translations, german_and_english_texts_that_are_easy_to_get_wrong) {
    // The comparison is exact to the byte, so the two spaces before the bracket in factors count,
    // as do signs like Ø, ✓ and →. The line break before {path} in done_msg is what the
    // placeholder test expects in front of the path. preview_after differs on purpose of the row:
    // only the English text has the word "after".
    expect_rows({
        {"de", "", "factors", "2. Faktoren  (? anklicken für Erklärung)"},
        {"en", "", "factors", "2. Factors  (click ? for explanation)"},
        {"de", "", "spawn_factor_header", "Ø Spawn-Factor"},
        {"en", "", "spawn_factor_header", "Ø Spawn-Factor"},
        {"de", "", "check_name_header", "✓ Name"},
        {"en", "", "check_name_header", "✓ Name"},
        {"de", "", "preview_after", "→ (Orbit/Size-Factor)"},
        {"en", "", "preview_after", "→ (after Orbit/Size-Factor)"},
        {"de", "", "moon_base", ""},
        {"en", "", "moon_base", "Base planet"},
        {"de", "", "done_msg", "Mod-Datei erstellt:\n{path}"},
        {"en", "", "done_msg", "Mod file created:\n{path}"},
        {"de", "", "saved", "Gespeichert unter: {path}"},
        {"de", "", "override_original", "Planetenvorlage stammt aus"},
        {"de", "", "child_legend",
         "* = im Original so gewählt (Standard) | ohne * = nur bei anderen Typen vorhanden | Haken = wird aktiviert"},
        {"en", "", "child_legend",
         "* = selected in original (default) | without * = only in other types | checked = will be activated"},
        {"de", "", "err_numbers", "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4)."},
        {"de", "labels", "target_max_orbit", "Ziel-Max-Orbit (größter Planet/Asteroid landet hier)"},
        {"de", "labels", "moon_resource_factor", "Mond-Ressourcen-Faktor (auto = 1/Durchmesser)"},
        {"de", "help", "moon_diameter_factor",
         "Mond-Durchmesser-Faktor: Multiplikator für die Größe der Mond-Duplikate gegenüber ihrem "
         "Original-Planeten. ✓ Funktioniert!\n\n0.4 = Mond ist 40% so groß wie der Planet. Kleinerer Wert = "
         "kleinerer Mond."},
        {"de", "help", "planet_diameter_factor",
         "Planet-Durchmesser-Faktor: Multiplikator für die Größe ALLER Planeten. 1.0 = unverändert. ✓ "
         "Funktioniert!\n\nACHTUNG: Kleinere Planeten als im Original können die Bevölkerungs- und "
         "Wirtschaftswerte im Spiel negativ beeinflussen."},
    });
}

// Pins the opening paragraph and the closing statement of the notes word for word. The heading
// line in between is left open, so its wording can change without touching this test.
TEST(translations, german_developer_notes_keep_their_frame) {
    const auto orbit = split_paragraphs(t("de", "help", "moon_orbit_factor"));
    // ASSERT and not EXPECT, because the lines below index the parts and would read past the end
    // if a paragraph were missing.
    ASSERT_EQ(orbit.size(), 2u);
    EXPECT_EQ(orbit[0], "Mond-Orbit-Faktor: Multiplikator für den Abstand der MONDE zu ihrem Planeten.");
    // A second line break in this paragraph would set the first and last positions apart.
    EXPECT_EQ(orbit[1].find('\n'), orbit[1].rfind('\n'));  // heading line, then the statement line
    EXPECT_TRUE(orbit[1].ends_with(
        "– Dieser Wert hat derzeit keinen messbaren Effekt auf die tatsächliche Mond-Platzierung im Spiel. "
        "Das Feld bleibt für zukünftige Verbesserungen erhalten."));

    const auto stars = split_paragraphs(t("de", "help", "star_dist_criterion"));
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0], "Stern-Verteilung nach: Sortiert die Stern-Typen für die Auto-Verteilung.");
    // Both field names have to be in the middle paragraph; finding them elsewhere in the help does
    // not count.
    EXPECT_NE(stars[1].find("OrbitalDistanceFromSunRatioMinimum"), std::string_view::npos);
    EXPECT_NE(stars[1].find("OrbitalDistanceFromSunRatioMaximum"), std::string_view::npos);
    EXPECT_TRUE(stars[1].ends_with(
        "– Der Stern-Abstand zu anderen Sternen lässt sich nicht über diese Datei steuern. Das Feld bleibt "
        "für zukünftige Verbesserungen reserviert."));
    // The quoted words are the German texts of criterion_diameter and criterion_energy, so a
    // change there has to be carried over to this sentence.
    EXPECT_EQ(stars[2], "'diameter' = nach Sterngröße sortiert. 'energy' = nach Energieausstoß.");

    const auto ids = split_paragraphs(t("de", "help", "max_id"));
    ASSERT_EQ(ids.size(), 3u);
    // The middle paragraph is not pinned here; max_id_help_follows_the_german_content_everywhere
    // checks it for its key terms.
    EXPECT_EQ(ids[0], "Max erlaubte Id: Obergrenze für alle vergebenen OrbType-Ids.");
    EXPECT_EQ(ids[2], "Standard: 255 (maximal möglich). Nur verringern wenn du weniger Mond-Duplikate anlegen möchtest.");
}

// Holds the translations to the German layout of three paragraphs by looking for terms that need
// no translation: the field name and the game version in the second, the limit 255 in the third.
TEST(translations, max_id_help_follows_the_german_content_everywhere) {
    for (auto lang : LANGUAGE_CODES) {
        SCOPED_TRACE(lang);
        const auto parts = split_paragraphs(t(lang, "help", "max_id"));
        // A failed ASSERT leaves the whole test, so languages after the first one with a wrong
        // paragraph count are not checked in that run.
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_NE(parts[1].find("OrbTypeId"), std::string_view::npos);
        EXPECT_NE(parts[1].find("1.3.6.1"), std::string_view::npos);
        EXPECT_NE(parts[2].find("255"), std::string_view::npos);
    }
}

TEST(translations, chinese_japanese_and_russian_pinned_rows) {
    // Chinese and Japanese share 恒星 for tab_stars, but differ in tab_planets (行星, 惑星) and
    // tab_moons (卫星, 衛星), so those rows would reveal swapped tables. "Id" and the preview_after
    // text are the same in all three languages.
    expect_rows({
        {"zh", "", "tab_overview", "总览与生成模组"},      {"ja", "", "tab_overview", "概要 & Mod 生成"},
        {"ru", "", "tab_overview", "Обзор и создание мода"},
        {"zh", "", "tab_stars", "恒星"},                  {"ja", "", "tab_stars", "恒星"},
        {"ru", "", "tab_stars", "Звёзды"},
        {"zh", "", "tab_planets", "行星"},                {"ja", "", "tab_planets", "惑星"},
        {"ru", "", "tab_planets", "Планеты"},
        {"zh", "", "tab_moons", "卫星"},                  {"ja", "", "tab_moons", "衛星"},
        {"ru", "", "tab_moons", "Луны"},
        {"zh", "", "generate", "3. 生成模组"},            {"ja", "", "generate", "3. Mod を生成"},
        {"ru", "", "generate", "3. Создать мод"},
        {"zh", "", "err_title", "错误"},                  {"ja", "", "err_title", "エラー"},
        {"ru", "", "err_title", "Ошибка"},
        {"zh", "", "child_sort_id", "Id"},                {"ja", "", "child_sort_id", "Id"},
        {"ru", "", "child_sort_id", "Id"},
        {"zh", "", "preview_after", "→ (Orbit/Size-Factor)"}, {"ja", "", "preview_after", "→ (Orbit/Size-Factor)"},
        {"ru", "", "preview_after", "→ (Orbit/Size-Factor)"},
        {"zh", "", "spawn_factor_header", "Ø 生成系数"},  {"ja", "", "spawn_factor_header", "Ø スポーン係数"},
        {"ru", "", "spawn_factor_header", "Ø Spawn-Factor"},
        {"ru", "", "title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
    });
    // Unlike the Russian title in the last row above, the Chinese and Japanese titles carry no
    // version numbers, so a version change in the other titles does not touch them.
    for (auto lang : {"zh", "ja"}) {
        SCOPED_TRACE(lang);
        const std::string_view title = t(lang, "title");
        // This already rules out a version after the game name; the two searches below cover the
        // rest of the title.
        EXPECT_TRUE(title.ends_with(" - Distant Worlds"));
        EXPECT_EQ(title.find("V23"), std::string_view::npos);
        EXPECT_EQ(title.find("1.3.6.1"), std::string_view::npos);
    }
}

TEST(translations, labels_end_with_the_colon_of_their_script) {
    for (auto lang : LANGUAGE_CODES) {
        // Chinese and Japanese use the full-width colon, a different character of three bytes in
        // UTF-8, so ends_with(":") would fail on their labels.
        const std::string_view colon = (lang == "zh" || lang == "ja") ? "：" : ":";
        for (auto key : {"language", "source_folder", "output_file", "star_dist_criterion", "child_sort_by"}) {
            SCOPED_TRACE(std::string(lang) + " " + key);
            EXPECT_TRUE(t(lang, key).ends_with(colon));
        }
        // The trace inside the inner loop ends with each pass, so the language has to be named
        // again for the checks that follow.
        SCOPED_TRACE(lang);
        // "auto" is what the field itself accepts, so it stays untranslated.
        EXPECT_NE(t(lang, "labels", "moon_resource_factor").find("auto = 1/"), std::string_view::npos);
        // Two spaces and an ASCII bracket are required in each language; a full-width bracket in
        // the Chinese or Japanese text would fail.
        EXPECT_NE(t(lang, "factors").find("  ("), std::string_view::npos);
    }
}
