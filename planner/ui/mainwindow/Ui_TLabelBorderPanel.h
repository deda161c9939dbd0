#pragma once
// Ui_TLabelBorderPanel: the labelled view frame: a dark panel with a clickable title at the top, a
// white rule under it and an empty area below that takes the rest of the height.  The area only
// marks a rectangle: the layout arrangement lays a view window exactly over it, so the view shows
// inside the frame under its title, while the area itself stays empty.
// A plain form structure; the widgets belong to the host through Qt parenthood, the layouts to
// the widget or layout they are installed in.

#include "TClickLabel.h"

#include <QLabel>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

struct Ui_TLabelBorderPanel {
  QVBoxLayout* verticalLayout = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  // Double click: the framed view goes full screen (the main window connects it).
  TClickLabel* title = nullptr;
  QLabel* labelBorderLine = nullptr;
  // The placeholder of the framed view window.
  QWidget* labelBorderPnl = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;

  void setupUi(QWidget* host);
};
