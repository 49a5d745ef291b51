#pragma once

class QTabWidget;

namespace ui {

// Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous tab of `tabs` to the
// front from anywhere in its window, also from a path field or the tab bar; the last
// tab goes on to the first. The keys go with `tabs`.
void bind_tab_keys(QTabWidget* tabs);

}  // namespace ui
