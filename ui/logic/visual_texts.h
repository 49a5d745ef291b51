/*
 * Holds the labels, headings and message titles of the visual editor as compile-time constants.
 * Being inline, they are one object each across all files that include them. They are views of
 * literals, so they may be kept or passed on without a copy.
 */
#pragma once

#include <string_view>

// The visual editor's texts: the same German texts in every language.
namespace ui::visual_texts {

inline constexpr std::string_view LOAD_BUTTON = "Werte laden";
// The leading blanks belong to the label and set it off from what stands before it.
inline constexpr std::string_view TYPE_LABEL = "  Typ:";
inline constexpr std::string_view COPY_BUTTON = "→ Auf Mond kopieren";
inline constexpr std::string_view ONLY_CHANGES_NOTE = "(Nur Änderungen zum Original werden gespeichert)";
inline constexpr std::string_view PARAMETER_FRAME = "Parameter";
inline constexpr std::string_view RESOURCE_FRAME = "Ressourcen & Boni";
inline constexpr std::string_view PREVIEW_FRAME = "Farbvorschau";

// Both marks begin with a blank because visual_type_list joins the mark straight to the name, as
// in "7  Rock [Planet]".
inline constexpr std::string_view PLANET_MARK = " [Planet]";
inline constexpr std::string_view MOON_MARK = " [Mond]";

inline constexpr std::string_view PARAMETER_HEADING = "— Visuelle Parameter —";
inline constexpr std::string_view PARAMETER_HEADER = "Parameter";
inline constexpr std::string_view ORIGINAL_HEADER = "Original";
inline constexpr std::string_view SLIDER_HEADER = "Schieber / Wert";

inline constexpr std::string_view RESOURCE_HEADING = "— Ressourcen (PossibleResources) —";
inline constexpr std::string_view RESOURCE_HEADER = "Ressource";
inline constexpr std::string_view ORIG_HEADER = "Orig";
inline constexpr std::string_view PREVALENCE_HEADER = "Prevalence";
// Takes the place of the plain header when resource_panel is given a moon factor.
inline constexpr std::string_view PREVALENCE_MOON_HEADER = "Prevalence (manuell)";
inline constexpr std::string_view ADD_BUTTON = "+ Hinzufügen";

inline constexpr std::string_view BONUS_HEADING = "— Boni (CommonBonuses) —";
inline constexpr std::string_view BONUS_TYPE_HEADER = "Type";
// Names the order of the two numbers in BonusRow::orig, which reads "min/max".
inline constexpr std::string_view BONUS_ORIG_HEADER = "Orig Min/Max";
inline constexpr std::string_view BONUS_NEW_MIN_HEADER = "Neu Min";
inline constexpr std::string_view BONUS_NEW_MAX_HEADER = "Neu Max";

inline constexpr std::string_view ERROR_TITLE = "Fehler";
inline constexpr std::string_view INFO_TITLE = "Info";
// Quotes a button and a tab by their labels, so it has to change together with them.
inline constexpr std::string_view NO_TYPES_TEXT =
    "Keine Planeten geladen. Erst 'Vorschau aktualisieren' im Übersicht-Tab klicken.";

inline constexpr std::string_view ALREADY_MOON_TITLE = "Bereits ein Mond";
inline constexpr std::string_view NO_MOON_TITLE = "Kein Mond";
inline constexpr std::string_view COPIED_TITLE = "Kopiert";

}  // namespace ui::visual_texts
