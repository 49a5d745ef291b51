/*
 * Checks that a message ending in a system error text is split, so that the reason stands on a
 * line of its own under a label in the given language, while other texts come back unchanged.
 */
#include "ui/logic/system_reason.h"

#include <gtest/gtest.h>

#include <system_error>

TEST(system_reason, a_reason_of_the_system_goes_on_its_own_line_in_the_windows_words) {
    // Both reasons are asked from the running C++ library because their wording differs between
    // platforms; a literal would tie the cases to one of them.
    const std::string enoent = std::generic_category().message(ENOENT);
    const std::string eacces = std::generic_category().message(EACCES);
    struct Case {
        std::string text, lang, want;
    };
    const Case CASES[] = {
        {"Ordner '/m' kann nicht geöffnet werden: " + enoent, "de",
         "Ordner '/m' kann nicht geöffnet werden.\nMeldung des Systems: " + enoent},
        {"Datei 'a: b' kann nicht geschrieben werden: " + eacces, "ru",
         "Datei 'a: b' kann nicht geschrieben werden.\nСообщение системы: " + eacces},
        // Our own words stay as they are, also after a colon.
        {"Datei 'x' kann nicht gelesen werden: nicht genug Speicher", "de",
         "Datei 'x' kann nicht gelesen werden: nicht genug Speicher"},
        {"Bitte einen gültigen Quell-Ordner wählen.", "en", "Bitte einen gültigen Quell-Ordner wählen."},
        {enoent, "de", enoent},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::reason_on_own_line(c.text, c.lang), c.want);
    }
}
