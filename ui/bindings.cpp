/*
 * Ties a line edit or a combo box to a text variable, so that a change on either side shows on the
 * other. Input reaches the variable through a Qt signal, and a new value comes back through a
 * listener. The connections share ownership of the variable, while the listeners hold only a
 * QPointer that turns null with the widget.
 */
#include "ui/bindings.h"

#include "ui/qt_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace ui {
namespace {

// Drops the variable's listener when the widget goes, since variables outlive widgets.
template <class W>
void unlisten_on_destroy(W* widget, const TextVarPtr& var, int id) {
    QObject::connect(widget, &QObject::destroyed, [weak = std::weak_ptr<TextVar>(var), id] {
        if (auto v = weak.lock()) v->remove_listener(id);
    });
}

}  // namespace

void bind_entry(QLineEdit* entry, const TextVarPtr& var) {
    entry->setText(qs(var->get()));
    QObject::connect(entry, &QLineEdit::textChanged, entry, [var](const QString& text) {
        const std::string s = to_std(text);
        // The comparison ends the round trip: typing sets the variable, whose listener finds the
        // entry already equal and leaves text and cursor alone.
        if (s != var->get()) var->set(s);
    });
    const int id = var->on_change([entry = QPointer<QLineEdit>(entry)](const std::string& value) {
        if (entry && to_std(entry->text()) != value) entry->setText(qs(value));
    });
    unlisten_on_destroy(entry, var, id);
}

void bind_combo(QComboBox* combo, const TextVarPtr& var) {
    auto show = [combo = QPointer<QComboBox>(combo)](const std::string& value) {
        if (!combo) return;
        int index = combo->findData(qs(value));
        if (index < 0) index = combo->findText(qs(value));
        if (index >= 0) {
            combo->setCurrentIndex(index);
        } else {
            // A stored value outside the choices is still shown as it stands.
            combo->setEditable(true);
            combo->setEditText(qs(value));
            combo->lineEdit()->setReadOnly(true);
        }
    };
    show(var->get());
    QObject::connect(combo, &QComboBox::activated, combo, [combo, var](int index) {
        // A pick from the list ends the editable state that show() uses for a value outside the
        // choices.
        if (combo->isEditable()) combo->setEditable(false);
        const QVariant value = combo->itemData(index);
        var->set(to_std(value.isValid() ? value.toString() : combo->itemText(index)));
    });
    const int id = var->on_change(show);
    unlisten_on_destroy(combo, var, id);
}

}  // namespace ui
