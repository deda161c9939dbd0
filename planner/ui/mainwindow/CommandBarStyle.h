#pragma once
// The look of the planner window's own command bars: the menu bar, the tool bars under it and the
// status line, in the theme of the rest of the window (black ground, white text, #282828 under the
// mouse, orange #ff8c3c for what is checked or open, grey when disabled), with their menus.

#include <QString>

class QMainWindow;

namespace vl::form {

// The style sheet of the menu bar and the tool bars, their buttons and the menus they open.
QString CommandBarStyleSheet();

// Gives the window's menu bar, its tool bars and its central widget's ground and status line the
// style; tool bars the window gains later take it too.
void ApplyCommandBarStyle(QMainWindow& window);

}  // namespace vl::form
