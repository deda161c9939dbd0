#pragma once
// TInfoBox: the few lines of shadowed text a 2D view draws next to a planning object, anchored
// at a 3D point and movable by the user.  It is the tInfo member of TObject3D, owned by the
// object; the items fill its lines and anchor and call its layout, drawing and hit test from
// their own handlers.
//
// The box has no view of its own: every layout, drawing and hit test recomputes its rectangle
// (widget pixels, inclusive edges) in the view given, so after a layout the rectangle belongs to
// that view.  The box hangs below and to the right of its anchor: left and top are the anchor's
// pixel position (truncated), the width is the widest line, the height the font's line height
// times the line count.
//
// Font: the box's own font, or, when the view's text-size override is on and its size is at
// least 1, the family of the main window's overlay font at size / 12 points.
//
// The box owns an optional line graph (TInfoGraph), hidden until the owning item shows it; a
// visible graph is drawn 30 pixels below the box's top, a third of the view's width wide.
//
// @sa TInfoGraph, TObject3D

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TInfoGraph;
class TWidget2D;

class TInfoBox {
 public:
  TInfoBox();
  ~TInfoBox();
  TInfoBox(const TInfoBox&) = delete;
  TInfoBox& operator=(const TInfoBox&) = delete;

  // ---- lines ---------------------------------------------------------------------------------
  // Discards all lines and makes `count` empty ones (a negative count makes none).
  void SetLineCount(int count);
  int GetLineCount() const { return static_cast<int>(lines.size()); }
  // Replaces line `index`; an index outside the lines is ignored.
  void SetLine(const QString& text, int index);
  // Copies GetLineCount() texts from the array, in order (the array must hold that many).
  void SetLines(const QString* texts);
  // Copies the texts into the lines, in order, as far as both reach; lines beyond the list keep
  // their text and texts beyond the line count are dropped.
  void SetLines(const QStringList& texts);
  // A copy of line `index`; a null string outside the lines.
  QString GetLine(int index) const;

  // ---- anchor, font, colour ------------------------------------------------------------------
  // The 3D world position of the box's top-left corner (model coordinates).
  void SetAnchor(const double point[3]);
  void GetAnchor(double out[3]) const;
  void SetFont(const QFont& font);
  QFont GetFont() const { return font; }
  QString GetFontFamily() const { return fontFamily; }
  void SetTextColor(const QColor& colour) { textColor = colour; }
  QColor GetTextColor() const { return textColor; }

  // ---- view operations -----------------------------------------------------------------------
  // Recomputes the rectangle in the view; leaves the chosen font set on the view.
  void Layout(TWidget2D* widget);
  // Layout, then the lines, each shadowed: line i at baseline top + (i + 1) * line height; then,
  // when the graph is visible, the graph placed at (left, top + 30).
  void Draw(TWidget2D* widget);
  // A small raised text right after the end of line `lineIndex` (the superscript "3" of a cubic
  // unit), half the line height in points, in the overlay font's family: black, then the text
  // colour one pixel right and down, its baseline half a line above the line's.  The line is
  // measured in the font the box's lines are drawn in.  An index outside the lines draws nothing.
  void DrawLineSuffix(TWidget2D* widget, const QString& text, int lineIndex);
  // With a view, lays out first; then true when the point (truncated to whole pixels) lies inside
  // the rectangle, edges included.
  bool HitTest(double x, double y, TWidget2D* widget);
  // Moves the rectangle by (-dx, -dy) and, with a view, the anchor by the same pixel offset.
  // Callers pass the previous mouse position minus the current one.
  void MoveBy(int dx, int dy, TWidget2D* widget);
  // True when the graph is visible and the point lies strictly inside the graph's rectangle (as
  // placed by the last Draw).
  bool GraphHitTest(double x, double y) const;
  // The point on the segment start -> end at the graph cursor's x value (scene units from start):
  // true with `out` set when the graph is visible, has data and the segment is at least 1e-5
  // long; false otherwise, `out` unchanged.
  bool GetGraphCursorPoint(const double start[3], const double end[3], double out[3]) const;

  // The rectangle of the last layout (inclusive edges: right = left + widest line).
  int GetLeft() const { return left; }
  int GetTop() const { return top; }
  int GetRight() const { return right; }
  int GetBottom() const { return bottom; }
  int GetWidestLine() const { return widestLine; }
  // The same rectangle as a QRect (inclusive edges, as QRect has them).
  QRect GetRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
  // The anchor's coordinates, for callers that read it in place.
  const double* GetAnchorData() const { return anchor; }

  // The optional graph, owned by the box; hidden until its owner shows it.
  TInfoGraph* GetGraph() const { return graph.get(); }

 private:
  // Sets the font the lines are drawn in on the view: the override font or the box's own.
  void ApplyLineFont(TWidget2D* widget) const;

  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  QColor textColor = Qt::white;
  std::vector<QString> lines;
  QString fontFamily;
  QFont font;
  int widestLine = 0;
  double anchor[3] = {0, 0, 0};
  std::unique_ptr<TInfoGraph> graph;
};
