#pragma once
// x3DPointsRepresentation: editable control points drawn as spheres, one colour entry per point
// (0 normal, 1 highlighted).  The points belong to the caller's vtkPolyData; a tool edits them
// through this class (or itself, then only the colour entries go through here) and hears of every
// change through the change callback.  Only the first pickable-count points can be picked or moved
// all at once.
//
// @warning GUI thread only.

#include "xRenderProperty.h"

#include <vtkSmartPointer.h>

#include <memory>
#include <vtkType.h>

#include <cstdint>
#include <functional>
#include <vector>

class vtkAbstractTransform;
class xViewProps;
class vtkActor;
class vtkGlyph3D;
class vtkPoints;
class vtkPolyData;
class vtkSphereSource;
class vtkTransformPolyDataFilter;
class vtkUnsignedCharArray;
class xUndo;

class x3DPointsRepresentation : public xRenderProperty {
 public:
  // transform (may be null) places the points in the world; resolution is the spheres'.
  x3DPointsRepresentation(vtkPolyData* points, double radius, const std::uint8_t color[3],
                          const std::uint8_t highlight[3], vtkAbstractTransform* transform,
                          int resolution);
  ~x3DPointsRepresentation() override;
  // Shows the actor in the CAD 3D views as they are shown or updated.
  void OnViewEvent(xViewWidget* view, int code) override;
  x3DPointsRepresentation(const x3DPointsRepresentation&) = delete;
  x3DPointsRepresentation& operator=(const x3DPointsRepresentation&) = delete;

  vtkActor* GetActor() const;
  vtkPoints* GetPoints() const;
  vtkPolyData* GetPolyData() const { return polyData; }
  vtkIdType GetNumberOfPoints() const;
  double GetRadius() const { return radius; }

  // -1 (the default) makes every point pickable.
  void SetPickableCount(vtkIdType count) { pickableCount = count; }
  void SetPickable(bool on);
  // The spheres' radius, also the pick radius.
  void SetRadius(double value);
  // Main (false) or overlay renderer: the actor leaves every view, the next view event puts it in
  // the right renderer.
  void SetOverlay(bool on);

  // Positions are world positions, stored in the transform's source frame.
  // Appends the position (when not null) and a colour entry; returns the new index.
  vtkIdType AddPoint(const float* position, int colorIndex);
  // Inserts the position (when not null) and a colour entry at index.
  void InsertPoint(const float* position, vtkIdType index, bool highlight);
  // Removes the colour entry and, unless colourOnly, the point.
  void RemovePoint(vtkIdType index, bool colourOnly);
  // Puts point index at the world position; an index out of range changes nothing.
  void SetPoint(vtkIdType index, const float position[3]);
  // World offsets, taken through the inverse of the transform when there is one.
  void MovePoint(vtkIdType index, const float offset[3]);
  void MovePickablePoints(const float offset[3]);
  void HighlightPoint(vtkIdType index);
  void UnhighlightPoint(vtkIdType index);
  bool IsHighlighted(vtkIdType index) const;
  // The nearest pickable point whose sphere (1.5 radii) p lies in, measured across direction
  // (the view direction) when given; false when none.
  bool PickPoint(const float p[3], vtkIdType* index, const float* direction) const;
  // The world position of point index.
  void GetWorldPoint(vtkIdType index, double out[3]) const;
  void Clear();

  // The colour entries (for undo snapshots); Set rebuilds the colours.
  const std::vector<std::uint8_t>& GetColorEntries() const { return entries; }
  void SetColorEntries(const std::vector<std::uint8_t>& values);

  // Called after every change of the points made here, and by owners after their own.
  void SetChangeCallback(std::function<void()> callback) { changed = std::move(callback); }
  void PointsChanged();

  // The owner the points' undo records are stored under (the tool holding the representation),
  // so they leave the history with it.  Without an owner no undo record is made.
  void SetUndoOwner(xUndo* owner) { undoOwner = owner; }
  xUndo* GetUndoOwner() const { return undoOwner; }

 private:
  void RebuildColors();
  vtkIdType PickableCount() const;
  void ToLocalOffset(const float world[3], float local[3]) const;
  void ToLocalPoint(const float world[3], double local[3]) const;

  vtkSmartPointer<vtkPolyData> polyData;
  vtkSmartPointer<vtkAbstractTransform> transform;
  vtkSmartPointer<vtkSphereSource> sphere;
  vtkSmartPointer<vtkTransformPolyDataFilter> placed;
  vtkSmartPointer<vtkGlyph3D> glyphs;
  vtkSmartPointer<vtkUnsignedCharArray> colors;
  vtkSmartPointer<vtkActor> actor;
  std::unique_ptr<xViewProps> viewProps;
  std::vector<std::uint8_t> entries;
  std::uint8_t normalColor[3];
  std::uint8_t highlightColor[3];
  double radius;
  vtkIdType pickableCount = -1;
  bool overlay = false;
  std::function<void()> changed;
  xUndo* undoOwner = nullptr;
};

// Opens an undo group "Points Modified" (unless one is open, then the record joins it) holding a
// snapshot of the points and their colour entries, stored under the representation's undo owner;
// undo and redo swap the snapshot in.  refresh renders the views after undo and redo.
void AddPointsModifiedUndo(x3DPointsRepresentation* points, bool refresh);
