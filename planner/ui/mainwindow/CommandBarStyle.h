#pragma once
// The look and place of the planner window's own command bars: the menu bar, the tool bars and the
// status line, in the theme of the rest of the window (black ground, white text, #282828 under the
// mouse, orange #ff8c3c for what is checked or open, grey when disabled), with their menus.  The
// window's top bar stands at its top: the menu bar's entries show in a row of the top bar and the
// tool bars stand under the views.

#include <QString>

class QMainWindow;
class QMenuBar;

namespace vl::form {

// The style sheet of the menu bar and the tool bars, their buttons and the menus they open.
QString CommandBarStyleSheet();

// Gives the window's menu bar, its tool bars and its central widget's ground and status line the
// style; with a menu row (the top bar's), the menu bar hides and its entries, also the ones added
// later, show in the row.  The tool bars, and the ones the window gains later, move to the bottom
// tool bar area.
void ApplyCommandBarStyle(QMainWindow& window, QMenuBar* menuRow = nullptr);

}  // namespace vl::form
