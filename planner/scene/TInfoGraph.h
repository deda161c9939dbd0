#pragma once
// TInfoGraph: the small line graph an info box can carry below its text (the grey-value profile
// of a distance measurement, with a movable cursor).
//
// It holds the graph's colours, the visible flag and the cursor index, which the owning item
// reads and writes directly.  The graph is hidden until its owner shows it; TInfoBox owns it.
//
// @sa TInfoBox

#include <QColor>

class TInfoGraph {
 public:
  TInfoGraph() = default;
  TInfoGraph(const TInfoGraph&) = delete;
  TInfoGraph& operator=(const TInfoGraph&) = delete;

  // Axes, curve and axis labels.
  void SetLineColor(const QColor& colour) { lineColor = colour; }
  QColor GetLineColor() const { return lineColor; }
  // The cursor line and its value label.
  void SetCursorColor(const QColor& colour) { cursorColor = colour; }
  QColor GetCursorColor() const { return cursorColor; }

  // Set by the owning item (the distance measurement toggles it from its context menu).
  bool visible = false;
  // The selected sample.
  int cursorIndex = 0;

 protected:
  QColor lineColor = Qt::white;
  QColor cursorColor = Qt::red;
};
