/*
 * Couples a slider to a text entry in both directions through one variable, comparing positions
 * before each write so that the two do not chase each other.
 */
#include "ui/value_slider.h"

#include "ui/qt_text.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>

namespace ui {

QSlider* value_slider(QLineEdit* entry, const TextVarPtr& var, const SliderScale& scale, int length) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, scale.max_position());
    // A length of 48 gives a least width of 24; the layout may stretch it from there.
    slider->setMinimumWidth(length / 2);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Page steps move a tenth of the range; the arrow keys one fine step.
    slider->setPageStep(std::max(1, scale.max_position() / 10));
    // Set before the connections exist, so the starting position writes nothing into the variable.
    if (const auto p = scale.position_of(var->get())) slider->setValue(*p);

    QObject::connect(entry, &QLineEdit::textChanged, slider, [slider, scale](const QString& text) {
        if (const auto p = scale.position_of(to_std(text)); p && *p != slider->value()) slider->setValue(*p);
    });
    QObject::connect(slider, &QSlider::valueChanged, slider, [var, scale](int position) {
        // The variable must already hold the typed text when the slider follows it, so bind the
        // entry first. A text that has no position differs from every position and is replaced
        // once the slider moves.
        if (scale.position_of(var->get()) != position) var->set(scale.text(position));
    });
    return slider;
}

}  // namespace ui
