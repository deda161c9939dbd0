#pragma once
// xEditShrinkingProfileWidget: the drawing and dragging of one abutment shrink's shrinking profile
// for the profile editor (tool 73): the deformed profile, its ring curve (a closed cardinal spline
// tube through the ring points) and its control points.  Of the N control points only the first
// N/2 can be picked: point 0 is the profile's centre, points 1 to N/2 - 1 the ring.  A drag moves
// the picked point only along one direction: towards the centre in horizontal mode, else (and
// always for the centre, which carries the whole ring along) along the abutment's insertion
// direction.  Each drag is one undo step "Points Modified"; undo and redo deform the profile
// again.  A shrink without a profile gets a widget that draws and picks nothing.
//
// @warning GUI thread only; the shrink must outlive the widget.

#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>

#include <memory>

class vtkCardinalSpline;
class vtkPolyData;
class vtkSplineFilter;
class x3DMeshRepresentation;
class x3DPointsRepresentation;
class xAbutmentShrink;

class xEditShrinkingProfileWidget : public xWidget {
 public:
  explicit xEditShrinkingProfileWidget(xAbutmentShrink* shrink);
  ~xEditShrinkingProfileWidget() override;

  QString GetTitle() const override { return QObject::tr("Edit Shrinking Profile"); }
  xAbutmentShrink* GetShrink() const { return shrink; }
  x3DPointsRepresentation* GetPointsRepresentation() const { return points.get(); }
  vtkPolyData* GetRing() const { return ring; }
  vtkIdType GetActivePoint() const { return active; }
  void SetVertical(bool on) { vertical = on; }
  bool IsVertical() const { return vertical; }

  // The main handler with the composite's pick record (which widget's points were hit, where).
  bool HandleMove(int x, int y, xViewWidget* view, const xWidgetHit* record);
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  void Redeform();

  xAbutmentShrink* shrink = nullptr;
  std::unique_ptr<x3DMeshRepresentation> profile;
  std::unique_ptr<x3DPointsRepresentation> points;
  std::unique_ptr<x3DMeshRepresentation> ringDrawing;
  vtkSmartPointer<vtkPolyData> pointsData;
  vtkSmartPointer<vtkPolyData> ring;
  vtkSmartPointer<vtkSplineFilter> spline;
  vtkSmartPointer<vtkCardinalSpline> cardinal;
  bool vertical = true;
  vtkIdType active = -1;
  double lastPoint[3] = {0, 0, 0};
  bool dragging = false;
  bool middleDown = false;
  // The last hover's pick record, for the press that follows it.
  xWidgetHit lastRecord;
};
