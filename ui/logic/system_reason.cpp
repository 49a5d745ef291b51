#include "ui/logic/system_reason.h"

#include "texts/placeholder.h"
#include "texts/translations.h"

#include <system_error>

namespace ui {
namespace {

// The reason `text` ends with after ": ", or "" when its end is no message of the system.
std::string trailing_reason(std::string_view text) {
    std::string found;
    // Wide enough for every errno and the common Windows codes.
    for (int code = 1; code < 1300; ++code)
        for (const std::error_category* category : {&std::generic_category(), &std::system_category()}) {
            std::string reason = category->message(code);
            while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
                reason.pop_back();
            if (reason.empty() || reason.starts_with("Unknown error") || reason.size() <= found.size()) continue;
            if (text.size() > reason.size() + 2 && text.ends_with(reason) &&
                text.substr(text.size() - reason.size() - 2, 2) == ": ")
                found = std::move(reason);
        }
    return found;
}

}  // namespace

std::string reason_on_own_line(std::string_view text, std::string_view lang) {
    const std::string reason = trailing_reason(text);
    if (reason.empty()) return std::string(text);
    const std::string_view said = text.substr(0, text.size() - reason.size() - 2);
    return std::string(said) + ".\n" +
           texts::replace_placeholder(texts::t(lang, "system_reason"), "{reason}", reason);
}

}  // namespace ui
