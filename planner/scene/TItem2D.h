#pragma once
// TItem2D: the base of the overlays the user draws into one 2D view: distances, angles, the
// spacer, annotations, area polygons, the sculpting polygon and the panoramic shape indicator.
//
// What it adds to TObject3D:
//  - the owner widget, the view the item was drawn in (not owned; it may go away with a layout
//    change, the item then simply has none).  Only views of the owner's image type show the item,
//    and of those only the slices less than one model unit from the item's first point, unless
//    the item stays on top (then every view it is drawn in shows it, whatever the slice);
//  - its points in a project store: the base keys, then per point POINT_<i>:: with the three model
//    coordinates (17 significant digits, blank-separated).  Loading reads at most the point
//    capacity, keeps a point it cannot read at (0, 0, 0) and counts it (GetDamagedPointCount);
//  - the checkable "Always on top?" entry of the context menu;
//  - a bookmark of the views stored under the item's name when the user finishes drawing it
//    (never for items read from a project).
//
// Items start with stay on top 0 and an info box (tInfo) with the one line "(empty)".  A subclass
// constructor sets its kind and point capacity, then calls its Reset, which calls TItem2D::Reset
// and usually AllocateAllPoints.
//
// Picking has no info-box hit (FindPoint answers a point index or -1), and a view that does not
// show the item picks nothing.
//
// @sa TItem2DCollection, TObject3D, TInfoBox

#include <QPointer>

#include "TObject3D.h"

class TItem2D : public TObject3D {
  Q_OBJECT

 public:
  TItem2D();
  ~TItem2D() override;

  // The mode of a measurement whose next press places a point while that point follows the mouse.
  static constexpr int kModePlacing = 13;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Stay on top 0, a points table of point-capacity entries (none in use), a new info box with
  // the line "(empty)", no owner widget.  Kind, capacity and the other fields stay.
  void Reset() override;
  // 1 when the item stays on top; otherwise, visible and registered with a view, IsInSlice.
  int IsShownIn(TWidget2D* widget) override;
  void SaveToXML(CXml* store, const QString& prefix) override;
  // The base keys, then SHAPE_POINTS points (up to the capacity), UpdateMeasurement, the info box
  // at the first point, and the first view's current widget as owner (none for the 3D view).
  void LoadFromXML(CXml* store, const QString& prefix) override;
  // -1 in a view that does not show the item; else the first point within pick distance, or -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Drawn now (not loaded): stores a bookmark of the views under the name and marks it as an
  // item's bookmark (type 1); then the base finish (mode 0, drawing 0).
  void FinishDrawing() override;
  // The base menu, a separator and the checkable "Always on top?" (data "stayontop").
  void BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) override;
  // Also the info box's font.
  void SetFont(QFont font) override;

  // ---- own operations --------------------------------------------------------------------------
  // AllocatePoint up to the point capacity.
  virtual void AllocateAllPoints();
  // Whether the view shows the item's slice: never without an owner or in a view of another image
  // type; always in the 3D view and for the panoramic shape indicator; in a panoramic view after
  // UpdateMeasurement; else when the first point lies less than one model unit from the slice.
  virtual int IsInSlice(TWidget2D* widget);

  // The owner becomes the current 2D widget of the widget's pane (the widget itself when it has
  // no pane).
  void SetOwnerWidget(TWidget2D* widget);
  TWidget2D* GetOwnerWidget() const;
  // Points of the last LoadFromXML that could not be read (missing, short or not finite).
  int GetDamagedPointCount() const { return damagedPoints; }

 public slots:
  // The base handling; then "stayontop" sets stay on top from the action's check state, redraws
  // the item's views and ends any interaction (mode 0).
  void popupTriggered(QAction* action) override;

 protected:
  // Redraws the item's views and, when the widget's pane is not one of them (an item shown on
  // top in another view), that pane too.
  void RefreshIn(TWidget2D* widget);
  // Sets the widget's cursor (nothing without a widget).
  static void SetArrowCursor(TWidget2D* widget);
  // The event's position in widget pixels.
  static void EventPosition(const QMouseEvent* event, double out[2]);
  // Marks a point with a gradient disc of the diameter in pixels (in a panoramic view through the
  // plane of its nearest curve sample).
  static void DrawDisc(TWidget2D* widget, const double point[3], double diameter,
                       const QColor& colour);
  // Shows the text in the status bar; nothing for an empty text.
  static void ShowStatusMessage(const QString& text);
  // The selection colours of the measurements: yellow when selected, red when not; then redraws.
  void SetSelectedInColour(int value);

  // ---- mouse steps of the measurements --------------------------------------------------------
  // The event's position, which becomes the current mouse position and, on a press, the drag
  // start too.
  void TakePressPosition(const QMouseEvent* event, double pos[2]);
  void TakeMovePosition(const QMouseEvent* event, double pos[2]);
  // A press that placed nothing, with what FindPoint picked there: the info box starts dragging
  // the box (mode 3), a point dragging that point (mode 1), both with the arrow cursor and
  // answering 1; anything else leaves the item idle and answers 0.
  int StartDrag(int pick, TWidget2D* widget);
  // The active point moves by the mouse's way since the drag start (MovePoint), the position
  // becomes the drag start; arrow cursor.
  void MoveActivePoint(const double pos[2], TWidget2D* widget);
  // The info box follows the mouse (TInfoBox::MoveBy with drag start - position, in whole
  // pixels); the position becomes the drag start.
  void MoveInfoBox(const double pos[2], TWidget2D* widget);
  // Whole drag steps of a move: MoveActivePoint, status 1, RefreshIn; and MoveInfoBox with the
  // drag start rounded to whole pixels, status 3, RefreshIn.  Both answer 1.
  int DragActivePoint(const double pos[2], TWidget2D* widget);
  int DragInfoBox(const double pos[2], TWidget2D* widget);
  // A move with nothing dragged: when nothing is picked, status 0 and 0; else the arrow cursor,
  // the status HoverStatus gives for the pick, and 1.
  int Hover(const double pos[2], TWidget2D* widget);
  // The status code shown while hovering over a pick: 2 over a point, else 4 (the info box).
  virtual int HoverStatus(int pick) const;
  // A release: ends a drag (IsDragging; no active point, mode 0) and answers 0; while placing
  // answers 1, otherwise 0.
  int EndDrag();
  // Whether the mode is a drag that a release ends: a point or the info box.
  virtual bool IsDragging() const;

 private:
  QPointer<TWidget2D> ownerWidget;
  QAction* stayOnTopAction = nullptr;
  int damagedPoints = 0;
};
