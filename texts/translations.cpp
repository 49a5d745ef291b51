/*
 * Looks up the window's texts in five languages, built into the program as constant tables of key
 * and text. Each language has three tables: general texts, labels of the settings and longer help;
 * TRANSLATIONS ties them to a language code. A lookup first picks the language, with German for a
 * code that is not listed, then searches the chosen table from its start for the key. Two
 * static_asserts hold the tables together, so a language whose keys or their order differ from
 * German stops the build. key_paths lists the keys of one language, those of labels and help with
 * a prefix.
 */
#include "texts/translations.h"

#include "engine/export_refusals.h"

#include <algorithm>
#include <cassert>

namespace texts {
namespace {

// The name is used twice: t compares its `table` argument with it, and key_paths puts it before
// each label key. As both read the same constant, a path such as "labels.max_id" names a table
// that t knows. Callers pass the name as text, so a caller that still used the old word after a
// change here would end at the last assert of t.
constexpr std::string_view LABELS = "labels";
// Has the same double use for the help table, with one difference in t: a key that is absent from
// help is an accepted case and leads to a common notice, while an absent label key counts as a
// programming error.
constexpr std::string_view HELP = "help";
// This key belongs to the general texts, not to the help table, although its text stands in for
// missing help. t follows the pointer found for it without a null check, so an entry with this key
// has to stay in the texts of each language. The static_asserts alone do not ensure that: if the
// entry were taken out of all five languages at once, the tables would still match each other.
constexpr std::string_view NO_HELP = "no_help";

// German comes first in TRANSLATIONS, which gives this table two roles: the other four are
// compared with it key by key, and it answers for a language code that is not listed. A new text
// therefore needs an entry at the same position in all five tables, or the build stops. Words in
// braces, such as {path} or {name}, are slots for values and keep their names in each language.
// The compile-time check reads keys alone, so a slot lost or renamed in one language would pass it
// and has to be compared by eye.
constexpr Entry DE_TEXTS[] = {
    {"title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
    {"language", "Sprache:"},
    {"paths", "1. Pfade"},
    {"source_folder", "Quell-Ordner:"},
    {"output_file", "Ausgabe-Datei:"},
    {"choose", "Wählen..."},
    {"tab_overview", "Übersicht & Mod erzeugen"},
    {"cfg_load", "Konfiguration laden..."},
    {"cfg_save_as", "Konfiguration speichern unter..."},
    {"factors", "2. Faktoren  (? anklicken für Erklärung)"},
    {"generate", "3. Mod erzeugen"},
    {"log", "Log"},
    {"help_title", "Erklärung"},
    {"dlg_folder_title", "Ordner mit OrbTypes*.xml wählen"},
    {"dlg_save_title", "Mod-Datei speichern als..."},
    {"cancelled", "Speichern abgebrochen."},
    {"saved", "Gespeichert unter: {path}"},
    {"done_title", "Fertig"},
    {"done_msg", "Mod-Datei erstellt:\n{path}"},
    {"err_title", "Fehler"},
    {"err_folder", "Bitte einen gültigen Quell-Ordner wählen."},
    {"err_numbers", "Bitte nur Zahlen in die Faktor-Felder eintragen (z.B. 1.0 oder 0.4)."},
    {"cfg_load_title", "Konfigurationsdatei laden"},
    {"cfg_save_title", "Konfiguration speichern unter..."},
    {"tab_stars", "Sterne"},
    {"tab_planets", "Planeten"},
    {"star_dist_criterion", "Stern-Verteilung nach:"},
    {"star_dist_min", "Min"},
    {"star_dist_max", "Max"},
    {"star_dist_apply", "Auto-Verteilung berechnen"},
    {"override_load", "Werte laden"},
    {"reset_defaults", "Standard wiederherstellen"},
    {"reset_defaults_confirm", "Alle manuellen Änderungen verwerfen und Originalwerte laden?"},
    {"preview_refresh", "Vorschau aktualisieren"},
    {"override_title", "3. Planeten-Orbit-Werte (optional, zum Experimentieren)"},
    {"child_title", "4. Eltern & erlaubte Kinder (Sterne/Planeten -> ihre Planeten/Monde)"},
    {"child_sort_by", "Sortieren nach:"},
    {"child_sort_id", "Id"},
    {"override_name", "Name"},
    {"spawn_factor_header", "Ø Spawn-Factor"},
    {"preview_after", "→ (Orbit/Size-Factor)"},
    {"preview_not_run", "(Vorschau aktualisieren klicken)"},
    {"chart_title", "grau: Quelle, farbig: Vorschau"},
    {"chart_orbit", "Umlaufbahn"},
    {"chart_diameter", "Durchmesser"},
    {"check_name_header", "✓ Name"},
    {"child_legend",
     "* = im Original so gewählt (Standard) | ohne * = nur bei anderen Typen vorhanden | Haken = wird aktiviert"},
    {"tab_moons", "Monde"},
    {"override_original", "Planetenvorlage stammt aus"},
    {"moon_base", ""},
    {"moon_tab_hint",
     "Monde werden automatisch aus den Planeten-Typen abgeleitet (siehe Reiter 'Planeten'), die irgendwo als "
     "Mond referenziert werden. Eine eigene Override-Tabelle gibt es hier nicht, da Mond-Werte = "
     "Original-Planet-Wert x Mond-Faktor sind. Passe die Planeten-Werte im Planeten-Reiter an, um die Monde "
     "indirekt zu beeinflussen."},
    {"no_help", "Keine Hilfe verfügbar."},
    {"tables_filled", "Orbit-Tabellen und Kind-Auswahl aus dem Quell-Ordner geladen, damit die gespeicherten Werte gelten."},
    {"err_cells", "Diese Felder enthalten keine Zahl mehr. Bitte eine Zahl eintragen (z.B. 0.5):"},
    {"cell_not_number", "Keine Zahl: \"Mod erzeugen\" und \"Vorschau aktualisieren\" halten hier an."},
    {"close_unsaved", "Die Einstellungen konnten nicht gespeichert werden:\n{error}\n\nTrotzdem schließen? Änderungen seit dem letzten Speichern gehen dann verloren."},
    {"shortcut_tip", "Tastenkürzel: {keys}"},
    // Readable tables, keys and empty lists.
    {"f5_overview", "F5 aktualisiert die Vorschau auf den Tabs Sterne, Planeten, Monde und Visual / Resources. Dieser Tab hat keine Vorschau: hier erzeugt Strg+G die Mod-Datei."},
    {"moons_empty_no_preview", "Noch keine Vorschau. 'Vorschau aktualisieren' (F5) baut die Mod im Speicher und listet hier ihre Mond-Duplikate."},
    {"moons_empty_max_id", "Die letzte Vorschau hat keine Mond-Duplikate angelegt: Max-Id {max_id} erreicht, es ist keine Id mehr frei. Die max. erlaubte Id im Übersicht-Tab erhöhen, dann die Vorschau aktualisieren (F5)."},
    {"moons_empty_no_targets", "Die letzte Vorschau hat keine Mond-Duplikate angelegt: Kein Planet nennt einen Planeten-Typ als Kind. Im Planeten-Tab einem Planeten einen Planeten-Typ als Kind erlauben, dann die Vorschau aktualisieren (F5)."},
    {"visual_empty", "Noch keine Typen. 'Werte laden' (Strg+L) listet die Planeten-Typen; F5 erstellt zuerst die Vorschau und listet dann auch ihre Mond-Duplikate."},
    {"visual_no_moons", "Die Liste hat noch keine Mond-Duplikate: Sie kommen aus der Vorschau. F5 aktualisiert die Vorschau und lädt die Liste neu."},
    {"cell_range_inverted", "Minimum größer als Maximum"},
    {"range_inverted_question", "In diesen Zeilen ist ein Minimum größer als sein Maximum:\n{rows}\n\nTrotzdem fortfahren? Der Build übernimmt die Werte so, wie sie eingetragen sind."},
    {"mod_export", "Als Spiel-Mod exportieren…"},
    {"mod_export_title", "Als Spiel-Mod exportieren"},
    {"mod_folder", "Mods-Ordner des Spiels:"},
    {"mod_name", "Mod-Name:"},
    {"mod_description", "Kurzbeschreibung:"},
    {"mod_version", "Version:"},
    {"mod_saved", "Spiel-Mod gespeichert unter: {path}"},
    {"mod_done_msg", "Spiel-Mod erstellt:\n{path}"},
    {"star_dist_done", "{count} Sterne haben neue Werte (markiert)."},
    {"star_dist_load_first", "Bitte zuerst 'Werte laden' klicken: die Stern-Werte sind noch nicht geladen."},
    {"key_ctrl", "Strg"},
    {"key_shift", "Umschalt"},
    {"undo_tip", "Rückgängig: {undo}, Wiederholen: {redo}"},
    {"project_frame", "Projekt-Verwaltung"},
    {"tab_visual", "Visual / Resources"},
    {"header_id", "Id"},
    {"header_energy", "Energy"},
    {"header_orb_min", "Orb-Min"},
    {"header_orb_max", "Orb-Max"},
    {"header_dmin", "DMin"},
    {"header_dmax", "DMax"},
    {"child_sort_factor", "Spawn-Factor"},
    {"criterion_diameter", "diameter"},
    {"criterion_energy", "energy"},
    {"moon_suffix_label", "Mond-Namens-Suffix (unterscheidet Mond von Planet):"},
    {"visual_type", "  Typ:"},
    {"visual_copy", "→ Auf Mond kopieren"},
    {"visual_only_changes", "(Nur Änderungen zum Original werden gespeichert)"},
    {"visual_param_frame", "Parameter"},
    {"visual_res_frame", "Ressourcen & Boni"},
    {"visual_preview_frame", "Farbvorschau"},
    {"visual_planet_mark", " [Planet]"},
    {"visual_moon_mark", " [Mond]"},
    {"visual_param_heading", "— Visuelle Parameter —"},
    {"visual_param_header", "Parameter"},
    {"visual_original_header", "Original"},
    {"visual_slider_header", "Schieber / Wert"},
    {"visual_res_heading", "— Ressourcen (PossibleResources) —"},
    {"visual_res_header", "Ressource"},
    {"visual_orig_header", "Orig"},
    {"visual_prevalence_manual", "Prevalence (manuell)"},
    {"visual_add", "+ Hinzufügen"},
    {"visual_bonus_heading", "— Boni (CommonBonuses) —"},
    {"visual_bonus_orig", "Orig Min/Max"},
    {"visual_bonus_new_min", "Neu Min"},
    {"visual_bonus_new_max", "Neu Max"},
    {"visual_effective", "Effektiv (x{factor})"},
    {"info_title", "Info"},
    {"visual_no_types", "Keine Planeten geladen. Erst 'Vorschau aktualisieren' im Übersicht-Tab klicken."},
    {"visual_already_moon_title", "Bereits ein Mond"},
    {"visual_already_moon",
     "'{name}' ist bereits ein Mond-Duplikat.\nEin Mond kann nicht erneut zu einem Mond kopiert werden."},
    {"visual_no_moon_title", "Kein Mond"},
    {"visual_no_moon", "Kein Mond für '{name}' in Vorschau.\nBitte erst 'Vorschau aktualisieren' klicken."},
    {"visual_copied_title", "Kopiert"},
    {"cfg_filter", "JSON-Konfiguration"},
    {"xml_filter", "XML"},
    {"cfg_loaded_title", "Erfolg"},
    {"cfg_loaded", "Konfiguration '{name}' geladen."},
    {"cfg_load_failed", "Konnte Konfiguration nicht laden: {error}"},
    {"out_of_memory", "Nicht genug Speicher: die Aktion wurde abgebrochen."},
    {"star_dist_done", "{count} Sterne haben neue Werte."},
    {"star_dist_load_first", "Bitte zuerst 'Werte laden' klicken: die Stern-Werte sind noch nicht geladen."},
    {"err_values", "Diese Werte kann das Spiel nicht lesen; es wurde nichts erzeugt:"},
    {"value_not_whole", "'{value}' ist keine ganze Zahl von {min} bis {max}"},
    {"value_not_decimal", "'{value}' ist keine Dezimalzahl (mit Punkt, wahlweise Exponent)"},
    {"value_not_choice", "'{value}' ist keiner der Werte {choices}"},
    {"value_not_boolean", "'{value}' ist weder true noch false"},
    {"value_not_xml_text", "'{value}' enthält Zeichen, die eine XML-Datei nicht tragen kann"},
    {"value_identity", "die eigene Id eines Typs lässt sich nicht überschreiben"},
    {"value_needs_channels", "ist eine Farbe: bitte die Kanäle R, G, B und A angeben"},
    {"value_takes_no_channels", "ist keine Farbe und hat keine Kanäle"},
    {"value_container", "enthält andere Elemente und nimmt keinen Wert"},
    {"factor_max_id", "'{value}' liegt über 255, der höchsten OrbTypeId, die das Spiel liest"},
    {"factor_target_orbit", "'{value}' ist nicht größer als 0; der äußerste Orbit braucht einen positiven Zielwert"},
    {"cell_not_channel", "Keine ganze Zahl von 0 bis 255: \"Mod erzeugen\" und \"Vorschau aktualisieren\" halten hier an."},
    // An export's refusals: the German texts are the engine's own.
    {"export_mod_name", engine::refusal::MOD_NAME},
    {"export_mod_file_name", engine::refusal::MOD_FILE_NAME},
    {"export_why_empty", engine::refusal::WHY_EMPTY},
    {"export_why_long", engine::refusal::WHY_LONG},
    {"export_why_dots", engine::refusal::WHY_DOTS},
    {"export_why_utf8", engine::refusal::WHY_UTF8},
    {"export_why_char", engine::refusal::WHY_CHAR},
    {"export_why_trailing", engine::refusal::WHY_TRAILING},
    {"export_why_reserved", engine::refusal::WHY_RESERVED},
    {"export_why_game_data", engine::refusal::WHY_GAME_DATA},
    {"export_why_not_xml", engine::refusal::WHY_NOT_XML},
    {"export_why_export_file", engine::refusal::WHY_EXPORT_FILE},
    {"export_mod_version", engine::refusal::MOD_VERSION},
    {"export_mod_description", engine::refusal::MOD_DESCRIPTION},
    {"export_mods_folder_missing", engine::refusal::MODS_FOLDER_MISSING},
    {"export_mods_folder_in_source", engine::refusal::MODS_FOLDER_IN_SOURCE},
    {"export_folder_foreign", engine::refusal::FOLDER_FOREIGN},
    {"export_folder_holds_source", engine::refusal::FOLDER_HOLDS_SOURCE},
    {"export_folder_holds_output", engine::refusal::FOLDER_HOLDS_OUTPUT},
    {"export_file_foreign", engine::refusal::FILE_FOREIGN},
    {"mod_kept", "Im Mod-Ordner behalten, da nicht vom Export geschrieben: {files}"},
    {"mod_cleanup_failed", "Der alte Inhalt von '{path}' konnte nicht ganz entfernt werden: {reason}"},
    {"export_why_own_name", engine::refusal::WHY_OWN_NAME},
    {"export_work_folder_foreign", engine::refusal::WORK_FOLDER_FOREIGN},
    {"export_folder_other_case", engine::refusal::FOLDER_OTHER_CASE},
    {"export_mods_folder_denied", engine::refusal::MODS_FOLDER_DENIED},
    {"export_lock_timeout", engine::refusal::LOCK_TIMEOUT},
    {"mod_lock_wait", "Ein anderer Export arbeitet im Mods-Ordner '{path}'; es wird höchstens {seconds} s darauf gewartet …"},
    {"mod_mount_left", "Nicht in den neuen Mod-Ordner übernommen, da dort ein anderes Dateisystem eingehängt ist; es bleibt im alten Ordner: {path}"},
    {"mod_link_left", "Link nicht in den neuen Mod-Ordner übernommen, da dieses System ihn nicht als Link verschieben kann; er bleibt im alten Ordner: {path}"},
};

// Short names for seven settings, reached as t(lang, "labels", key). The keys recur in the help
// table, so one key such as max_id gives both the label and its explanation. The two tables do not
// share an order: here moon_resource_factor comes before max_id, in the help table after it. The
// build accepts this, because the check compares labels with labels and help with help. What has
// to agree is the order within the same kind of table across the languages.
constexpr Entry DE_LABELS[] = {
    {"target_max_orbit", "Ziel-Max-Orbit (größter Planet/Asteroid landet hier)"},
    {"moon_orbit_factor", "Mond-Orbit-Faktor (kein Cap)"},
    {"moon_diameter_factor", "Mond-Durchmesser-Faktor"},
    {"planet_diameter_factor", "Planet-Durchmesser-Faktor"},
    {"star_diameter_factor", "Stern-Durchmesser-Faktor"},
    {"moon_resource_factor", "Mond-Ressourcen-Faktor (auto = 1/Durchmesser)"},
    {"max_id", "Max erlaubte Id (Sicherheits-Limit)"},
};

// Long explanations under nine keys: the seven label keys plus star_dist_criterion and
// star_dist_apply, which also stand in the general texts. The same key thus gives a short caption
// through the two-argument t and the explanation through t(lang, "help", key). Each text is split
// over several literals that the compiler joins without adding anything between them, so the blank
// at the end of a piece is part of the sentence: without it "(z.B. " and "dein" would run together
// as "(z.B.dein". An empty line in the shown text comes from an explicit \n\n, not from the layout
// of the source.
constexpr Entry DE_HELP[] = {
    {"target_max_orbit",
     "Ziel-Max-Orbit: Der gewünschte Abstand des am WEITESTEN entfernten Planeten/Asteroiden zur Sonne (z.B. "
     "dein 'Pluto'). Das Programm findet selbst den aktuell größten Orbit-Wert in den Quelldaten und berechnet "
     "automatisch den Faktor, mit dem ALLE Planeten/Asteroiden-Orbits skaliert werden, damit der größte Wert "
     "genau bei deiner Zahl landet (z.B. 1.0 oder 1.1). Alle anderen Planeten werden proportional mitskaliert - "
     "die Reihenfolge (innen/außen, heiß/kalt) bleibt erhalten."},
    {"moon_orbit_factor",
     "Mond-Orbit-Faktor: Multiplikator für den Abstand der MONDE zu ihrem Planeten.\n\n"
     "Wichtiger Hinweis vom Entwickler des Spiels:\n"
     "„Moon diameters and orbital distances are not fully exposed in the game; moons are simply placed at "
     "random around their planet within a reasonable orbital distance.“ – Dieser Wert hat derzeit keinen "
     "messbaren Effekt auf die tatsächliche Mond-Platzierung im Spiel. Das Feld bleibt für zukünftige "
     "Verbesserungen erhalten."},
    {"moon_diameter_factor",
     "Mond-Durchmesser-Faktor: Multiplikator für die Größe der Mond-Duplikate gegenüber ihrem "
     "Original-Planeten. ✓ Funktioniert!\n\n0.4 = Mond ist 40% so groß wie der Planet. Kleinerer Wert = "
     "kleinerer Mond."},
    {"planet_diameter_factor",
     "Planet-Durchmesser-Faktor: Multiplikator für die Größe ALLER Planeten. 1.0 = unverändert. ✓ "
     "Funktioniert!\n\nACHTUNG: Kleinere Planeten als im Original können die Bevölkerungs- und "
     "Wirtschaftswerte im Spiel negativ beeinflussen."},
    {"star_diameter_factor",
     "Stern-Durchmesser-Faktor: Multiplikator für die Größe ALLER Sterne. 1.0 = unverändert (original "
     "Spielgröße). Da der maximale Planeten-Orbit jetzt bei ~1.0-1.1 gecappt ist, kann ein realistisch großer "
     "Stern leicht größer als die Umlaufbahn wirken. Mit diesem Faktor kannst du den Stern kleiner skalieren, "
     "ohne Planeten-Cap oder Planetengrößen anzufassen."},
    {"star_dist_criterion",
     "Stern-Verteilung nach: Sortiert die Stern-Typen für die Auto-Verteilung.\n\n"
     "Hinweis vom Entwickler des Spiels: „The minimum and maximum orbital distance ratios "
     "(OrbitalDistanceFromSunRatioMinimum, OrbitalDistanceFromSunRatioMaximum) have no relevance for stars, "
     "only for planets.“ – Der Stern-Abstand zu anderen Sternen lässt sich nicht über diese Datei steuern. Das "
     "Feld bleibt für zukünftige Verbesserungen reserviert.\n\n"
     "'diameter' = nach Sterngröße sortiert. 'energy' = nach Energieausstoß."},
    {"max_id",
     "Max erlaubte Id: Obergrenze für alle vergebenen OrbType-Ids.\n\n"
     "Hinweis vom Entwickler des Spiels: „OrbTypeId values have no upper limit beyond the data type itself (a "
     "byte), so 255 is the maximum.“ – Ein früherer Absturz bei nicht fortlaufenden Ids wurde mit Spiel-Build "
     "1.3.6.1 behoben; unterhalb von 255 gibt es kein hartes Limit.\n\n"
     "Standard: 255 (maximal möglich). Nur verringern wenn du weniger Mond-Duplikate anlegen möchtest."},
    {"moon_resource_factor",
     "Mond-Ressourcen-Faktor: Multiplikator für die Ressourcen der Mond-Duplikate. Jede Ressource eines "
     "Monds bekommt Prevalence = Prevalence beim Original-Planeten × Faktor; die Bonus-Bereiche (Min/Max) "
     "werden genauso skaliert. Werte, die du im Reiter 'Visual / Resources' für einen Mond von Hand "
     "einträgst, gelten so, wie sie dastehen.\n\n"
     "'auto' (oder leer) = 1 / Mond-Durchmesser-Faktor: bei 0.4 also 2.5 – kleinere Monde bekommen "
     "entsprechend reichere Vorkommen. Eine Zahl gilt genau so (1.0 = Ressourcen wie beim Planeten)."},
    {"star_dist_apply",
     "Auto-Verteilung berechnen: Sortiert alle Stern-Typen nach dem gewählten Kriterium ('diameter' = "
     "DiameterMinimum, 'energy' = EnergyOutputMinimum; gleiche Werte behalten ihre Reihenfolge) und teilt "
     "den Bereich Min–Max in gleich große Abschnitte, einen je Stern: der erste Stern bekommt den "
     "untersten Abschnitt, der letzte den obersten. Die Grenzen (auf 4 Stellen gerundet) landen in den "
     "Spalten Orb-Min und Orb-Max der Stern-Tabelle und in der Konfiguration; DMin und DMax bleiben, wie "
     "sie sind.\n\n"
     "Vorher 'Werte laden' klicken: ohne geladene Stern-Werte gibt es nichts zu verteilen."},
};

// Some entries are not whole sentences, and their shape has to be kept when they are reworded. The
// export_why_ texts are clauses without a full stop that fit the {why} slot of export_mod_name:
// with "it is empty" the message ends in "cannot be a folder name: it is empty.", the stop coming
// from the outer text. value_needs_channels, value_takes_no_channels and value_container start
// with a verb and leave the subject to what is put before them. German takes its export refusals
// from the engine's constants; here they are written out, so a refusal reworded in the engine
// needs the same change by hand.
constexpr Entry EN_TEXTS[] = {
    {"title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
    {"language", "Language:"},
    {"paths", "1. Paths"},
    {"source_folder", "Source folder:"},
    {"output_file", "Output file:"},
    {"choose", "Choose..."},
    {"tab_overview", "Overview & generate mod"},
    {"cfg_load", "Load configuration..."},
    {"cfg_save_as", "Save configuration as..."},
    {"factors", "2. Factors  (click ? for explanation)"},
    {"generate", "3. Generate mod"},
    {"log", "Log"},
    {"help_title", "Explanation"},
    {"dlg_folder_title", "Choose folder with OrbTypes*.xml"},
    {"dlg_save_title", "Save mod file as..."},
    {"cancelled", "Save cancelled."},
    {"saved", "Saved to: {path}"},
    {"done_title", "Done"},
    {"done_msg", "Mod file created:\n{path}"},
    {"err_title", "Error"},
    {"err_folder", "Please choose a valid source folder."},
    {"err_numbers", "Please only enter numbers in the factor fields (e.g. 1.0 or 0.4)."},
    {"cfg_load_title", "Load configuration file"},
    {"cfg_save_title", "Save configuration as..."},
    {"tab_stars", "Stars"},
    {"tab_planets", "Planets"},
    {"star_dist_criterion", "Star distribution by:"},
    {"star_dist_min", "Min"},
    {"star_dist_max", "Max"},
    {"star_dist_apply", "Compute auto distribution"},
    {"override_load", "Load values"},
    {"reset_defaults", "Restore defaults"},
    {"reset_defaults_confirm", "Discard all manual changes and load original values?"},
    {"preview_refresh", "Refresh preview"},
    {"override_title", "3. Planet orbit values (optional, for experimenting)"},
    {"child_title", "4. Parents & allowed children (Stars/Planets -> their planets/moons)"},
    {"child_sort_by", "Sort by:"},
    {"child_sort_id", "Id"},
    {"override_name", "Name"},
    {"spawn_factor_header", "Ø Spawn-Factor"},
    {"preview_after", "→ (after Orbit/Size-Factor)"},
    {"preview_not_run", "(click Refresh preview)"},
    {"chart_title", "grey: source, colour: preview"},
    {"chart_orbit", "Orbit"},
    {"chart_diameter", "Diameter"},
    {"check_name_header", "✓ Name"},
    {"child_legend", "* = selected in original (default) | without * = only in other types | checked = will be activated"},
    {"tab_moons", "Moons"},
    {"override_original", "Original"},
    {"moon_base", "Base planet"},
    {"moon_tab_hint",
     "Moons are automatically derived from planet types (see 'Planets' tab) that are referenced as a moon "
     "somewhere. There's no separate override table here since moon values = original planet value x moon "
     "factor. Edit planet values in the Planets tab to indirectly affect moons."},
    {"no_help", "No help available."},
    {"tables_filled", "Orbit tables and child selection loaded from the source folder so that the stored values apply."},
    {"err_cells", "These fields no longer hold a number. Please enter a number (e.g. 0.5):"},
    {"cell_not_number", "Not a number: \"Generate mod\" and \"Refresh preview\" stop here."},
    {"close_unsaved", "The settings could not be saved:\n{error}\n\nClose anyway? Changes since the last save will be lost."},
    {"shortcut_tip", "Shortcut: {keys}"},
    // Readable tables, keys and empty lists.
    {"f5_overview", "F5 refreshes the preview on the Stars, Planets, Moons and Visuals / Resources tabs. This tab has no preview: here Ctrl+G generates the mod file."},
    {"moons_empty_no_preview", "No preview yet. 'Refresh preview' (F5) builds the mod in memory and lists its moon duplicates here."},
    {"moons_empty_max_id", "The last preview made no moon duplicates: max id {max_id} reached, no id is left. Raise the max allowed id on the overview tab, then refresh the preview (F5)."},
    {"moons_empty_no_targets", "The last preview made no moon duplicates: no planet lists a planet type as a child. Allow a planet type as a child of a planet on the planets tab, then refresh the preview (F5)."},
    {"visual_empty", "No types yet. 'Load values' (Ctrl+L) lists the planet types; F5 first builds the preview and then lists its moon duplicates too."},
    {"visual_no_moons", "The list has no moon duplicates yet: they come from the preview. F5 refreshes the preview and loads the list again."},
    {"cell_range_inverted", "Minimum above maximum"},
    {"range_inverted_question", "In these rows a minimum is above its maximum:\n{rows}\n\nGo on anyway? The build takes the values as they are entered."},
    {"mod_export", "Export as game mod…"},
    {"mod_export_title", "Export as game mod"},
    {"mod_folder", "Game's mods folder:"},
    {"mod_name", "Mod name:"},
    {"mod_description", "Short description:"},
    {"mod_version", "Version:"},
    {"mod_saved", "Game mod saved to: {path}"},
    {"mod_done_msg", "Game mod created:\n{path}"},
    {"star_dist_done", "{count} stars got new values (marked)."},
    {"star_dist_load_first", "Please click 'Load values' first: the star values are not loaded yet."},
    {"key_ctrl", "Ctrl"},
    {"key_shift", "Shift"},
    {"undo_tip", "Undo: {undo}, Redo: {redo}"},
    {"project_frame", "Project management"},
    {"tab_visual", "Visuals / Resources"},
    {"header_id", "Id"},
    {"header_energy", "Energy"},
    {"header_orb_min", "Orbit min"},
    {"header_orb_max", "Orbit max"},
    {"header_dmin", "Diam. min"},
    {"header_dmax", "Diam. max"},
    {"child_sort_factor", "Spawn factor"},
    {"criterion_diameter", "diameter"},
    {"criterion_energy", "energy"},
    {"moon_suffix_label", "Moon name suffix (tells a moon from its planet):"},
    {"visual_type", "  Type:"},
    {"visual_copy", "→ Copy to moon"},
    {"visual_only_changes", "(Only changes from the original are saved)"},
    {"visual_param_frame", "Parameters"},
    {"visual_res_frame", "Resources & bonuses"},
    {"visual_preview_frame", "Colour preview"},
    {"visual_planet_mark", " [Planet]"},
    {"visual_moon_mark", " [Moon]"},
    {"visual_param_heading", "— Visual parameters —"},
    {"visual_param_header", "Parameter"},
    {"visual_original_header", "Original"},
    {"visual_slider_header", "Slider / value"},
    {"visual_res_heading", "— Resources (PossibleResources) —"},
    {"visual_res_header", "Resource"},
    {"visual_orig_header", "Orig"},
    {"visual_prevalence_manual", "Prevalence (manual)"},
    {"visual_add", "+ Add"},
    {"visual_bonus_heading", "— Bonuses (CommonBonuses) —"},
    {"visual_bonus_orig", "Orig min/max"},
    {"visual_bonus_new_min", "New min"},
    {"visual_bonus_new_max", "New max"},
    {"visual_effective", "Effective (x{factor})"},
    {"info_title", "Information"},
    {"visual_no_types", "No planets loaded. First click 'Refresh preview' on the overview tab."},
    {"visual_already_moon_title", "Already a moon"},
    {"visual_already_moon", "'{name}' is already a moon duplicate.\nA moon cannot be copied to a moon again."},
    {"visual_no_moon_title", "No moon"},
    {"visual_no_moon", "No moon for '{name}' in the preview.\nPlease click 'Refresh preview' first."},
    {"visual_copied_title", "Copied"},
    {"cfg_filter", "JSON configuration"},
    {"xml_filter", "XML files"},
    {"cfg_loaded_title", "Success"},
    {"cfg_loaded", "Configuration '{name}' loaded."},
    {"cfg_load_failed", "Could not load configuration: {error}"},
    {"out_of_memory", "Not enough memory: the action was cancelled."},
    {"star_dist_done", "{count} stars have new values."},
    {"star_dist_load_first", "Please click 'Load values' first: the star values are not loaded yet."},
    {"err_values", "The game cannot read these values; nothing was built:"},
    {"value_not_whole", "'{value}' is not a whole number from {min} to {max}"},
    {"value_not_decimal", "'{value}' is not a decimal number (with a point, optionally an exponent)"},
    {"value_not_choice", "'{value}' is not one of {choices}"},
    {"value_not_boolean", "'{value}' is neither true nor false"},
    {"value_not_xml_text", "'{value}' holds characters an XML file cannot carry"},
    {"value_identity", "a type's own id cannot be overridden"},
    {"value_needs_channels", "is a colour: give its channels R, G, B and A"},
    {"value_takes_no_channels", "is no colour and takes no channels"},
    {"value_container", "holds other elements and takes no value"},
    {"factor_max_id", "'{value}' is above 255, the highest OrbTypeId the game reads"},
    {"factor_target_orbit", "'{value}' is not above 0; the farthest orbit needs a positive target"},
    {"cell_not_channel", "Not a whole number from 0 to 255: \"Generate mod\" and \"Refresh preview\" stop here."},
    {"export_mod_name", "Mod name '{name}' cannot be a folder name: {why}."},
    {"export_mod_file_name", "Mod file name '{name}' is not possible: {why}."},
    {"export_why_empty", "it is empty"},
    {"export_why_long", "it is longer than 200 bytes"},
    {"export_why_dots", "that is no name"},
    {"export_why_utf8", "it is not valid UTF-8"},
    {"export_why_char", "the character '{char}' is not allowed"},
    {"export_why_trailing", "it ends with a dot or a space"},
    {"export_why_reserved", "Windows reserves this name"},
    {"export_why_game_data", "the game would read a file of this name as its data"},
    {"export_why_not_xml", "it does not end in .xml"},
    {"export_why_export_file", "the export writes a file of this name itself"},
    {"export_mod_version", "Mod version '{version}' is not of the form X.Y.Z (e.g. 1.0.0, each number at most 2147483647)."},
    {"export_mod_description", "The short description is not possible: it must be one line of valid UTF-8 without control characters."},
    {"export_mods_folder_missing", "Mods folder '{path}' is not a folder."},
    {"export_mods_folder_in_source", "The mods folder '{path}' is the source folder or lies inside it; every later build would read the mod as a source."},
    {"export_folder_foreign", "Folder '{path}' already exists and was not made by an export of this program; it stays as it is."},
    {"export_folder_holds_source", "Folder '{path}' holds the source folder '{source}'; the export would replace it."},
    {"export_folder_holds_output", "Folder '{path}' holds the output file '{out}'; the export would replace it."},
    {"export_file_foreign", "The file '{path}' in the mod folder was not written by an export and would be replaced; please rename it or choose another output file."},
    {"mod_kept", "Kept in the mod folder, as the export did not write them: {files}"},
    {"mod_cleanup_failed", "The old content of '{path}' could not be removed completely: {reason}"},
    {"export_why_own_name", "the program needs this name in the mods folder itself"},
    {"export_work_folder_foreign", "'{path}' is not a folder as an export makes it (a link or something else); the export does not go into it and leaves it as it is. Please remove or rename it."},
    {"export_folder_other_case", "Mod name '{name}' would reach the folder '{path}' on this file system, whose name differs only in letter case; please choose exactly that name or another one."},
    {"export_mods_folder_denied", "The mods folder '{path}' may not be written to: {reason}."},
    {"export_lock_timeout", "Another export has held the mods folder '{path}' for {seconds} s; please try again later."},
    {"mod_lock_wait", "Another export is working in the mods folder '{path}'; waiting for it for at most {seconds} s …"},
    {"mod_mount_left", "Not moved into the new mod folder, as another file system is mounted there; it stays in the old folder: {path}"},
    {"mod_link_left", "Link not moved into the new mod folder, as this system cannot move it as a link; it stays in the old folder: {path}"},
};

// The note in brackets belongs to the label and gives a rule in short form: for
// moon_resource_factor, auto = 1/diameter means 2.5 at a moon diameter factor of 0.4, since 1 /
// 0.4 = 2.5. Length matters too. The window test goes through each code in LANGUAGE_CODES and
// expects that no tab scrolls sideways and that the window asks for a width of at most 760. A
// longer label can thus fail that test in one language while the others still pass.
constexpr Entry EN_LABELS[] = {
    {"target_max_orbit", "Target max orbit (farthest planet/asteroid lands here)"},
    {"moon_orbit_factor", "Moon orbit factor (no cap)"},
    {"moon_diameter_factor", "Moon diameter factor"},
    {"planet_diameter_factor", "Planet diameter factor"},
    {"star_diameter_factor", "Star diameter factor"},
    {"moon_resource_factor", "Moon Resource Factor (auto = 1/diameter)"},
    {"max_id", "Max allowed Id (safety limit)"},
};

// Help is matched across the languages by key, not by content. The German texts for
// moon_orbit_factor and star_dist_criterion quote a note from the game's developer that the
// English ones do not carry, while the quotation under max_id stands in all five languages. When
// the meaning of a setting changes, the explanation has to be carried into each language
// separately, because the static_asserts do not look at what a text says. Straight double quotes
// inside a text are escaped as \", since a bare one would end the literal.
constexpr Entry EN_HELP[] = {
    {"target_max_orbit",
     "Target max orbit: the desired distance of the FARTHEST planet/asteroid from the sun (your 'Pluto'). The "
     "tool finds the current largest orbit value in the source data and automatically computes the factor "
     "needed so the largest value lands exactly on your number. All other planets scale proportionally - "
     "inner/outer, hot/cold ordering is preserved."},
    {"moon_orbit_factor",
     "Moon orbit factor: multiplier for the distance of MOONS from their planet (not the sun!). Applied to the "
     "ORIGINAL orbit range of the base planet, independent of the star-orbit cap. No limit - moon-around-planet "
     "is its own value system (no 1.0 game limit here)."},
    {"moon_diameter_factor",
     "Moon diameter factor: multiplier for the size of moon duplicates relative to their original planet. 0.4 "
     "= moon is 40% the planet's size."},
    {"planet_diameter_factor",
     "Planet diameter factor: multiplier for the size of ALL planets (not moons). 1.0 = unchanged. WARNING: "
     "smaller-than-original planets can hurt population/economy output in-game."},
    {"star_diameter_factor",
     "Star diameter factor: multiplier for the size of ALL stars. 1.0 = unchanged. Since the max planet orbit "
     "is now capped at ~1.0-1.1, a realistically large star can look bigger than its planets' orbits. Use this "
     "to scale the star down without touching the orbit cap or planet sizes."},
    {"star_dist_criterion",
     "Star distribution by: determines the order in which the 8 star types are spread across the Min-Max range "
     "when you click 'Compute auto distribution'. 'diameter' = sorted by star size (small stars like "
     "Neutron/Black Hole get tighter values, large ones like Blue/Super Giant get wider). 'energy' = sorted by "
     "energy output. Result appears directly in the table below (star Min/Max columns get filled "
     "automatically)."},
    {"max_id",
     "Max allowed Id: upper bound for every OrbType id the tool assigns.\n\n"
     "Note from the game's developer: \"OrbTypeId values have no upper limit beyond the data type itself (a "
     "byte), so 255 is the maximum.\" – An earlier crash with non-sequential ids was fixed in game build "
     "1.3.6.1; there is no hard limit below 255.\n\n"
     "Default: 255 (the largest possible). Only lower it if you want to create fewer moon duplicates."},
    {"moon_resource_factor",
     "Moon resource factor: multiplier for the resources of the moon duplicates. Every resource of a moon "
     "gets Prevalence = the original planet's Prevalence × factor; the bonus ranges (min/max) are scaled "
     "the same way. Values you type by hand for a moon on the 'Visuals / Resources' tab are used as they "
     "stand.\n\n"
     "'auto' (or empty) = 1 / moon diameter factor: with 0.4 that is 2.5, so smaller moons get richer "
     "deposits. A number is used as it stands (1.0 = the same resources as the planet)."},
    {"star_dist_apply",
     "Compute auto distribution: sorts all star types by the chosen criterion ('diameter' = "
     "DiameterMinimum, 'energy' = EnergyOutputMinimum; equal values keep their order) and splits the "
     "Min–Max range into equal parts, one per star: the first star gets the lowest part, the last one the "
     "highest. The bounds (rounded to 4 places) go into the Orbit min and Orbit max columns of the star "
     "table and into the configuration; the diameter columns stay as they are.\n\n"
     "Click 'Load values' first: without loaded star values there is nothing to distribute."},
};

// Sentences that send the user to a button repeat its caption in quotation marks: the caption of
// preview_refresh appears again in preview_not_run, cell_not_number, visual_no_moon and other
// entries. The copies are plain text without a link to the caption, so a new caption has to be
// changed in each of them, here and in the other languages. A caption's number, such as the "3. "
// of generate, is left out of the quotation. The two criterion texts keep the words diameter and
// energy in brackets behind the translation, which is the form in which the help text refers to
// them.
constexpr Entry ZH_TEXTS[] = {
    {"title", "Lunavex 天体模组工具 - Distant Worlds"},
    {"language", "语言："},
    {"paths", "1. 路径"},
    {"source_folder", "源文件夹："},
    {"output_file", "输出文件："},
    {"choose", "选择..."},
    {"tab_overview", "总览与生成模组"},
    {"cfg_load", "加载配置..."},
    {"cfg_save_as", "配置另存为..."},
    {"factors", "2. 系数  (点击 ? 查看说明)"},
    {"generate", "3. 生成模组"},
    {"log", "日志"},
    {"help_title", "说明"},
    {"dlg_folder_title", "选择包含 OrbTypes*.xml 的文件夹"},
    {"dlg_save_title", "模组文件另存为..."},
    {"cancelled", "已取消保存。"},
    {"saved", "已保存至：{path}"},
    {"done_title", "完成"},
    {"done_msg", "模组文件已创建：\n{path}"},
    {"err_title", "错误"},
    {"err_folder", "请选择有效的源文件夹。"},
    {"err_numbers", "系数字段中只能输入数字（例如 1.0 或 0.4）。"},
    {"cfg_load_title", "加载配置文件"},
    {"cfg_save_title", "配置另存为..."},
    {"tab_stars", "恒星"},
    {"tab_planets", "行星"},
    {"star_dist_criterion", "恒星分布依据："},
    {"star_dist_min", "最小"},
    {"star_dist_max", "最大"},
    {"star_dist_apply", "计算自动分布"},
    {"override_load", "加载数值"},
    {"reset_defaults", "恢复默认值"},
    {"reset_defaults_confirm", "放弃所有手动更改并加载原始值？"},
    {"preview_refresh", "刷新预览"},
    {"override_title", "3. 行星轨道数值（可选，用于试验）"},
    {"child_title", "4. 父级与允许的子级（恒星/行星 -> 其行星/卫星）"},
    {"child_sort_by", "排序方式："},
    {"child_sort_id", "Id"},
    {"override_name", "名称"},
    {"spawn_factor_header", "Ø 生成系数"},
    {"preview_after", "→ (Orbit/Size-Factor)"},
    {"preview_not_run", "（点击“刷新预览”）"},
    {"chart_title", "灰色：源文件，彩色：预览"},
    {"chart_orbit", "轨道"},
    {"chart_diameter", "直径"},
    {"check_name_header", "✓ 名称"},
    {"child_legend", "* = 原版中已选（默认） | 无 * = 仅在其他类型中存在 | 勾选 = 将被启用"},
    {"tab_moons", "卫星"},
    {"override_original", "原版"},
    {"moon_base", "基础行星"},
    {"moon_tab_hint",
     "卫星由在某处被引用为卫星的行星类型自动派生（见“行星”标签页）。这里没有单独的覆盖表，因为卫星数值 = "
     "原始行星数值 x 卫星系数。在“行星”标签页中编辑行星数值即可间接影响卫星。"},
    {"no_help", "没有可用的说明。"},
    {"tables_filled", "已从源文件夹加载轨道表和子类型选择，以使已保存的值生效。"},
    {"err_cells", "以下字段已不再是数字。请输入数字（例如 0.5）："},
    {"cell_not_number", "不是数字：“生成模组”和“刷新预览”将在此停止。"},
    {"close_unsaved", "无法保存设置：\n{error}\n\n仍要关闭吗？自上次保存以来的更改将会丢失。"},
    {"shortcut_tip", "快捷键：{keys}"},
    // Readable tables, keys and empty lists.
    {"f5_overview", "F5 会在“恒星”“行星”“卫星”和“外观 / 资源”标签页刷新预览。此标签页没有预览：在这里按 Ctrl+G 生成模组文件。"},
    {"moons_empty_no_preview", "尚无预览。“刷新预览”（F5）会在内存中构建模组，并在此列出其卫星副本。"},
    {"moons_empty_max_id", "上次预览没有生成卫星副本：已达到最大 Id {max_id}，没有可用的 Id。请在总览标签页提高最大允许 Id，然后刷新预览（F5）。"},
    {"moons_empty_no_targets", "上次预览没有生成卫星副本：没有行星将行星类型列为子类型。请在行星标签页为某个行星允许一个行星类型作为子类型，然后刷新预览（F5）。"},
    {"visual_empty", "尚无类型。“加载数值”（Ctrl+L）列出行星类型；F5 先生成预览，再一并列出其卫星副本。"},
    {"visual_no_moons", "列表中还没有卫星副本：它们来自预览。F5 会刷新预览并重新加载列表。"},
    {"cell_range_inverted", "最小值大于最大值"},
    {"range_inverted_question", "以下行中最小值大于其最大值：\n{rows}\n\n仍然继续吗？构建将按输入的数值使用它们。"},
    {"mod_export", "导出为游戏模组…"},
    {"mod_export_title", "导出为游戏模组"},
    {"mod_folder", "游戏的 mods 文件夹："},
    {"mod_name", "模组名称："},
    {"mod_description", "简短描述："},
    {"mod_version", "版本："},
    {"mod_saved", "游戏模组已保存到：{path}"},
    {"mod_done_msg", "游戏模组已创建：\n{path}"},
    {"star_dist_done", "{count} 个恒星获得了新值（已标记）。"},
    {"star_dist_load_first", "请先点击“加载数值”：恒星数值尚未加载。"},
    {"key_ctrl", "Ctrl"},
    {"key_shift", "Shift"},
    {"undo_tip", "撤销：{undo}，重做：{redo}"},
    {"project_frame", "项目管理"},
    {"tab_visual", "外观 / 资源"},
    {"header_id", "Id"},
    {"header_energy", "能量"},
    {"header_orb_min", "轨道最小"},
    {"header_orb_max", "轨道最大"},
    {"header_dmin", "直径最小"},
    {"header_dmax", "直径最大"},
    {"child_sort_factor", "生成系数"},
    {"criterion_diameter", "直径 (diameter)"},
    {"criterion_energy", "能量 (energy)"},
    {"moon_suffix_label", "卫星名称后缀（区分卫星与行星）："},
    {"visual_type", "  类型："},
    {"visual_copy", "→ 复制到卫星"},
    {"visual_only_changes", "（只保存与原始值不同的更改）"},
    {"visual_param_frame", "参数"},
    {"visual_res_frame", "资源与加成"},
    {"visual_preview_frame", "颜色预览"},
    {"visual_planet_mark", " [行星]"},
    {"visual_moon_mark", " [卫星]"},
    {"visual_param_heading", "— 外观参数 —"},
    {"visual_param_header", "参数"},
    {"visual_original_header", "原始值"},
    {"visual_slider_header", "滑块 / 数值"},
    {"visual_res_heading", "— 资源 (PossibleResources) —"},
    {"visual_res_header", "资源"},
    {"visual_orig_header", "原始"},
    {"visual_prevalence_manual", "Prevalence（手动）"},
    {"visual_add", "+ 添加"},
    {"visual_bonus_heading", "— 加成 (CommonBonuses) —"},
    {"visual_bonus_orig", "原始 最小/最大"},
    {"visual_bonus_new_min", "新最小值"},
    {"visual_bonus_new_max", "新最大值"},
    {"visual_effective", "实际 (x{factor})"},
    {"info_title", "提示"},
    {"visual_no_types", "未加载行星。请先在总览页点击“刷新预览”。"},
    {"visual_already_moon_title", "已经是卫星"},
    {"visual_already_moon", "“{name}”已经是卫星副本。\n卫星不能再次复制到卫星。"},
    {"visual_no_moon_title", "没有卫星"},
    {"visual_no_moon", "预览中没有“{name}”的卫星。\n请先点击“刷新预览”。"},
    {"visual_copied_title", "已复制"},
    {"cfg_filter", "JSON 配置"},
    {"xml_filter", "XML 文件"},
    {"cfg_loaded_title", "成功"},
    {"cfg_loaded", "已加载配置“{name}”。"},
    {"cfg_load_failed", "无法加载配置：{error}"},
    {"out_of_memory", "内存不足：操作已取消。"},
    {"star_dist_done", "{count} 颗恒星有了新数值。"},
    {"star_dist_load_first", "请先点击“加载数值”：恒星数值尚未加载。"},
    {"err_values", "游戏无法读取以下数值；未生成任何内容："},
    {"value_not_whole", "“{value}”不是 {min} 到 {max} 之间的整数"},
    {"value_not_decimal", "“{value}”不是小数（使用小数点，可带指数）"},
    {"value_not_choice", "“{value}”不是以下取值之一：{choices}"},
    {"value_not_boolean", "“{value}”既不是 true 也不是 false"},
    {"value_not_xml_text", "“{value}”含有 XML 文件无法容纳的字符"},
    {"value_identity", "类型自身的 Id 不能被覆盖"},
    {"value_needs_channels", "是颜色：请给出通道 R、G、B 和 A"},
    {"value_takes_no_channels", "不是颜色，没有通道"},
    {"value_container", "包含其他元素，不能取值"},
    {"factor_max_id", "“{value}”大于 255，即游戏能读取的最大 OrbTypeId"},
    {"factor_target_orbit", "“{value}”不大于 0；最远轨道需要一个正的目标值"},
    {"cell_not_channel", "不是 0 到 255 之间的整数：“生成模组”和“刷新预览”将在此停止。"},
    {"export_mod_name", "模组名称“{name}”不能用作文件夹名：{why}。"},
    {"export_mod_file_name", "模组文件名“{name}”不可用：{why}。"},
    {"export_why_empty", "名称为空"},
    {"export_why_long", "名称超过 200 字节"},
    {"export_why_dots", "这不是名称"},
    {"export_why_utf8", "名称不是有效的 UTF-8"},
    {"export_why_char", "不允许使用字符“{char}”"},
    {"export_why_trailing", "名称以点或空格结尾"},
    {"export_why_reserved", "Windows 保留了此名称"},
    {"export_why_game_data", "游戏会把此名称的文件当作自己的数据读取"},
    {"export_why_not_xml", "名称不以 .xml 结尾"},
    {"export_why_export_file", "导出本身会写入同名文件"},
    {"export_mod_version", "模组版本“{version}”不符合 X.Y.Z 格式（例如 1.0.0，每个数字最大 2147483647）。"},
    {"export_mod_description", "简短描述不可用：必须是一行有效的 UTF-8 文本，且不含控制字符。"},
    {"export_mods_folder_missing", "mods 文件夹“{path}”不是文件夹。"},
    {"export_mods_folder_in_source", "mods 文件夹“{path}”就是源文件夹或位于其中；之后的每次生成都会把该模组当作源读取。"},
    {"export_folder_foreign", "文件夹“{path}”已存在，且不是由本程序的导出创建的；它保持不变。"},
    {"export_folder_holds_source", "文件夹“{path}”包含源文件夹“{source}”；导出会替换它。"},
    {"export_folder_holds_output", "文件夹“{path}”包含输出文件“{out}”；导出会替换它。"},
    {"export_file_foreign", "模组文件夹中的文件“{path}”不是由导出写入的，会被替换；请重命名它或选择其他输出文件。"},
    {"mod_kept", "已保留在模组文件夹中（并非由导出写入）：{files}"},
    {"mod_cleanup_failed", "无法完全删除“{path}”的旧内容：{reason}"},
    {"export_why_own_name", "程序自身需要在 mods 文件夹中使用此名称"},
    {"export_work_folder_foreign", "“{path}”不是导出所创建的那种文件夹（而是链接或其他内容）；导出不会进入它，并保持其原样。请删除或重命名它。"},
    {"export_folder_other_case", "在此文件系统上，模组名称“{name}”会指向文件夹“{path}”，二者仅大小写不同；请使用完全相同的名称或选择其他名称。"},
    {"export_mods_folder_denied", "不允许写入 mods 文件夹“{path}”：{reason}。"},
    {"export_lock_timeout", "另一个导出已占用 mods 文件夹“{path}”达 {seconds} 秒；请稍后再试。"},
    {"mod_lock_wait", "另一个导出正在 mods 文件夹“{path}”中工作；最多等待 {seconds} 秒……"},
    {"mod_mount_left", "未移入新的模组文件夹，因为该处挂载了另一个文件系统；它留在旧文件夹中：{path}"},
    {"mod_link_left", "链接未移入新的模组文件夹，因为此系统无法将其作为链接移动；它留在旧文件夹中：{path}"},
};

// The word auto stays in Latin letters in all five languages, because the help text names it as an
// entry for the field; a translated word would tell the user to type something else. Most of the
// characters here lie outside ASCII, and in UTF-8 a common Chinese character takes three bytes.
// The size of a view on such a text is therefore a count of bytes, not of characters or of columns
// on the screen, and cutting it at a fixed size can split a character.
constexpr Entry ZH_LABELS[] = {
    {"target_max_orbit", "目标最大轨道（最远的行星/小行星落在此处）"},
    {"moon_orbit_factor", "卫星轨道系数（无上限）"},
    {"moon_diameter_factor", "卫星直径系数"},
    {"planet_diameter_factor", "行星直径系数"},
    {"star_diameter_factor", "恒星直径系数"},
    {"moon_resource_factor", "卫星资源系数（auto = 1/直径）"},
    {"max_id", "最大允许 Id（安全上限）"},
};

// Most pieces are joined here without a blank at their ends, since Chinese puts none between its
// words or sentences; one typed there would show up as a gap. Where a piece breaks inside Latin
// text the blank is needed as in the other languages: "so 255 is " and "the maximum." belong to
// the developer's sentence, which is quoted in English in this table too. The curly quotation
// marks used around captions are ordinary characters to the compiler and need no escape.
constexpr Entry ZH_HELP[] = {
    {"target_max_orbit",
     "目标最大轨道：距离太阳最远的行星/小行星（你的“冥王星”）的期望距离。工具会在源数据中找出当前最大的轨道值，"
     "并自动计算所需的系数，使最大值恰好落在你输入的数字上。其他所有行星按比例缩放——内/外、热/冷的顺序保持不变。"},
    {"moon_orbit_factor",
     "卫星轨道系数：卫星与其所属行星之间距离的倍数（不是与太阳的距离！）。作用于基础行星的原始轨道范围，"
     "与恒星轨道上限无关。没有上限——卫星绕行星是独立的数值体系（这里没有游戏的 1.0 上限）。"},
    {"moon_diameter_factor", "卫星直径系数：卫星副本相对于其原始行星的大小倍数。0.4 = 卫星大小为行星的 40%。"},
    {"planet_diameter_factor",
     "行星直径系数：所有行星（不含卫星）大小的倍数。1.0 = 不变。警告：比原版更小的行星可能降低游戏中的人口/经济产出。"},
    {"star_diameter_factor",
     "恒星直径系数：所有恒星大小的倍数。1.0 = 不变。由于行星最大轨道现在被限制在约 1.0-1.1，"
     "按真实比例的大型恒星可能看起来比其行星的轨道还大。用此系数可以缩小恒星，而无需改动轨道上限或行星大小。"},
    {"star_dist_criterion",
     "恒星分布依据：决定点击“计算自动分布”时 8 种恒星类型在最小-最大范围内分布的顺序。'diameter' = "
     "按恒星大小排序（中子星/黑洞等小型恒星得到更紧凑的数值，蓝巨星/超巨星等大型恒星得到更宽的数值）。"
     "'energy' = 按能量输出排序。结果会直接显示在下方表格中（恒星的最小/最大列会自动填写）。"},
    {"max_id",
     "最大允许 Id：本工具分配的所有 OrbType Id 的上限。\n\n"
     "游戏开发者的说明：“OrbTypeId values have no upper limit beyond the data type itself (a byte), so 255 is "
     "the maximum.” – 此前 Id 不连续时出现的崩溃已在游戏版本 1.3.6.1 中修复；255 以下没有硬性限制。\n\n"
     "默认：255（可能的最大值）。仅当你想创建更少的卫星副本时才调低此值。"},
    {"moon_resource_factor",
     "卫星资源系数：卫星副本资源的倍数。卫星的每种资源的 Prevalence = 原始行星的 Prevalence × 系数；加成范围（最小/最大）也按同样方式缩放。你在“外观 / "
     "资源”页为卫星手动填写的数值按原样使用。\n\n"
     "'auto'（或留空）= 1 / 卫星直径系数：例如 0.4 时为 2.5——较小的卫星相应地获得更丰富的资源。填写数字则按原样使用（1.0 = 与行星相同的资源）。"},
    {"star_dist_apply",
     "计算自动分布：按所选依据对所有恒星类型排序（'diameter' = DiameterMinimum，'energy' = "
     "EnergyOutputMinimum；数值相同者保持原有顺序），并把最小–最大范围等分成若干段，每颗恒星一段：第一颗恒星得到最低的一段，最后一颗得到最高的一段。边界值（四舍五入到 4 "
     "位小数）会填入恒星表的“轨道最小”和“轨道最大”列，并写入配置；直径列保持不变。\n\n"
     "请先点击“加载数值”：没有加载恒星数值时无法分布。"},
};

// Keys and tabs are named inside running sentences. f5_overview lists four tabs by the captions of
// tab_stars, tab_planets, tab_moons and tab_visual, so a renamed tab has to be renamed there as
// well. It also writes F5 and Ctrl+G as fixed text, and visual_empty does so with Ctrl+L, while
// shortcut_tip and undo_tip take their keys through slots. A changed shortcut therefore needs an
// edit in the fixed sentences of each language. key_ctrl and key_shift give the names of the two
// keys: "Strg" and "Umschalt" in German, "Ctrl" and "Shift" in the other four.
constexpr Entry JA_TEXTS[] = {
    {"title", "Lunavex 天体 Mod ツール - Distant Worlds"},
    {"language", "言語："},
    {"paths", "1. パス"},
    {"source_folder", "ソースフォルダー："},
    {"output_file", "出力ファイル："},
    {"choose", "選択..."},
    {"tab_overview", "概要 & Mod 生成"},
    {"cfg_load", "設定を読み込む..."},
    {"cfg_save_as", "設定に名前を付けて保存..."},
    {"factors", "2. 係数  (? をクリックで説明)"},
    {"generate", "3. Mod を生成"},
    {"log", "ログ"},
    {"help_title", "説明"},
    {"dlg_folder_title", "OrbTypes*.xml のあるフォルダーを選択"},
    {"dlg_save_title", "Mod ファイルに名前を付けて保存..."},
    {"cancelled", "保存をキャンセルしました。"},
    {"saved", "保存先：{path}"},
    {"done_title", "完了"},
    {"done_msg", "Mod ファイルを作成しました：\n{path}"},
    {"err_title", "エラー"},
    {"err_folder", "有効なソースフォルダーを選択してください。"},
    {"err_numbers", "係数欄には数値のみを入力してください（例：1.0 または 0.4）。"},
    {"cfg_load_title", "設定ファイルを読み込む"},
    {"cfg_save_title", "設定に名前を付けて保存..."},
    {"tab_stars", "恒星"},
    {"tab_planets", "惑星"},
    {"star_dist_criterion", "恒星の分布基準："},
    {"star_dist_min", "最小"},
    {"star_dist_max", "最大"},
    {"star_dist_apply", "自動分布を計算"},
    {"override_load", "値を読み込む"},
    {"reset_defaults", "既定値に戻す"},
    {"reset_defaults_confirm", "手動での変更をすべて破棄し、元の値を読み込みますか？"},
    {"preview_refresh", "プレビューを更新"},
    {"override_title", "3. 惑星の軌道値（任意、試行用）"},
    {"child_title", "4. 親 & 許可された子（恒星/惑星 -> その惑星/衛星）"},
    {"child_sort_by", "並べ替え："},
    {"child_sort_id", "Id"},
    {"override_name", "名前"},
    {"spawn_factor_header", "Ø スポーン係数"},
    {"preview_after", "→ (Orbit/Size-Factor)"},
    {"preview_not_run", "（「プレビューを更新」をクリック）"},
    {"chart_title", "灰色：ソース、色付き：プレビュー"},
    {"chart_orbit", "軌道"},
    {"chart_diameter", "直径"},
    {"check_name_header", "✓ 名前"},
    {"child_legend", "* = 元データで選択済み（既定） | * なし = 他のタイプにのみ存在 | チェック = 有効化される"},
    {"tab_moons", "衛星"},
    {"override_original", "オリジナル"},
    {"moon_base", "元の惑星"},
    {"moon_tab_hint",
     "衛星は、どこかで衛星として参照されている惑星タイプから自動的に派生します（「惑星」タブを参照）。"
     "衛星の値 = 元の惑星の値 x 衛星係数 であるため、ここには個別のオーバーライド表はありません。"
     "衛星に間接的に反映させるには、「惑星」タブで惑星の値を編集してください。"},
    {"no_help", "ヘルプはありません。"},
    {"tables_filled", "保存された値を適用するため、軌道テーブルと子タイプの選択をソースフォルダーから読み込みました。"},
    {"err_cells", "次のフィールドが数値ではなくなりました。数値を入力してください（例：0.5）："},
    {"cell_not_number", "数値ではありません：「Mod を生成」と「プレビューを更新」はここで止まります。"},
    {"close_unsaved", "設定を保存できませんでした：\n{error}\n\nそれでも閉じますか？最後の保存以降の変更は失われます。"},
    {"shortcut_tip", "ショートカット：{keys}"},
    // Readable tables, keys and empty lists.
    {"f5_overview", "F5 は「恒星」「惑星」「衛星」「外観 / 資源」タブでプレビューを更新します。このタブにはプレビューがありません。ここでは Ctrl+G で Mod ファイルを生成します。"},
    {"moons_empty_no_preview", "まだプレビューがありません。「プレビューを更新」（F5）で Mod をメモリ上に作成し、その衛星の複製をここに一覧表示します。"},
    {"moons_empty_max_id", "前回のプレビューでは衛星の複製が作られませんでした：最大 Id {max_id} に達し、空き Id がありません。概要タブで最大許可 Id を上げてから、プレビューを更新してください（F5）。"},
    {"moons_empty_no_targets", "前回のプレビューでは衛星の複製が作られませんでした：惑星タイプを子として持つ惑星がありません。惑星タブで惑星に惑星タイプを子として許可してから、プレビューを更新してください（F5）。"},
    {"visual_empty", "まだタイプがありません。「値を読み込む」（Ctrl+L）で惑星タイプを一覧表示します。F5 はまずプレビューを作成し、その衛星の複製も一覧に加えます。"},
    {"visual_no_moons", "一覧にはまだ衛星の複製がありません：複製はプレビューから作られます。F5 でプレビューを更新し、一覧を読み込み直します。"},
    {"cell_range_inverted", "最小値が最大値より大きい"},
    {"range_inverted_question", "次の行で最小値が最大値より大きくなっています：\n{rows}\n\nこのまま続けますか？ビルドは入力された値をそのまま使います。"},
    {"mod_export", "ゲーム Mod として書き出す…"},
    {"mod_export_title", "ゲーム Mod として書き出す"},
    {"mod_folder", "ゲームの mods フォルダー："},
    {"mod_name", "Mod 名："},
    {"mod_description", "短い説明："},
    {"mod_version", "バージョン："},
    {"mod_saved", "ゲーム Mod の保存先：{path}"},
    {"mod_done_msg", "ゲーム Mod を作成しました：\n{path}"},
    {"star_dist_done", "{count} 個の恒星に新しい値が入りました（マーク付き）。"},
    {"star_dist_load_first", "先に「値を読み込む」をクリックしてください：恒星の値はまだ読み込まれていません。"},
    {"key_ctrl", "Ctrl"},
    {"key_shift", "Shift"},
    {"undo_tip", "元に戻す：{undo}、やり直し：{redo}"},
    {"project_frame", "プロジェクト管理"},
    {"tab_visual", "外観 / 資源"},
    {"header_id", "Id"},
    {"header_energy", "エネルギー"},
    {"header_orb_min", "軌道最小"},
    {"header_orb_max", "軌道最大"},
    {"header_dmin", "直径最小"},
    {"header_dmax", "直径最大"},
    {"child_sort_factor", "スポーン係数"},
    {"criterion_diameter", "直径 (diameter)"},
    {"criterion_energy", "エネルギー (energy)"},
    {"moon_suffix_label", "衛星名の接尾辞（衛星と惑星を区別）："},
    {"visual_type", "  タイプ："},
    {"visual_copy", "→ 衛星にコピー"},
    {"visual_only_changes", "（元の値からの変更のみ保存されます）"},
    {"visual_param_frame", "パラメーター"},
    {"visual_res_frame", "資源とボーナス"},
    {"visual_preview_frame", "色のプレビュー"},
    {"visual_planet_mark", " [惑星]"},
    {"visual_moon_mark", " [衛星]"},
    {"visual_param_heading", "— 外観パラメーター —"},
    {"visual_param_header", "パラメーター"},
    {"visual_original_header", "元の値"},
    {"visual_slider_header", "スライダー / 値"},
    {"visual_res_heading", "— 資源 (PossibleResources) —"},
    {"visual_res_header", "資源"},
    {"visual_orig_header", "元"},
    {"visual_prevalence_manual", "Prevalence（手動）"},
    {"visual_add", "+ 追加"},
    {"visual_bonus_heading", "— ボーナス (CommonBonuses) —"},
    {"visual_bonus_orig", "元の最小/最大"},
    {"visual_bonus_new_min", "新しい最小"},
    {"visual_bonus_new_max", "新しい最大"},
    {"visual_effective", "実効 (x{factor})"},
    {"info_title", "情報"},
    {"visual_no_types", "惑星が読み込まれていません。先に概要タブで「プレビューを更新」をクリックしてください。"},
    {"visual_already_moon_title", "すでに衛星です"},
    {"visual_already_moon", "「{name}」はすでに衛星の複製です。\n衛星をもう一度衛星にコピーすることはできません。"},
    {"visual_no_moon_title", "衛星がありません"},
    {"visual_no_moon", "プレビューに「{name}」の衛星がありません。\n先に「プレビューを更新」をクリックしてください。"},
    {"visual_copied_title", "コピーしました"},
    {"cfg_filter", "JSON 設定"},
    {"xml_filter", "XML ファイル"},
    {"cfg_loaded_title", "成功"},
    {"cfg_loaded", "設定「{name}」を読み込みました。"},
    {"cfg_load_failed", "設定を読み込めませんでした：{error}"},
    {"out_of_memory", "メモリが不足しています：操作は中止されました。"},
    {"star_dist_done", "{count} 個の恒星に新しい値が入りました。"},
    {"star_dist_load_first", "先に「値を読み込む」をクリックしてください：恒星の値がまだ読み込まれていません。"},
    {"err_values", "ゲームはこれらの値を読み込めません。何も生成されませんでした："},
    {"value_not_whole", "「{value}」は {min} から {max} までの整数ではありません"},
    {"value_not_decimal", "「{value}」は小数（小数点、指数は任意）ではありません"},
    {"value_not_choice", "「{value}」は次のいずれでもありません：{choices}"},
    {"value_not_boolean", "「{value}」は true でも false でもありません"},
    {"value_not_xml_text", "「{value}」には XML ファイルに入れられない文字が含まれています"},
    {"value_identity", "タイプ自身の Id は上書きできません"},
    {"value_needs_channels", "は色です：チャンネル R、G、B、A を指定してください"},
    {"value_takes_no_channels", "は色ではなく、チャンネルを持ちません"},
    {"value_container", "は他の要素を含み、値を取りません"},
    {"factor_max_id", "「{value}」は 255（ゲームが読み込める最大の OrbTypeId）を超えています"},
    {"factor_target_orbit", "「{value}」は 0 より大きくありません。最も外側の軌道には正の目標値が必要です"},
    {"cell_not_channel", "0 から 255 までの整数ではありません：「Mod を生成」と「プレビューを更新」はここで止まります。"},
    {"export_mod_name", "Mod 名「{name}」はフォルダー名にできません：{why}。"},
    {"export_mod_file_name", "Mod ファイル名「{name}」は使えません：{why}。"},
    {"export_why_empty", "名前が空です"},
    {"export_why_long", "名前が 200 バイトを超えています"},
    {"export_why_dots", "これは名前ではありません"},
    {"export_why_utf8", "名前が正しい UTF-8 ではありません"},
    {"export_why_char", "文字「{char}」は使えません"},
    {"export_why_trailing", "名前がドットまたは空白で終わっています"},
    {"export_why_reserved", "Windows がこの名前を予約しています"},
    {"export_why_game_data", "ゲームはこの名前のファイルを自身のデータとして読み込みます"},
    {"export_why_not_xml", "名前が .xml で終わっていません"},
    {"export_why_export_file", "エクスポート自体がこの名前のファイルを書き込みます"},
    {"export_mod_version", "Mod のバージョン「{version}」は X.Y.Z の形式ではありません（例：1.0.0、各数値は最大 2147483647）。"},
    {"export_mod_description", "短い説明は使えません：制御文字を含まない 1 行の正しい UTF-8 にしてください。"},
    {"export_mods_folder_missing", "mods フォルダー「{path}」はフォルダーではありません。"},
    {"export_mods_folder_in_source", "mods フォルダー「{path}」はソースフォルダーそのもの、またはその中にあります。以後の生成はすべてこの Mod をソースとして読み込みます。"},
    {"export_folder_foreign", "フォルダー「{path}」は既に存在し、このプログラムのエクスポートで作られたものではありません。変更しません。"},
    {"export_folder_holds_source", "フォルダー「{path}」にはソースフォルダー「{source}」が含まれています。エクスポートはそれを置き換えてしまいます。"},
    {"export_folder_holds_output", "フォルダー「{path}」には出力ファイル「{out}」が含まれています。エクスポートはそれを置き換えてしまいます。"},
    {"export_file_foreign", "Mod フォルダー内のファイル「{path}」はエクスポートが書いたものではなく、置き換えられてしまいます。名前を変えるか、別の出力ファイルを選んでください。"},
    {"mod_kept", "エクスポートが書いたものではないため Mod フォルダーに残しました：{files}"},
    {"mod_cleanup_failed", "「{path}」の古い内容を完全には削除できませんでした：{reason}"},
    {"export_why_own_name", "この名前はプログラム自身が mods フォルダーで使います"},
    {"export_work_folder_foreign", "「{path}」はエクスポートが作る種類のフォルダーではありません（リンクまたは別のもの）。エクスポートはその中に入らず、そのままにします。削除するか名前を変えてください。"},
    {"export_folder_other_case", "このファイルシステムでは、Mod 名「{name}」は大文字と小文字だけが異なるフォルダー「{path}」を指してしまいます。その名前どおりにするか、別の名前を選んでください。"},
    {"export_mods_folder_denied", "mods フォルダー「{path}」には書き込めません：{reason}。"},
    {"export_lock_timeout", "別のエクスポートが {seconds} 秒間 mods フォルダー「{path}」を使用しています。しばらくしてからもう一度お試しください。"},
    {"mod_lock_wait", "別のエクスポートが mods フォルダー「{path}」で作業中です。最大 {seconds} 秒待ちます…"},
    {"mod_mount_left", "別のファイルシステムがマウントされているため、新しい Mod フォルダーに移しませんでした。古いフォルダーに残ります：{path}"},
    {"mod_link_left", "このシステムはリンクをリンクとして移動できないため、新しい Mod フォルダーに移しませんでした。古いフォルダーに残ります：{path}"},
};

// Holding the right keys is not enough; they have to stand in the German order. If
// moon_resource_factor and max_id changed places here, same_keys would find a difference at the
// sixth pair and the build would stop, although no key is missing. To move a label, move it in all
// five label tables in the same change. The lookup itself does not depend on the order, as it
// compares keys one after the other.
constexpr Entry JA_LABELS[] = {
    {"target_max_orbit", "目標最大軌道（最も遠い惑星/小惑星がここに来る）"},
    {"moon_orbit_factor", "衛星の軌道係数（上限なし）"},
    {"moon_diameter_factor", "衛星の直径係数"},
    {"planet_diameter_factor", "惑星の直径係数"},
    {"star_diameter_factor", "恒星の直径係数"},
    {"moon_resource_factor", "衛星の資源係数（auto = 1/直径）"},
    {"max_id", "最大許可 Id（安全上限）"},
};

// The explanations name parts of the window by their captions. star_dist_apply refers to two table
// columns by the words of header_orb_min and header_orb_max and to a button by those of
// override_load; moon_resource_factor refers to a tab by the words of tab_visual. These are typed
// copies of entries in JA_TEXTS, so a change to one of those captions has to be repeated here, or
// the help sends the user to a name that is not on the screen. The other help tables name the same
// columns, button and tab.
constexpr Entry JA_HELP[] = {
    {"target_max_orbit",
     "目標最大軌道：最も遠い惑星/小惑星（あなたの「冥王星」）の太陽からの希望距離。ツールはソースデータ内の"
     "現在最大の軌道値を探し、その最大値がちょうど入力した数値になるよう必要な係数を自動計算します。"
     "他の惑星もすべて比例して拡大縮小され、内側/外側・高温/低温の順序は保たれます。"},
    {"moon_orbit_factor",
     "衛星の軌道係数：衛星とその惑星との距離に掛ける倍率（太陽からの距離ではありません！）。元になる惑星の"
     "元の軌道範囲に適用され、恒星軌道の上限とは無関係です。上限なし - 惑星を回る衛星は独自の値体系です"
     "（ここではゲームの 1.0 上限はありません）。"},
    {"moon_diameter_factor",
     "衛星の直径係数：元の惑星に対する衛星の複製の大きさの倍率。0.4 = 衛星は惑星の 40% の大きさ。"},
    {"planet_diameter_factor",
     "惑星の直径係数：すべての惑星（衛星を除く）の大きさの倍率。1.0 = 変更なし。警告：元より小さい惑星は、"
     "ゲーム内の人口/経済の産出を下げることがあります。"},
    {"star_diameter_factor",
     "恒星の直径係数：すべての恒星の大きさの倍率。1.0 = 変更なし。惑星の最大軌道は現在 ~1.0-1.1 に制限されて"
     "いるため、現実的な大きさの恒星は惑星の軌道より大きく見えることがあります。軌道の上限や惑星の大きさに"
     "触れずに恒星を小さくするにはこれを使います。"},
    {"star_dist_criterion",
     "恒星の分布基準：「自動分布を計算」をクリックしたとき、8 種類の恒星タイプを最小-最大の範囲にどの順序で"
     "割り振るかを決めます。'diameter' = 恒星の大きさ順（中性子星/ブラックホールのような小さい恒星は狭い値、"
     "青色巨星/超巨星のような大きい恒星は広い値になります）。'energy' = エネルギー出力順。結果は下の表に直接"
     "表示されます（恒星の最小/最大の列が自動的に埋まります）。"},
    {"max_id",
     "最大許可 Id：このツールが割り当てるすべての OrbType Id の上限。\n\n"
     "ゲーム開発者からの注記：「OrbTypeId values have no upper limit beyond the data type itself (a byte), so "
     "255 is the maximum.」 – Id が連番でない場合に起きていた以前のクラッシュはゲームビルド 1.3.6.1 で修正され"
     "ており、255 未満に厳密な制限はありません。\n\n"
     "既定値：255（設定できる最大値）。作成する衛星の複製を減らしたい場合にのみ下げてください。"},
    {"moon_resource_factor",
     "衛星の資源係数：衛星の複製が持つ資源の倍率。衛星の各資源の Prevalence = 元の惑星の Prevalence × 係数 "
     "になり、ボーナス範囲（最小/最大）も同じように拡大縮小されます。「外観 / 資源」タブで衛星に手入力した値はそのまま使われます。\n\n"
     "'auto'（または空欄）= 1 / 衛星の直径係数：0.4 なら 2.5 となり、小さい衛星ほど資源が豊富になります。数値を入れるとその値がそのまま使われます（1.0 = 惑星と同じ資源）。"},
    {"star_dist_apply",
     "自動分布を計算：すべての恒星タイプを選んだ基準で並べ替え（'diameter' = DiameterMinimum、'energy' = EnergyOutputMinimum。同じ値のものは元の順序"
     "のまま）、最小–最大の範囲を恒星ごとに等しい区間に分けます。最初の恒星が一番下の区間、最後の恒星が一番上の区間を受け取ります。境界値（小数 4 "
     "桁に丸め）は恒星の表の「軌道最小」「軌道最大」列と設定に入り、直径の列は変わりません。\n\n"
     "先に「値を読み込む」をクリックしてください。恒星の値が読み込まれていないと分布するものがありません。"},
};

// Grammar ties some entries together. Most export_why_ clauses that refer back to the name use a
// neuter pronoun, because both outer texts, export_mod_name and export_mod_file_name, speak of the
// name with a neuter noun. One clause thus fits the {why} slot of either; an outer text built on a
// noun of another gender would no longer agree with them. The title is the same text as in German
// and English and carries a version, whereas the Chinese and Japanese titles have none, so a new
// version number touches three of the five tables.
constexpr Entry RU_TEXTS[] = {
    {"title", "Lunavex V23.3.6 - Distant Worlds (1.3.6.1+)"},
    {"language", "Язык:"},
    {"paths", "1. Пути"},
    {"source_folder", "Исходная папка:"},
    {"output_file", "Выходной файл:"},
    {"choose", "Выбрать..."},
    {"tab_overview", "Обзор и создание мода"},
    {"cfg_load", "Загрузить конфигурацию..."},
    {"cfg_save_as", "Сохранить конфигурацию как..."},
    {"factors", "2. Коэффициенты  (нажмите ? для пояснения)"},
    {"generate", "3. Создать мод"},
    {"log", "Журнал"},
    {"help_title", "Пояснение"},
    {"dlg_folder_title", "Выберите папку с OrbTypes*.xml"},
    {"dlg_save_title", "Сохранить файл мода как..."},
    {"cancelled", "Сохранение отменено."},
    {"saved", "Сохранено в: {path}"},
    {"done_title", "Готово"},
    {"done_msg", "Файл мода создан:\n{path}"},
    {"err_title", "Ошибка"},
    {"err_folder", "Пожалуйста, выберите действительную исходную папку."},
    {"err_numbers", "Пожалуйста, вводите в поля коэффициентов только числа (например, 1.0 или 0.4)."},
    {"cfg_load_title", "Загрузить файл конфигурации"},
    {"cfg_save_title", "Сохранить конфигурацию как..."},
    {"tab_stars", "Звёзды"},
    {"tab_planets", "Планеты"},
    {"star_dist_criterion", "Распределение звёзд по:"},
    {"star_dist_min", "Мин"},
    {"star_dist_max", "Макс"},
    {"star_dist_apply", "Рассчитать автораспределение"},
    {"override_load", "Загрузить значения"},
    {"reset_defaults", "Восстановить значения по умолчанию"},
    {"reset_defaults_confirm", "Отменить все ручные изменения и загрузить исходные значения?"},
    {"preview_refresh", "Обновить предпросмотр"},
    {"override_title", "3. Значения орбит планет (необязательно, для экспериментов)"},
    {"child_title", "4. Родители и разрешённые дочерние (звёзды/планеты -> их планеты/луны)"},
    {"child_sort_by", "Сортировать по:"},
    {"child_sort_id", "Id"},
    {"override_name", "Название"},
    {"spawn_factor_header", "Ø Spawn-Factor"},
    {"preview_after", "→ (Orbit/Size-Factor)"},
    {"preview_not_run", "(нажмите «Обновить предпросмотр»)"},
    {"chart_title", "серый: источник, цветной: предпросмотр"},
    {"chart_orbit", "Орбита"},
    {"chart_diameter", "Диаметр"},
    {"check_name_header", "✓ Название"},
    {"child_legend",
     "* = выбрано в оригинале (по умолчанию) | без * = есть только у других типов | отмечено = будет активировано"},
    {"tab_moons", "Луны"},
    {"override_original", "Оригинал"},
    {"moon_base", "Базовая планета"},
    {"moon_tab_hint",
     "Луны автоматически создаются из типов планет (см. вкладку «Планеты»), которые где-либо указаны как луна. "
     "Отдельной таблицы переопределений здесь нет, так как значения луны = исходное значение планеты x "
     "коэффициент луны. Изменяйте значения планет на вкладке «Планеты», чтобы косвенно влиять на луны."},
    {"no_help", "Справка недоступна."},
    {"tables_filled", "Таблицы орбит и выбор дочерних типов загружены из исходной папки, чтобы сохранённые значения применились."},
    {"err_cells", "В этих полях больше нет числа. Введите число (например, 0.5):"},
    {"cell_not_number", "Не число: «Создать мод» и «Обновить предпросмотр» остановятся здесь."},
    {"close_unsaved", "Не удалось сохранить настройки:\n{error}\n\nВсё равно закрыть? Изменения с последнего сохранения будут потеряны."},
    {"shortcut_tip", "Сочетание клавиш: {keys}"},
    // Readable tables, keys and empty lists.
    {"f5_overview", "F5 обновляет предпросмотр на вкладках «Звёзды», «Планеты», «Луны» и «Внешний вид / Ресурсы». На этой вкладке предпросмотра нет: здесь Ctrl+G создаёт файл мода."},
    {"moons_empty_no_preview", "Предпросмотра ещё нет. «Обновить предпросмотр» (F5) собирает мод в памяти и показывает здесь его дубликаты-луны."},
    {"moons_empty_max_id", "Последний предпросмотр не создал дубликатов-лун: достигнут Id {max_id}, свободных Id не осталось. Увеличьте макс. допустимый Id на вкладке обзора и обновите предпросмотр (F5)."},
    {"moons_empty_no_targets", "Последний предпросмотр не создал дубликатов-лун: ни одна планета не указывает тип планеты как дочерний. Разрешите на вкладке планет тип планеты как дочерний для какой-либо планеты и обновите предпросмотр (F5)."},
    {"visual_empty", "Типов пока нет. «Загрузить значения» (Ctrl+L) показывает типы планет; F5 сначала строит предпросмотр и показывает также его дубликаты-луны."},
    {"visual_no_moons", "В списке пока нет дубликатов-лун: они берутся из предпросмотра. F5 обновляет предпросмотр и заново загружает список."},
    {"cell_range_inverted", "Минимум больше максимума"},
    {"range_inverted_question", "В этих строках минимум больше максимума:\n{rows}\n\nВсё равно продолжить? Сборка возьмёт значения так, как они введены."},
    {"mod_export", "Экспортировать как мод игры…"},
    {"mod_export_title", "Экспорт мода игры"},
    {"mod_folder", "Папка mods игры:"},
    {"mod_name", "Название мода:"},
    {"mod_description", "Краткое описание:"},
    {"mod_version", "Версия:"},
    {"mod_saved", "Мод игры сохранён в: {path}"},
    {"mod_done_msg", "Мод игры создан:\n{path}"},
    {"star_dist_done", "Новые значения получили звёзды: {count} (отмечены)."},
    {"star_dist_load_first", "Сначала нажмите «Загрузить значения»: значения звёзд ещё не загружены."},
    {"key_ctrl", "Ctrl"},
    {"key_shift", "Shift"},
    {"undo_tip", "Отменить: {undo}, повторить: {redo}"},
    {"project_frame", "Управление проектом"},
    {"tab_visual", "Внешний вид / Ресурсы"},
    {"header_id", "Id"},
    {"header_energy", "Энергия"},
    {"header_orb_min", "Орбита мин"},
    {"header_orb_max", "Орбита макс"},
    {"header_dmin", "Диам. мин"},
    {"header_dmax", "Диам. макс"},
    {"child_sort_factor", "Фактор появления"},
    {"criterion_diameter", "диаметр (diameter)"},
    {"criterion_energy", "энергия (energy)"},
    {"moon_suffix_label", "Суффикс имени луны (отличает луну от планеты):"},
    {"visual_type", "  Тип:"},
    {"visual_copy", "→ Копировать на луну"},
    {"visual_only_changes", "(Сохраняются только изменения относительно оригинала)"},
    {"visual_param_frame", "Параметры"},
    {"visual_res_frame", "Ресурсы и бонусы"},
    {"visual_preview_frame", "Предпросмотр цвета"},
    {"visual_planet_mark", " [Планета]"},
    {"visual_moon_mark", " [Луна]"},
    {"visual_param_heading", "— Визуальные параметры —"},
    {"visual_param_header", "Параметр"},
    {"visual_original_header", "Оригинал"},
    {"visual_slider_header", "Ползунок / значение"},
    {"visual_res_heading", "— Ресурсы (PossibleResources) —"},
    {"visual_res_header", "Ресурс"},
    {"visual_orig_header", "Исх."},
    {"visual_prevalence_manual", "Prevalence (вручную)"},
    {"visual_add", "+ Добавить"},
    {"visual_bonus_heading", "— Бонусы (CommonBonuses) —"},
    {"visual_bonus_orig", "Исх. мин/макс"},
    {"visual_bonus_new_min", "Новый мин"},
    {"visual_bonus_new_max", "Новый макс"},
    {"visual_effective", "Итого (x{factor})"},
    {"info_title", "Информация"},
    {"visual_no_types", "Планеты не загружены. Сначала нажмите «Обновить предпросмотр» на вкладке обзора."},
    {"visual_already_moon_title", "Уже луна"},
    {"visual_already_moon", "«{name}» уже является дубликатом луны.\nЛуну нельзя снова скопировать на луну."},
    {"visual_no_moon_title", "Нет луны"},
    {"visual_no_moon", "В предпросмотре нет луны для «{name}».\nСначала нажмите «Обновить предпросмотр»."},
    {"visual_copied_title", "Скопировано"},
    {"cfg_filter", "Конфигурация JSON"},
    {"xml_filter", "Файлы XML"},
    {"cfg_loaded_title", "Успех"},
    {"cfg_loaded", "Конфигурация «{name}» загружена."},
    {"cfg_load_failed", "Не удалось загрузить конфигурацию: {error}"},
    {"out_of_memory", "Недостаточно памяти: действие отменено."},
    {"star_dist_done", "Новые значения у звёзд: {count}."},
    {"star_dist_load_first", "Сначала нажмите «Загрузить значения»: значения звёзд ещё не загружены."},
    {"err_values", "Эти значения игра прочитать не может; ничего не создано:"},
    {"value_not_whole", "«{value}» — не целое число от {min} до {max}"},
    {"value_not_decimal", "«{value}» — не десятичное число (с точкой, по желанию с экспонентой)"},
    {"value_not_choice", "«{value}» — не одно из значений {choices}"},
    {"value_not_boolean", "«{value}» — ни true, ни false"},
    {"value_not_xml_text", "«{value}» содержит символы, недопустимые в файле XML"},
    {"value_identity", "собственный Id типа переопределить нельзя"},
    {"value_needs_channels", "это цвет: укажите каналы R, G, B и A"},
    {"value_takes_no_channels", "это не цвет, каналов у него нет"},
    {"value_container", "содержит другие элементы и не принимает значения"},
    {"factor_max_id", "«{value}» больше 255 — наибольшего OrbTypeId, который читает игра"},
    {"factor_target_orbit", "«{value}» не больше 0; самой дальней орбите нужно положительное целевое значение"},
    {"cell_not_channel", "Не целое число от 0 до 255: «Создать мод» и «Обновить предпросмотр» остановятся здесь."},
    {"export_mod_name", "Имя мода «{name}» не может быть именем папки: {why}."},
    {"export_mod_file_name", "Имя файла мода «{name}» недопустимо: {why}."},
    {"export_why_empty", "оно пустое"},
    {"export_why_long", "оно длиннее 200 байт"},
    {"export_why_dots", "это не имя"},
    {"export_why_utf8", "это не корректный UTF-8"},
    {"export_why_char", "символ «{char}» недопустим"},
    {"export_why_trailing", "оно заканчивается точкой или пробелом"},
    {"export_why_reserved", "это имя зарезервировано в Windows"},
    {"export_why_game_data", "игра прочитает файл с таким именем как свои данные"},
    {"export_why_not_xml", "оно не заканчивается на .xml"},
    {"export_why_export_file", "экспорт сам записывает файл с таким именем"},
    {"export_mod_version", "Версия мода «{version}» не имеет вида X.Y.Z (например, 1.0.0, каждое число не больше 2147483647)."},
    {"export_mod_description", "Краткое описание недопустимо: это должна быть одна строка корректного UTF-8 без управляющих символов."},
    {"export_mods_folder_missing", "Папка модов «{path}» не является папкой."},
    {"export_mods_folder_in_source", "Папка модов «{path}» совпадает с исходной папкой или находится в ней; каждая следующая генерация читала бы мод как источник."},
    {"export_folder_foreign", "Папка «{path}» уже существует и создана не экспортом этой программы; она остаётся без изменений."},
    {"export_folder_holds_source", "Папка «{path}» содержит исходную папку «{source}»; экспорт заменил бы её."},
    {"export_folder_holds_output", "Папка «{path}» содержит выходной файл «{out}»; экспорт заменил бы его."},
    {"export_file_foreign", "Файл «{path}» в папке мода записан не экспортом и был бы заменён; переименуйте его или выберите другой выходной файл."},
    {"mod_kept", "Оставлено в папке мода, так как не записано экспортом: {files}"},
    {"mod_cleanup_failed", "Не удалось полностью удалить старое содержимое «{path}»: {reason}"},
    {"export_why_own_name", "это имя программа сама использует в папке модов"},
    {"export_work_folder_foreign", "«{path}» — не такая папка, какую создаёт экспорт (ссылка или что-то иное); экспорт не заходит в неё и оставляет её как есть. Удалите или переименуйте её."},
    {"export_folder_other_case", "В этой файловой системе имя мода «{name}» попало бы в папку «{path}», имя которой отличается только регистром букв; выберите именно это имя или другое."},
    {"export_mods_folder_denied", "Запись в папку модов «{path}» запрещена: {reason}."},
    {"export_lock_timeout", "Папка модов «{path}» уже {seconds} с занята другим экспортом; повторите попытку позже."},
    {"mod_lock_wait", "В папке модов «{path}» работает другой экспорт; ожидание не более {seconds} с …"},
    {"mod_mount_left", "Не перенесено в новую папку мода, так как там смонтирована другая файловая система; остаётся в старой папке: {path}"},
    {"mod_link_left", "Ссылка не перенесена в новую папку мода, так как эта система не может переместить её как ссылку; она остаётся в старой папке: {path}"},
};

// The five languages share one source file, with Latin, Chinese, Japanese and Cyrillic characters
// written directly into the literals. That takes a Unicode encoding for the file and a compiler
// that reads it as such; a single-byte code page has no room for all of them. An editor that saves
// the file in such a code page would damage the texts while the keys, which are plain ASCII, still
// match, so the compile-time checks would not notice.
constexpr Entry RU_LABELS[] = {
    {"target_max_orbit", "Целевая макс. орбита (сюда попадает самая дальняя планета/астероид)"},
    {"moon_orbit_factor", "Коэффициент орбиты лун (без ограничения)"},
    {"moon_diameter_factor", "Коэффициент диаметра лун"},
    {"planet_diameter_factor", "Коэффициент диаметра планет"},
    {"star_diameter_factor", "Коэффициент диаметра звёзд"},
    {"moon_resource_factor", "Коэффициент ресурсов лун (auto = 1/диаметр)"},
    {"max_id", "Макс. допустимый Id (предел безопасности)"},
};

// The figures in these texts are typed in, not taken from the code that applies them: 255 as the
// highest id, 4 places for the rounding of the distribution, 2.5 as the result of 1 / 0.4. If one
// of these rules changes in the program, the text still builds and goes on showing the former
// figure. The same goes for limits in the general texts, such as the 2147483647 in
// export_mod_version. Such a change has to be followed up in the help tables of all five
// languages.
constexpr Entry RU_HELP[] = {
    {"target_max_orbit",
     "Целевая макс. орбита: желаемое расстояние САМОЙ ДАЛЬНЕЙ планеты/астероида от солнца (ваш «Плутон»). "
     "Программа находит текущее наибольшее значение орбиты в исходных данных и автоматически вычисляет "
     "коэффициент, при котором наибольшее значение попадает точно на ваше число. Все остальные планеты "
     "масштабируются пропорционально - порядок внутренние/внешние, горячие/холодные сохраняется."},
    {"moon_orbit_factor",
     "Коэффициент орбиты лун: множитель расстояния ЛУН от их планеты (не от солнца!). Применяется к ИСХОДНОМУ "
     "диапазону орбиты базовой планеты, независимо от ограничения звёздных орбит. Без ограничения - луны вокруг "
     "планеты образуют свою систему значений (здесь нет игрового предела 1.0)."},
    {"moon_diameter_factor",
     "Коэффициент диаметра лун: множитель размера дубликатов лун относительно их исходной планеты. 0.4 = луна "
     "размером 40% от планеты."},
    {"planet_diameter_factor",
     "Коэффициент диаметра планет: множитель размера ВСЕХ планет (не лун). 1.0 = без изменений. ВНИМАНИЕ: "
     "планеты меньше исходных могут снизить население и экономику в игре."},
    {"star_diameter_factor",
     "Коэффициент диаметра звёзд: множитель размера ВСЕХ звёзд. 1.0 = без изменений. Поскольку макс. орбита "
     "планет теперь ограничена ~1.0-1.1, реалистично большая звезда может выглядеть больше орбит своих планет. "
     "Используйте его, чтобы уменьшить звезду, не трогая предел орбит и размеры планет."},
    {"star_dist_criterion",
     "Распределение звёзд по: задаёт порядок, в котором 8 типов звёзд распределяются по диапазону Мин-Макс при "
     "нажатии «Рассчитать автораспределение». 'diameter' = по размеру звезды (маленькие звёзды, такие как "
     "нейтронная звезда/чёрная дыра, получают более узкие значения, большие, такие как голубой "
     "гигант/сверхгигант, - более широкие). 'energy' = по выходу энергии. Результат сразу появляется в таблице "
     "ниже (столбцы Мин/Макс звёзд заполняются автоматически)."},
    {"max_id",
     "Макс. допустимый Id: верхняя граница для всех OrbType Id, которые назначает программа.\n\n"
     "Примечание разработчика игры: «OrbTypeId values have no upper limit beyond the data type itself (a "
     "byte), so 255 is the maximum.» – Прежний сбой при непоследовательных Id исправлен в сборке игры 1.3.6.1; "
     "жёсткого ограничения ниже 255 нет.\n\n"
     "По умолчанию: 255 (максимально возможное). Уменьшайте, только если хотите создать меньше дубликатов лун."},
    {"moon_resource_factor",
     "Коэффициент ресурсов лун: множитель ресурсов дубликатов лун. Каждый ресурс луны получает Prevalence "
     "= Prevalence исходной планеты × коэффициент; диапазоны бонусов (мин/макс) масштабируются так же. "
     "Значения, которые вы вводите для луны вручную на вкладке «Внешний вид / Ресурсы», используются как "
     "есть.\n\n"
     "'auto' (или пусто) = 1 / коэффициент диаметра лун: при 0.4 это 2.5, то есть меньшие луны получают "
     "более богатые залежи. Число используется как есть (1.0 = те же ресурсы, что у планеты)."},
    {"star_dist_apply",
     "Рассчитать автораспределение: сортирует все типы звёзд по выбранному критерию ('diameter' = "
     "DiameterMinimum, 'energy' = EnergyOutputMinimum; равные значения сохраняют свой порядок) и делит "
     "диапазон Мин–Макс на равные части, по одной на звезду: первая звезда получает нижнюю часть, "
     "последняя — верхнюю. Границы (округлённые до 4 знаков) попадают в столбцы «Орбита мин» и «Орбита "
     "макс» таблицы звёзд и в конфигурацию; столбцы диаметра не меняются.\n\n"
     "Сначала нажмите «Загрузить значения»: без загруженных значений звёзд распределять нечего."},
};

// True when both tables hold the same keys in the same order and number; the texts are ignored, as
// they differ from language to language. The keys {title, paths} against {paths, title} fail at
// the first pair, and {title, paths} against {title} fail because one table goes on. It is
// constexpr so that the static_assert below can evaluate it during compilation; a call in here
// that cannot run at compile time would break that.
constexpr bool same_keys(std::span<const Entry> a, std::span<const Entry> b) {
    // Passing the end of b as well makes the length part of the comparison. With the form of
    // std::equal that takes just the start of b, extra entries at the end of b would go unnoticed,
    // and a shorter b would be read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Entry& x, const Entry& y) { return x.key == y.key; });
}

// Goes through the entries from the start and returns the first one whose key matches exactly, or
// null when none does; if a key stands in a table twice, the earlier entry answers. An empty span
// gives null too. The pointer leads into the table that was passed in and is valid as long as that
// table exists, which for the constant tables here is the whole run. What null means is left to
// the caller: a programming error for general texts and labels, an accepted case for help.
const Entry* find_entry(std::span<const Entry> entries, std::string_view key) {
    // The tables are not sorted by key (title stands before language), so a binary search such as
    // std::lower_bound would miss entries. Walking through them puts no demand on their order,
    // which can follow the layout of the window or the age of an entry. The cost grows with the
    // position of the key, up to the full length of the table for a key that is not there.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    // The end has to be ruled out first, as it refers to no entry and must not be dereferenced.
    // &*it then turns the iterator into a plain pointer to the entry, since the iterator of a span
    // need not be a pointer itself.
    return it == entries.end() ? nullptr : &*it;
}

}  // namespace

// Each row holds a language's code, general texts, labels and help, in that order. The order of
// the rows counts as well: the first is the reference for the key check and the answer for unknown
// codes, and the codes have to follow the order of LANGUAGE_CODES. A sixth language takes three
// tables, a row here, the array size raised to 6 and its code at the same place in LANGUAGE_CODES.
// The codes are also stored values: start_filled in the window test writes them into the
// configuration under "language", so renaming one affects saved settings.
constexpr std::array<LanguageTable, 5> TRANSLATIONS{{
    {"de", DE_TEXTS, DE_LABELS, DE_HELP},
    {"en", EN_TEXTS, EN_LABELS, EN_HELP},
    {"zh", ZH_TEXTS, ZH_LABELS, ZH_HELP},
    {"ja", JA_TEXTS, JA_LABELS, JA_HELP},
    {"ru", RU_TEXTS, RU_LABELS, RU_HELP},
}};

// Every language answers every key path the window asks for, in the same order.
static_assert(std::all_of(TRANSLATIONS.begin(), TRANSLATIONS.end(), [](const LanguageTable& l) {
    // German is compared with itself too, which is true by nature and needs no special case. As
    // each language matches German, any two of them match each other, so one reference is enough
    // and comparisons between, say, Japanese and Russian would add nothing.
    const LanguageTable& de = TRANSLATIONS.front();
    // The three kinds are compared separately because their keys and lengths differ, with seven
    // labels against nine help texts, for instance. One difference in one language is enough to
    // stop the compilation. The assert carries no message with the key or the language, so the
    // quickest way to the cause is to compare the entries changed last with their position in the
    // German table.
    return same_keys(l.texts, de.texts) && same_keys(l.labels, de.labels) && same_keys(l.help, de.help);
}));
// Ties the rows to LANGUAGE_CODES in content, order and number. A code taken from that list
// therefore finds its own row in language_table and does not end in the German fallback. The
// window test relies on this when it loops over LANGUAGE_CODES: a code without a row would get
// German texts from t, and the widths measured for it would be those of German. Both ends are
// passed to std::equal, so a row without a code stops the build just as a code without a row does.
static_assert(std::equal(TRANSLATIONS.begin(), TRANSLATIONS.end(), LANGUAGE_CODES.begin(), LANGUAGE_CODES.end(),
                         [](const LanguageTable& l, std::string_view code) { return l.code == code; }));

// Finds the row whose code equals `lang` exactly, with case counting. "ru" matches the fifth row;
// "RU", "ru-RU" and "fr" match none and get the German table. The result is thus a complete table
// for whatever code comes in, and callers have no null case to handle. In return the fallback is
// silent: neither an assert nor the return value tells that the code was unknown, so code that has
// to know must compare the `code` of the result with what it asked for. The reference leads into
// the constant array and stays valid for the whole run.
const LanguageTable& language_table(std::string_view lang) {
    // The loop variable has to be a reference, because the function returns it. Taken by value it
    // would be a copy that ends with its round of the loop, and the caller would be left with a
    // reference to a dead object.
    for (const auto& table : TRANSLATIONS)
        if (table.code == lang) return table;
    // Reached after all five comparisons have failed. The fallback is chosen by position, not by
    // the code "de", so putting another row first would change it without any edit here.
    return TRANSLATIONS.front();
}

// Gets a general text in two steps: the table by language code, then the entry by key. t("en",
// "done_title") gives "Done"; t("fr", "done_title") gives "Fertig" through the German fallback.
// Slots come back unfilled: t("en", "saved") is "Saved to: {path}", and putting in the path is
// left to the caller, for which replace_placeholder has the fitting form. The view refers to
// constant data, so it can be kept as long as the program runs. It does not follow a later change
// of language; for that the text has to be asked for again.
std::string_view t(std::string_view lang, std::string_view key) {
    // language_table gives a table for any code, so a null here comes from an unknown key and not
    // from an unknown language. Thanks to the key check the outcome does not depend on the
    // language either: a key that is found in one is found in all five, and trying a key in one
    // language shows whether it exists.
    const Entry* entry = find_entry(language_table(lang).texts, key);
    // Stops a debug build at the call with the wrong key, before a blank text reaches the window.
    // The literal behind && is there for the message alone: it converts to true, so the condition
    // is that of entry. With NDEBUG defined the whole line vanishes, which is why the next one
    // still handles null.
    assert(entry && "unknown text key");
    // With asserts compiled out, an unknown key gives an empty view instead of a read through a
    // null pointer. A default-made view has length 0 and a null data pointer, so code that hands
    // data() on as a C string has to take care of this case itself.
    return entry ? entry->text : std::string_view{};
}

// Gets a text from one of the two nested tables, named by `table`. t("en", "labels", "max_id")
// gives "Max allowed Id (safety limit)"; "help" with the same key gives the long explanation. The
// two treat a missing key differently: a label has to exist, help may be absent. General texts
// have no table name and are served by the two-argument overload. All three parameters have the
// same type, so arguments in the wrong order still compile; with table and key swapped, the call
// falls through both comparisons to the assert at the end.
std::string_view t(std::string_view lang, std::string_view table, std::string_view key) {
    // Fetched once, because the help branch may need it twice: for the help text and, if there is
    // none, for the notice in the general texts. An unknown code has already become German at this
    // point, so text and notice come from the same language.
    const LanguageTable& language = language_table(lang);
    // Compares the characters, not the address, so a caller may pass a literal of its own or a
    // std::string that holds "labels". Spelling and case have to match exactly; "Labels" would
    // pass both comparisons by and end at the last assert.
    if (table == LABELS) {
        const Entry* entry = find_entry(language.labels, key);
        // The static_asserts compare the languages with each other, not with the keys that callers
        // ask for. A label key that is misspelled at the call is in none of the five tables and
        // still builds; this assert is what reports it, at run time and in debug builds.
        assert(entry && "unknown label key");
        return entry ? entry->text : std::string_view{};
    }
    // Asking for help with the key of a general text is valid: star_dist_apply has a help text,
    // preview_refresh has none and gets the notice. Since no assert stands here, a misspelled help
    // key gets the notice as well. If an explanation that was added to the tables does not show
    // up, the key used at the call is the first thing to compare.
    if (table == HELP) {
        // Some "?" buttons have no help text of their own; they show the common notice.
        const Entry* entry = find_entry(language.help, key);
        // The notice comes from the general texts of the same language: t("en", "help",
        // "generate") gives "No help available." The second search is followed without a null
        // check. That holds as long as the German texts contain the no_help entry, because the
        // first static_assert then requires it in the other four languages too.
        return entry ? entry->text : find_entry(language.texts, NO_HELP)->text;
    }
    // Reached with a table name other than the two above. The condition is false in any case, so a
    // debug build stops on each such call, whatever the language or the key. A third nested table
    // would need its own branch before this line, besides its name and a place in the check and in
    // key_paths.
    assert(false && "unknown nested text table");
    // Needed for builds without asserts: there the line above is gone, and running off the end of
    // a function that has to return a value is undefined behaviour. The caller gets an empty view,
    // as for an unknown key.
    return {};
}

// Lists one path per entry in table order: first the general texts by their bare key ("title"),
// then the labels ("labels.max_id"), then the help ("help.max_id"). The part before the dot is the
// `table` argument of the three-argument t; a path without a dot belongs to the two-argument one.
// The keys themselves contain no dot, so the split is unambiguous. Because of the static_asserts
// the list is the same for each language, and an unknown code gives that list too. The strings are
// copies owned by the caller.
std::vector<std::string> key_paths(std::string_view lang) {
    const LanguageTable& language = language_table(lang);
    std::vector<std::string> paths;
    // The bare form is what tells a general text from a nested one. star_dist_apply, for instance,
    // is the caption of a button here and an explanation in the help table; without a prefix on
    // the latter, both would give the same path.
    for (const auto& e : language.texts) paths.emplace_back(e.key);
    // The conversion of LABELS to std::string comes first because a string_view has no + with a
    // literal. From there on each + yields a std::string, and for max_id the three parts join to
    // "labels.max_id".
    for (const auto& e : language.labels) paths.push_back(std::string(LABELS) + "." + std::string(e.key));
    // Adds the help texts that exist, nine in each language. A button whose help is the common
    // notice has no entry and hence no path, so this list does not show which buttons lack an
    // explanation.
    for (const auto& e : language.help) paths.push_back(std::string(HELP) + "." + std::string(e.key));
    return paths;
}

}  // namespace texts
