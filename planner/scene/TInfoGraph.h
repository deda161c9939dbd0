#pragma once
// TInfoGraph: the small line graph an info box can carry below its text (the grey-value profile
// of a distance measurement, with a movable cursor).
//
// It holds the graph's colours, the visible flag and the cursor index, which the owning item
// reads and writes directly, the samples and the plot rectangle in widget pixels (left, top,
// right, bottom; the left and bottom edges are the axes).  The graph is hidden until its owner
// shows it; its data stay until replaced.  TInfoBox owns it and places it below its text.
//
// The x values are sample numbers on the scale 0..count: the plot width is divided by the sample
// count, not by the x range.  The y range is scaled to the plot height; equal y values lie on the
// bottom axis.
//
// A graph of zero width or height cannot be drawn: Draw shows "Error:Graph:Zero width or
// height." after its axes, once until the graph is drawn again with a usable size (a modal box
// raised from every repaint would come back as soon as it was closed).
//
// @sa TInfoBox

#include <QColor>

#include <vector>

class TWidget2D;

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

  // ---- data ----------------------------------------------------------------------------------
  // Replaces the samples with `count` x and y values and records the largest and smallest y.
  // A count below 1 or a missing array is ignored: the graph keeps its data.
  void SetData(int count, const double* xValues, const double* yValues);
  // Drops every sample; the graph then draws its axes only.
  void Clear();
  int GetCount() const { return static_cast<int>(xValues.size()); }
  // Sample i; 0 outside 0..count-1.
  double GetX(int index) const;
  double GetY(int index) const;
  // Largest and smallest y value of the data (0 without data).
  double GetMaxY() const { return maxY; }
  double GetMinY() const { return minY; }

  // ---- placement -----------------------------------------------------------------------------
  // Stores left and top; with W the view's width in pixels the graph is W / 3 wide and
  // (W / 3) / 3 high (integer divisions; the height follows the width, not the view's height).
  // Without a view only left and top change.
  void Place(int left, int top, TWidget2D* widget);
  // Sets the plot rectangle directly (inclusive edges).
  void SetRect(int left, int top, int right, int bottom);
  int GetLeft() const { return left; }
  int GetTop() const { return top; }
  int GetRight() const { return right; }
  int GetBottom() const { return bottom; }

  // ---- drawing and the cursor ----------------------------------------------------------------
  // Axes, then (with a usable size and data) the curve, the axis labels (largest, middle and
  // smallest y, right-aligned against the y axis in the view's current font) and the cursor
  // line with its value.  The cursor index is clamped to the data and stored back.
  void Draw(TWidget2D* widget);
  // The cursor follows a mouse x: sample (x - left) / ((right - left) / count), clamped to the
  // data.  A zero step shows "Error:Graph:Zero width." and leaves the cursor; an empty graph
  // leaves it too.
  void SetCursorFromX(int x);
  // A negative index gives 0; else the index clamped to count - 1 (0 without data).
  void SetCursorIndex(int index);
  // True when visible and the point lies strictly inside the rectangle.
  bool Contains(double x, double y) const;
  // The pixel (doubles) of sample i in the current rectangle; false without data or when the
  // index is outside the data.
  bool SamplePixel(int index, double out[2]) const;

  // Truncates a pixel coordinate toward zero, saturated to a range far outside any view (a value
  // that is not a number gives 0), so that far-away anchors never overflow an int.
  static int ToPixel(double value);

  // Set by the owning item (the distance measurement toggles it from its context menu).
  bool visible = false;
  // The selected sample.
  int cursorIndex = 0;

 protected:
  QColor lineColor = Qt::white;
  QColor cursorColor = Qt::red;

 private:
  // The vertical scale: the plot height over the y range, 0.5 for a range below 1e-6.
  double VerticalScale(double height) const;

  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::vector<double> xValues;
  std::vector<double> yValues;
  double maxY = 0;
  double minY = 0;
  // The zero-size message was shown and the graph has not been drawn with a usable size since.
  bool zeroSizeReported = false;
};
