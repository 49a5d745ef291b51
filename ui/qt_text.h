#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// UTF-8 to Qt and back: the only place where texts cross between the two.
inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string to_std(const QString& s) { return s.toStdString(); }

// For buttons, tabs, group boxes, check boxes and radio buttons, where Qt reads "&"
// as a shortcut marker: the text shows every "&" as it stands.
inline QString literal_label(std::string_view s) {
    QString q = qs(s);
    q.replace(QStringLiteral("&"), QStringLiteral("&&"));
    return q;
}

}  // namespace ui
