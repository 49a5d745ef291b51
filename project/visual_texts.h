/*
 * Gathers the translation keys of the visual editor so that code refers to them by constant. The
 * values are keys and not display text: copy_to_moon and effective_header hand them to texts::t
 * together with a language. A value changed here has to be changed in the translation table as
 * well, or the lookup no longer finds its text. Texts with a placeholder are completed by the
 * caller after the lookup.
 */
#pragma once

#include <string_view>

// The visual editor's texts: keys of the translation table, looked up in the window's
// language.
namespace project::visual_texts {

// This key lacks the "visual_" prefix, so a search of the table by that prefix misses it.
inline constexpr std::string_view LOAD_BUTTON = "override_load";
inline constexpr std::string_view TYPE_LABEL = "visual_type";
inline constexpr std::string_view COPY_BUTTON = "visual_copy";
inline constexpr std::string_view ONLY_CHANGES_NOTE = "visual_only_changes";
inline constexpr std::string_view PARAMETER_FRAME = "visual_param_frame";
inline constexpr std::string_view RESOURCE_FRAME = "visual_res_frame";
inline constexpr std::string_view PREVIEW_FRAME = "visual_preview_frame";

inline constexpr std::string_view PLANET_MARK = "visual_planet_mark";
inline constexpr std::string_view MOON_MARK = "visual_moon_mark";

inline constexpr std::string_view PARAMETER_HEADING = "visual_param_heading";
inline constexpr std::string_view PARAMETER_HEADER = "visual_param_header";
inline constexpr std::string_view ORIGINAL_HEADER = "visual_original_header";
inline constexpr std::string_view SLIDER_HEADER = "visual_slider_header";

inline constexpr std::string_view RESOURCE_HEADING = "visual_res_heading";
inline constexpr std::string_view RESOURCE_HEADER = "visual_res_header";
inline constexpr std::string_view ORIG_HEADER = "visual_orig_header";
inline constexpr std::string_view PREVALENCE_HEADER = "visual_prevalence";
inline constexpr std::string_view PREVALENCE_MOON_HEADER = "visual_prevalence_manual";
inline constexpr std::string_view ADD_BUTTON = "visual_add";

inline constexpr std::string_view BONUS_HEADING = "visual_bonus_heading";
inline constexpr std::string_view BONUS_TYPE_HEADER = "visual_bonus_type";
inline constexpr std::string_view BONUS_ORIG_HEADER = "visual_bonus_orig";
inline constexpr std::string_view BONUS_NEW_MIN_HEADER = "visual_bonus_new_min";
inline constexpr std::string_view BONUS_NEW_MAX_HEADER = "visual_bonus_new_max";
// effective_header replaces the placeholder with the factor at 3 significant digits, so a
// translation has to keep "{factor}" spelled exactly so.
inline constexpr std::string_view EFFECTIVE_HEADER = "visual_effective";  // holds "{factor}"

// Neither this key nor the next carries the "visual_" prefix.
inline constexpr std::string_view ERROR_TITLE = "err_title";
inline constexpr std::string_view INFO_TITLE = "info_title";
inline constexpr std::string_view NO_TYPES_TEXT = "visual_no_types";

inline constexpr std::string_view ALREADY_MOON_TITLE = "visual_already_moon_title";
// copy_to_moon fills in the name of the type it was asked to copy, here and in the text for a
// missing moon.
inline constexpr std::string_view ALREADY_MOON_TEXT = "visual_already_moon";  // holds "{name}"
inline constexpr std::string_view NO_MOON_TITLE = "visual_no_moon_title";
inline constexpr std::string_view NO_MOON_TEXT = "visual_no_moon";  // holds "{name}"
// Has no matching text key: copy_to_moon puts the message together from both names and the moon's
// id.
inline constexpr std::string_view COPIED_TITLE = "visual_copied_title";

}  // namespace project::visual_texts
