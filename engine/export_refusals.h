#pragma once

#include "error.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Why an export into the game's mods folder is refused. The window words each in its
// own language by key; these German texts are the command line's and the German
// window's. Placeholders such as {name} are filled from the refusal's values.
namespace refusal {
inline constexpr std::string_view MOD_NAME = "Mod-Name '{name}' ist als Ordnername nicht möglich: {why}.";
inline constexpr std::string_view MOD_FILE_NAME = "Name der Mod-Datei '{name}' ist nicht möglich: {why}.";
inline constexpr std::string_view WHY_EMPTY = "er ist leer";
inline constexpr std::string_view WHY_LONG = "er ist länger als 200 Bytes";
inline constexpr std::string_view WHY_DOTS = "das ist kein Name";
inline constexpr std::string_view WHY_UTF8 = "er ist kein gültiges UTF-8";
inline constexpr std::string_view WHY_CHAR = "Zeichen '{char}' ist nicht erlaubt";
inline constexpr std::string_view WHY_TRAILING = "er endet mit Punkt oder Leerzeichen";
inline constexpr std::string_view WHY_RESERVED = "der Name ist unter Windows reserviert";
inline constexpr std::string_view WHY_GAME_DATA = "das Spiel würde eine Datei dieses Namens als seine Daten lesen";
inline constexpr std::string_view WHY_NOT_XML = "er endet nicht auf .xml";
inline constexpr std::string_view WHY_EXPORT_FILE = "der Export schreibt selbst eine Datei dieses Namens";
inline constexpr std::string_view WHY_OWN_NAME = "das Programm braucht diesen Namen im Mods-Ordner selbst";
inline constexpr std::string_view MOD_VERSION =
    "Mod-Version '{version}' hat nicht die Form X.Y.Z (z. B. 1.0.0, jede Zahl höchstens 2147483647).";
inline constexpr std::string_view MOD_DESCRIPTION =
    "Die Kurzbeschreibung ist nicht möglich: sie muss eine Zeile gültiges UTF-8 ohne Steuerzeichen sein.";
inline constexpr std::string_view MODS_FOLDER_MISSING = "Mods-Ordner '{path}' ist kein Ordner.";
inline constexpr std::string_view MODS_FOLDER_IN_SOURCE =
    "Der Mods-Ordner '{path}' ist der Quell-Ordner oder liegt darin; jede weitere Erzeugung würde den Mod als "
    "Quelle lesen.";
inline constexpr std::string_view FOLDER_FOREIGN =
    "Ordner '{path}' gibt es schon und er stammt nicht aus einem Export dieses Programms; er bleibt, wie er ist.";
inline constexpr std::string_view FOLDER_HOLDS_SOURCE =
    "Ordner '{path}' enthält den Quell-Ordner '{source}'; der Export würde ihn ersetzen.";
inline constexpr std::string_view FOLDER_HOLDS_OUTPUT =
    "Ordner '{path}' enthält die Ausgabedatei '{out}'; der Export würde sie ersetzen.";
inline constexpr std::string_view FILE_FOREIGN =
    "Die Datei '{path}' im Mod-Ordner stammt nicht aus einem Export und würde ersetzt; bitte umbenennen oder eine "
    "andere Ausgabedatei wählen.";
inline constexpr std::string_view WORK_FOLDER_FOREIGN =
    "'{path}' ist kein Ordner, wie ihn ein Export anlegt (ein Link oder etwas anderes); der Export geht nicht "
    "hinein und lässt ihn, wie er ist. Bitte entfernen oder umbenennen.";
inline constexpr std::string_view FOLDER_OTHER_CASE =
    "Mod-Name '{name}' träfe auf diesem Dateisystem den Ordner '{path}', der sich nur in Groß- und "
    "Kleinschreibung unterscheidet; bitte genau diesen Namen oder einen anderen wählen.";
inline constexpr std::string_view MODS_FOLDER_DENIED = "In den Mods-Ordner '{path}' darf nicht geschrieben werden: {reason}.";
inline constexpr std::string_view LOCK_TIMEOUT =
    "Der Mods-Ordner '{path}' ist seit {seconds} s von einem anderen Export belegt; bitte später noch einmal "
    "versuchen.";
}  // namespace refusal

// A refusal of an export: the key of its text and the values of its placeholders.
// A "why" value is itself a key, whose text may use the other values. what() is the
// German text.
class Refusal : public Error {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;
    Refusal(std::string key, Values values);
    const std::string& key() const { return key_; }

    // The text in the language `text_of` looks keys up in.
    template <class TextOf>
    std::string worded(TextOf&& text_of) const {
        return fill(std::string(text_of(key_)), values_, text_of);
    }

private:
    template <class TextOf>
    static std::string fill(std::string text, const Values& values, TextOf&& text_of) {
        for (const auto& [name, value] : values) {
            const std::string holder = "{" + name + "}";
            const auto at = text.find(holder);
            if (at == std::string::npos) continue;
            const std::string shown = name == "why" ? fill(std::string(text_of(value)), values, text_of) : value;
            text.replace(at, holder.size(), shown);
        }
        return text;
    }
    static std::string german(const std::string& key, const Values& values);

    std::string key_;
    Values values_;
};

// The German text of a refusal key ("export_mod_name", "export_why_empty", …); "" for
// any other key.
std::string_view german_refusal_text(std::string_view key);

}  // namespace engine
