#pragma once

class QMainWindow;
class QSplitter;
class QTabWidget;

namespace ui {
class EntryTable;
}

namespace ui {

// The window's size, position, splitter positions and front tab across starts. They
// live in Qt's own settings store, beside the mod export's answers; the configuration
// file holds only the project.

// The stored size and position, or 760 x 780 in the middle of the screen at the first
// start; either moved inside the screen's free area, title bar included, and shrunk
// where that area is smaller.
void restore_window_geometry(QMainWindow* window);
void remember_window_geometry(const QMainWindow* window);

// Gives `splitter` (named by its object name) its stored positions and stores each move.
void keep_splitter_positions(QSplitter* splitter);

// Gives `table` (named by its object name) the column widths the user dragged before,
// and stores each drag.
void keep_column_widths(EntryTable* table);

// Brings the stored tab to the front and stores each change of tab.
void keep_front_tab(QTabWidget* tabs);

}  // namespace ui
