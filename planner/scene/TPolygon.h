#pragma once
// TPolygon: a closed outline the user draws point by point, or freehand, in one view.  Its kind
// tells its two uses apart:
//  - area measurement (_POLYGON, "ROI"): drawn in a 2D view, its info box shows the enclosed area,
//    the perimeter and the mean, maximum, minimum and standard deviation of the grey values of the
//    image pixels inside the outline;
//  - sculpting polygon (_SCULPTING_POLYGON): drawn over the 3D view, it selects the screen area
//    inside the outline, or outside it when inverted; CutVolume then removes the voxels behind
//    that area along the viewing direction.
//
// The outline closes from the last point back to point 0.  Points are kept in model coordinates
// (saved and loaded by TItem2D); the pixel outline (screen polygon) and the image-pixel outline
// (image polygon) in the first registered view are derived from them by UpdatePolygons, which
// also recomputes the statistics of an area measurement that is not being drawn.
//
// Statistics count the image pixels whose integer position lies inside the image polygon
// (odd-even rule); each counts as a square of the volume's smallest spacing, so an outline with
// fewer than three points, or one that encloses no pixel centre, has area 0 and standard
// deviation -1.
//
// Interaction modes besides the base ones: 13 drawing (left presses add points, right presses
// remove the last one, a middle press with two points or more finishes; dragging with the left
// button adds a point each time the mouse went more than 10 pixels in x or y) and 27 sculpting
// pending (the mouse picks inside or outside, the next press cuts).
//
// IsInside is read by the sculpting cut from worker threads: it only reads the screen polygon
// and the inverted flag, which do not change while a cut runs.
//
// @sa TItem2D, TBrushPoly, TItem2DCollection

#include <QPolygonF>

#include "TItem2D.h"
#include "TObjectType.h"

class TPolygon : public TItem2D {
  Q_OBJECT

 public:
  // Interaction mode while the sculpting area is pending (the next press cuts).
  static constexpr int kModeSculptPending = 27;
  // Most points one outline can hold.
  static constexpr int kMaxPoints = 500;
  // A freehand drag adds a point once the mouse moved more than this many pixels in x or y.
  static constexpr int kFreehandStep = 10;

  TPolygon();
  ~TPolygon() override;

  // ---- TObject3D / TItem2D operations ----------------------------------------------------------
  // Kind _POLYGON, not inverted, statistics 0, capacity 500, the TItem2D reset, six info lines.
  void Reset() override;
  // The six info lines: area, perimeter, average, max, min, std dev.
  void UpdateMeasurement() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Yellow when selected, red when not.
  void SetSelected(int value) override;
  // The TItem2D load (the points), then UpdatePolygons and UpdateMeasurement.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  void ShowStatusText(int code) override;
  // The TObject3D pick: -2 on the info box, the first point within pick distance, else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Sculpting: mode 0, drawing 0, sculptingFinish.  Area: the TItem2D finish, the box at point 0,
  // polyFinish.  Both then UpdatePolygons and a refresh.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // ---- own virtual operations ------------------------------------------------------------------
  // Rebuilds the screen and image polygons in the first registered view and, for an area
  // measurement that is not being drawn, the statistics.
  virtual void UpdatePolygons();
  // Whether the pixel (x, y) of the view the item is drawn over lies in the selected area: inside
  // the screen polygon (odd-even rule), or outside it when inverted.  An outline that encloses no
  // area (fewer than three points, or all on one line) selects nothing, inverted or not.
  // Thread-safe: reads only.
  virtual bool IsInside(double x, double y) const;

  // ---- non-virtual -----------------------------------------------------------------------------
  // Area, perimeter and grey-value statistics of the image polygon in the first view.
  void ComputeStatistics();
  void SetInverted(int value) { inverted = value ? 1 : 0; }
  int IsInverted() const { return inverted; }
  // Kind _SCULPTING_POLYGON when set, _POLYGON when not.
  void SetSculpting(int value);
  bool IsSculpting() const { return type == _SCULPTING_POLYGON; }
  // Cuts the volume behind the selected area along the viewing direction of the 3D view.
  // Defined with the voxel-editing code (TPolygonCut.cpp).
  void CutVolume();

  // ---- results ---------------------------------------------------------------------------------
  double GetArea() const { return area; }
  double GetPerimeter() const { return perimeter; }
  double GetMinimum() const { return minimum; }
  double GetMaximum() const { return maximum; }
  double GetAverage() const { return average; }
  double GetStdDev() const { return stdDev; }
  // Image pixels counted by the last ComputeStatistics.
  int GetPixelCount() const { return pixelCount; }
  const QPolygonF& GetScreenPolygon() const { return screenPolygon; }
  const QPolygonF& GetImagePolygon() const { return imagePolygon; }

  // Odd-even test of a point against a closed outline; fewer than three points enclose nothing.
  static bool ContainsOddEven(const QPolygonF& outline, double x, double y);
  // Whether the outline encloses any area: three points or more, not all on one line.
  static bool EnclosesArea(const QPolygonF& outline);

 signals:
  void polyFinish(TObjectType type);
  void sculptingFinish(TObjectType type);

 protected:
  // The view the polygons and statistics are taken in: the current widget of the first registered
  // view; for an area measurement in a 2D view without one, its middle widget.
  TWidget2D* PolygonView() const;

  int inverted = 0;
  QPolygonF imagePolygon;
  double area = 0;
  double minimum = 0;
  double maximum = 0;
  double average = 0;
  double stdDev = 0;
  double perimeter = 0;
  int pixelCount = 0;
  QPolygonF screenPolygon;
  // EnclosesArea of the screen polygon, kept with it.
  bool screenEnclosesArea = false;
  int lastFreehand[2] = {0, 0};

 private:
  // A freehand stroke met the point capacity and said so.
  bool freehandRefused = false;
};
