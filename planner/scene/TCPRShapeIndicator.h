#pragma once
// TCPRShapeIndicator: a stored arch shape (mandible, maxilla or custom outline) laid over the
// axial view; the current panoramic curve follows it.
//
// The item shows as one tinted hotspot icon at the shape's centre in the axial view.  The shape
// is a list of 2D points kept relative to that centre and normalised by the item's width, height
// and scale (0.5 at the centre).  Dragging the icon, changing the scale or the shape rebuilds the
// current panoramic curve (TItem3DCollection::GetCurrentCPR) from those points
// (ApplyShape); InputFormCurrentCPR turns the current curve, edited by hand, back into a shape
// that the panoramic tool box can store.
//
// Unlike the other 2D items its three points are image coordinates of the axial view (not
// model coordinates): point 0 is the centre, points 1 and 2 are handles a quarter of the width to
// the right of it and above it, renewed whenever the centre is set.  Only the centre is picked
// (8 image units each way, so the tolerance follows the zoom) and dragged.
//
// The shape arrays hold x, y and a third value that is carried along and never read.  Fewer than
// two shape points cannot make a curve: applying or loading such a shape reports "Not enough
// curve points for Pano" and keeps the previous one.
//
// Kind 18.  Modes: 0 idle, 18 dragging the centre.
//
// The main window's switch: Switch(2D collection, true) deletes any indicator of the collection,
// makes a new one through it, registers the axial pane with it and centres it there;
// Switch(2D collection, false) deletes it.
//
// @sa TItem2D, TCPRCurve, TItem2DCollection

#include "TCPRShapeKinds.h"
#include "TItem2D.h"

#include <vector>

class TItem2DCollection;

class TCPRShapeIndicator : public TItem2D {
  Q_OBJECT

 public:
  // Mouse state while the centre is dragged.
  static constexpr int kModeMoveCentre = 18;
  // Shape types.
  static constexpr int kMandible = vl::cpr_shape::kMandible;
  static constexpr int kMaxilla = vl::cpr_shape::kMaxilla;
  static constexpr int kCustom = vl::cpr_shape::kCustom;
  // Hit tolerance around the centre, image units, each way (limits excluded).
  static constexpr double kHitTolerance = 8.0;
  static constexpr double kDefaultWidth = vl::cpr_shape::kDefaultWidth;
  static constexpr double kDefaultHeight = vl::cpr_shape::kDefaultHeight;
  // The most shape points a stored shape may give: a panoramic curve holds no more.
  static constexpr int kMaxShapePoints = 500;

  TCPRShapeIndicator();
  ~TCPRShapeIndicator() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Kind 18, capacity 3, width 100, height 120, scale 1, custom shape, no shape points; the
  // TItem2D reset; three points.
  void Reset() override;
  // The icon at the centre, tinted with the colour; re-places the centre (renewing the handles).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Yellow when selected, red when not; then a refresh.
  void SetSelected(int value) override;
  // Registers the pane; the first pane with a 2D view also gives the item its owner view.
  void AddView(TPresenterWindow* window) override;
  // Rereads the current curve, then the base object keys and "WIDTH", "HEIGHT", "SCALE", "TYPE",
  // "ORIGINAL", "POINTNUM" and "POINT_<i>" under the prefix (the tool box's shape file uses "").
  void SaveToXML(CXml* store, const QString& prefix) override;
  // The same keys; does not rebuild the curve.  A shape of fewer than 2 points, of more than 500
  // or with a point that cannot be read keeps the previous shape and is reported.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  void ShowStatusText(int code) override;
  // -1 when not shown in the view; else the first point within 8 image units; else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // A press on the centre rereads the curve and starts the drag (claimed); anything else is not
  // claimed.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  // While dragging: the centre follows the mouse and the curve is rebuilt at once.
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends a drag; never claimed.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // ---- own operations --------------------------------------------------------------------------
  // The current panoramic curve's control points become the shape (relative to the centre, by
  // width, height and scale).  Without a curve or an axial view a message says so and nothing
  // changes.
  void InputFormCurrentCPR();
  // Places the shape around the centre and rebuilds the current panoramic curve from it through
  // the axial view.  False when nothing was rebuilt.
  bool ApplyShape();
  // The centre and the two handles; without a point the centre of the first registered view's
  // image ("cprshapeindicator owner not defined yet" without a view).
  void PlaceCentre(const double* imagePoint);
  // Both arrays for count points (contents undefined).
  void SetPointCount(int count);

  double GetScale() const { return scale; }
  void SetScale(double value) { scale = value; }
  int GetShapeType() const { return shapeType; }
  void SetShapeType(int value) { shapeType = value; }
  double GetWidth() const { return width; }
  double GetHeight() const { return height; }
  int GetShapePointCount() const { return shapePointCount; }
  // Shape point / placed point i (x, y, carried value); null outside.
  const double* GetShapePoint(int index) const;
  const double* GetInputPoint(int index) const;
  // The centre in image coordinates of the axial view.
  const double* GetCentre() const { return points.empty() ? nullptr : points[0].data(); }

  // The main window's on/off switch (see the class comment).  Returns the new indicator, null
  // when switched off or when none could be made.
  static TCPRShapeIndicator* Switch(TItem2DCollection* collection, bool on);

 private:
  // The event's position rounded to whole pixels.
  static void RoundedPosition(const QMouseEvent* event, double out[2]);

  double width = kDefaultWidth;
  double height = kDefaultHeight;
  double scale = 1.0;
  int shapeType = kCustom;
  int shapePointCount = 0;
  std::vector<double> inputPoints;  // shape placed in image coordinates, 3 per point
  std::vector<double> shapePoints;  // normalised shape, 3 per point
  double previousMouse[2] = {0, 0};
  double currentMouse[2] = {0, 0};
};
