#pragma once
// TSelectionCurve: a contour of points picked on a model in the 3D view (the bite margin, the
// outline of a guide or a tray).  Every point keeps where it was picked (world point, the picked
// mesh point id and cell id); the ids drive the main window's region cut.
//
// It shows a marker at each point (kMarkerColour; the point under the pointer or being dragged
// kHighlightColour) and a thin tube (0.5 mm thick) along a Kochanek spline through the points.
// Every change rebuilds the spline and the tube; a curve of fewer than two points has no tube.
// Markers are the planner's markers (TViewServices::CreateViewMarker), shown in the render
// window given at construction (the main window's 3D render window by default); without a main
// window none are made.  Their actors join that window's pick list while they live.  The tube
// itself is never picked: picks go through it to the model under it.
//
// All points lie on one mesh object, the one the first point was picked on: the ids only mean
// something on that mesh, so a point offered on another object is refused.  A curve holds at most
// kMaxPoints points; further points are refused without notice.  Indices outside the curve change
// nothing.
//
// The curve is an undo object: a snapshot holds its points, their ids and their mesh; restoring
// one rebuilds the markers and the tube.
//
// TSelectionCurve (the 3D view's contour tool): the contour itself is whole (points and ids on
// one mesh, markers, spline tube, undo); nothing in the running program switches the contour
// tool on yet: the model-creation panel does when its page opens and by its Clear button, and
// that panel is still the least one (TCreateModelWidget).
//
// @warning GUI thread only.
//
// @sa TWidget3D::SetSelectionCurve, TfrmMainForm::CutSelectedRegion, TKochanekSpline

#include "TCurveVTK.h"

#include <QColor>
#include <QPointer>

#include <vtkType.h>

#include <array>
#include <memory>
#include <vector>

class TRenderWindow;
class TViewMarker;
class vtkProp;
class vtkRenderer;

class TSelectionCurve : public TCurveVTK {
  Q_OBJECT

 public:
  static constexpr int kMaxPoints = 256;
  static const QColor kMarkerColour;     // (246, 170, 51)
  static const QColor kHighlightColour;  // green

  // The tube goes into `renderer` (may be null: no tube is shown), the markers into
  // `markerWindow` (null: the main window's 3D render window).
  explicit TSelectionCurve(vtkRenderer* renderer, TRenderWindow* markerWindow = nullptr);
  ~TSelectionCurve() override;

  struct Point {
    std::array<double, 3> position{{0, 0, 0}};
    vtkIdType pointId = -1;
    vtkIdType cellId = -1;
  };

  // Appends a point picked on `mesh`; false (nothing changed) when the curve is full, the point
  // id is negative, or the mesh is not the one of the points already there.
  bool AddPoint(const double point[3], vtkIdType pointId, vtkIdType cellId, TPolyObjectVTK* mesh);
  // Replaces point i; false for an index outside or another mesh than the curve's.
  bool SetContourPoint(int index, const double point[3], vtkIdType pointId, vtkIdType cellId,
                       TPolyObjectVTK* mesh);
  // Deletes point i with its ids and marker; false (nothing changed) for an index outside.  The
  // mesh is forgotten with the last point.
  bool RemovePoint(int index);
  // Makes the markers and the tube anew from the points; returns the point count.
  int RebuildContour();

  int PointCount() const { return int(points.size()); }
  const Point& GetPoint(int index) const { return points.at(size_t(index)); }
  // The picked ids in point order.
  std::vector<vtkIdType> GetPointIds() const;
  std::vector<vtkIdType> GetCellIds() const;
  // The mesh the points lie on; null without points or once the mesh is destroyed.
  TPolyObjectVTK* GetMesh() const;

  // The index of the point whose marker actor is `prop`, -1 for null or any other prop.
  int FindMarker(const vtkProp* prop) const;
  // Every marker in kMarkerColour; marker i (when inside) in kHighlightColour.  The highlight
  // stays on that point through rebuilds; -1 highlights none.
  void HighlightMarker(int index);
  int GetHighlighted() const { return highlighted; }
  int MarkerCount() const { return int(markers.size()); }
  TViewMarker* GetMarker(int index) const;
  // The colour marker i's actor shows now (invalid for an index outside or a marker without
  // an actor).
  QColor GetMarkerColour(int index) const;
  // Whether picks can hit the markers (a dragged point must not hide the surface under it).
  void SetPickable(bool on);

  int SaveUndoState(int objectCreated) override;
  int RestoreUndoState(int index) override;

 private:
  void MakeMarkers();
  void DropMarkers(size_t keep);
  void BuildSplineTube();

  QPointer<TRenderWindow> markerWindow;
  std::vector<Point> points;
  std::vector<std::unique_ptr<TViewMarker>> markers;
  QPointer<TPolyObjectVTK> mesh;
  bool meshSet = false;
  bool pickable = true;
  int highlighted = -1;
  struct Snapshot {
    std::vector<Point> points;
    QPointer<TPolyObjectVTK> mesh;
    bool meshSet = false;
    bool saved = false;
  };
  std::array<Snapshot, kUndoRingSize> snapshots;
};
