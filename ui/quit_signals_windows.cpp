#include "ui/quit_signals.h"

namespace ui {

void close_on_quit_signals(QWidget*) {}

}  // namespace ui
