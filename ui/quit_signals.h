#pragma once

class QWidget;

namespace ui {

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal) close `window`
// the way Ctrl+Q does, so the settings are saved first. The handler only writes a byte
// to a socket; Qt's event loop reads it and closes the window. On Windows, where Qt
// turns a session's end into a close of its own, nothing is set up.
void close_on_quit_signals(QWidget* window);

}  // namespace ui
