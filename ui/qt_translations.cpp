#include "ui/qt_translations.h"

#include "texts/translations.h"
#include "ui/qt_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

std::string qt_translation_name(std::string_view lang) {
    const std::string_view code = texts::language_table(lang).code;
    // Qt names its Chinese file by region; the window's Chinese is the simplified one.
    return "qtbase_" + std::string(code == "zh" ? std::string_view("zh_CN") : code);
}

bool use_qt_translations(std::string_view lang) {
    // One translator for the whole run, replaced at every language switch.
    static std::unique_ptr<QTranslator> installed;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed = std::make_unique<QTranslator>();
    const bool found =
        installed->load(qs(qt_translation_name(lang)), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!found) {
        installed.reset();
        return false;
    }
    QCoreApplication::installTranslator(installed.get());
    return true;
}

}  // namespace ui
