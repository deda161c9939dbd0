#pragma once
// TSelectionCurve3D: a contour of points picked on a model in the 3D view (the bite margin, the
// outline of a guide or a tray).  Every point keeps where it was picked (world point, the picked
// mesh point id and cell id) and shows as a small sphere in the view's colour (246, 170, 51); the
// point under the pointer or being dragged shows green.
//
// All points lie on one mesh object, the one the first point was picked on: the ids only mean
// something on that mesh, so a point offered on another object is refused.  A curve holds at most
// kMaxPoints points; further points are refused.
//
// The curve is an undo object: a snapshot holds its points and their mesh.
//
// @warning GUI thread only.  The renderer is held while the curve lives; the spheres leave it
// with the curve.
//
// @sa TWidget3D::SetSelectionCurve, TPolyObjectVTK::CutSelectedRegion

#include "TUndoObject.h"

#include <QColor>
#include <QPointer>

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <array>
#include <vector>

class TPolyObjectVTK;
class vtkActor;
class vtkProp;
class vtkRenderer;

class TSelectionCurve3D : public TUndoObject {
  Q_OBJECT

 public:
  static constexpr int kMaxPoints = 256;
  static const QColor kPointColour;      // (246, 170, 51)
  static const QColor kHighlightColour;  // green

  // The spheres go into `renderer` (may be null: nothing is shown); radius in world units.
  TSelectionCurve3D(vtkRenderer* renderer, double radius);
  ~TSelectionCurve3D() override;

  struct Point {
    std::array<double, 3> position{{0, 0, 0}};
    vtkIdType pointId = -1;
    vtkIdType cellId = -1;
  };

  // Appends a point picked on `mesh`; false (nothing changed) when the curve is full, the point
  // id is negative, or the mesh is not the one of the points already there.
  bool AddPoint(const double position[3], vtkIdType pointId, vtkIdType cellId,
                TPolyObjectVTK* mesh);
  // Moves point i; false for an index outside or another mesh than the curve's.
  bool MovePoint(int index, const double position[3], vtkIdType pointId, vtkIdType cellId,
                 TPolyObjectVTK* mesh);
  // Deletes point i (false for an index outside); the mesh is forgotten with the last point.
  bool DeletePoint(int index);

  int PointCount() const { return int(points.size()); }
  const Point& GetPoint(int index) const { return points.at(size_t(index)); }
  // The index of the point whose sphere is `prop`, -1 for any other prop.
  int FindPoint(const vtkProp* prop) const;
  // The mesh the points lie on; null without points or once the mesh is destroyed.
  TPolyObjectVTK* GetMesh() const;

  // Point i shows green, all others in the curve's colour; -1 highlights none.
  void Highlight(int index);
  int GetHighlighted() const { return highlighted; }
  // The colour point i's sphere shows now (invalid for an index outside).
  QColor GetPointColour(int index) const;
  // Whether picks can hit the spheres (a dragged point must not hide the surface under it).
  void SetPickable(bool on);

  int SaveUndoState(int objectCreated) override;
  int RestoreUndoState(int index) override;

 private:
  vtkSmartPointer<vtkActor> MakeSphere(const double position[3]) const;
  void RebuildSpheres();

  vtkSmartPointer<vtkRenderer> renderer;
  double radius = 1.0;
  std::vector<Point> points;
  std::vector<vtkSmartPointer<vtkActor>> spheres;
  QPointer<TPolyObjectVTK> mesh;
  bool meshSet = false;
  int highlighted = -1;
  struct Snapshot {
    std::vector<Point> points;
    QPointer<TPolyObjectVTK> mesh;
    bool meshSet = false;
    bool saved = false;
  };
  std::array<Snapshot, kUndoRingSize> snapshots;
};
