#pragma once
// x3DPointsRepresentation: editable control points drawn as sphere glyphs, one RGBA colour per
// point.  The points belong to the caller's vtkPolyData (shared, kept as float coordinates); a
// tool edits them through this class, or itself and then only the colours go through here.  Only
// the first pickable-count points can be picked and moved all at once, and only they are drawn
// opaque: a full recolouring gives the points past that count alpha 0.  A new representation's
// pickable count is its number of points.
//
// Positions are given and handed back in world coordinates; with a transform they are stored in
// its source frame (the transform is the actor's user transform).
//
// The representation owns the "Points Modified" undo records of its points (a tool may name
// another owner for them, SetUndoOwner); they leave the history with it, and a record kept under
// another owner does nothing once the representation is gone.
//
// @warning GUI thread only.

#include "xRenderProperty.h"
#include "xUndo.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <cstdint>
#include <functional>
#include <memory>

class vtkAbstractTransform;
class vtkActor;
class vtkGlyph3DMapper;
class vtkPoints;
class vtkPolyData;
class vtkSphereSource;
class vtkTransformPolyDataFilter;
class vtkUnsignedCharArray;
class xViewProps;

class x3DPointsRepresentation : public xRenderProperty, public xUndo {
 public:
  // points may be null (an empty xPolyData is made); transform (may be null) places the points in the
  // world; resolution is the spheres' theta and phi resolution.
  x3DPointsRepresentation(vtkPolyData* points, double radius, const std::uint8_t color[3],
                          const std::uint8_t highlight[3], vtkAbstractTransform* transform,
                          int resolution);
  ~x3DPointsRepresentation() override;
  x3DPointsRepresentation(const x3DPointsRepresentation&) = delete;
  x3DPointsRepresentation& operator=(const x3DPointsRepresentation&) = delete;

  // Shows the actor in the CAD 3D views as they are shown or updated.
  void OnViewEvent(xViewWidget* view, int code) override;

  vtkActor* GetActor() const;
  vtkPoints* GetPoints() const;
  vtkPolyData* GetPolyData() const { return polyData; }
  // The point colours ("colors", RGBA), the points' scalars.
  vtkUnsignedCharArray* GetColors() const { return colors; }
  vtkIdType GetNumberOfPoints() const;
  double GetRadius() const { return radius; }
  vtkIdType GetPickableCount() const { return pickableCount; }

  // Recolours every point, none highlighted; the largest count makes every point pickable.
  void SetPickableCount(vtkIdType count);
  // The actor's pickability in the views (off when made).
  void SetPickable(bool on);
  // The spheres' radius, also the pick radius.
  void SetRadius(double value);
  // Main (false) or overlay renderer: the actor leaves every view, the next view event puts it in
  // the right renderer.
  void SetOverlay(bool on);

  // Appends the position (when not null) and an opaque colour (0 normal, 1 highlight); returns
  // the index of the last point.
  vtkIdType AddPoint(const float* position, int colorIndex);
  // Inserts the position (when not null) at index, shifting the following points, then recolours
  // every point with that one highlighted when highlight is set.
  void InsertPoint(const float* position, vtkIdType index, bool highlight);
  // Removes the colour and, unless keepPoint (the owner removed the point itself), the point.
  void RemovePoint(vtkIdType index, bool keepPoint);
  // Puts point index at the world position.
  void SetPoint(vtkIdType index, const float position[3]);
  // World offsets, taken into the points' frame as vectors.
  void MovePoint(vtkIdType index, const float offset[3]);
  // Moves the first min(count, pickable count) points.
  void MoveAllPoints(const float offset[3]);
  void HighlightPoint(vtkIdType index);
  void UnhighlightPoint(vtkIdType index);
  // The point carries the highlight colour.
  bool IsHighlighted(vtkIdType index) const;
  // Indices outside the points (for colours: outside the colours) change nothing in all of these.

  // The nearest pickable point to p (in the points' frame; with a view direction measured across
  // it), when it lies within the radius.  *index holds the previous pick on entry, which goes back
  // to the normal colour, and the result (or -1) on return; the result is highlighted.  False
  // without points (index untouched) and when nothing is within reach.
  bool PickPoint(const float p[3], vtkIdType* index, const float* direction);
  bool PickPoint(const double p[3], vtkIdType* index, const double* direction);
  // The world position of point index.
  void GetWorldPoint(vtkIdType index, double out[3]) const;
  void Clear();
  // Every point in the normal colour except highlighted (-1: none); alpha by the pickable count.
  void Recolor(vtkIdType highlighted = -1);

  // Called after every change of the points made here, and after undo and redo.
  void SetChangeCallback(std::function<void()> callback) { changed = std::move(callback); }
  void NotifyChanged();

  // The owner the points' undo records are kept under (this representation unless set).
  void SetUndoOwner(xUndo* owner) { undoOwner = owner ? owner : this; }
  xUndo* GetUndoOwner() const { return undoOwner; }
  // Expires when the representation goes; its undo records hold it.
  std::weak_ptr<const bool> GetLifetime() const { return lifetime; }

 private:
  void SetColor(vtkIdType index, const std::uint8_t rgb[3]);
  void ToLocalOffset(const double world[3], double local[3]) const;
  void ToLocalPoint(const double world[3], double local[3]) const;
  vtkIdType PickableRange() const;

  vtkSmartPointer<vtkPolyData> polyData;
  vtkSmartPointer<vtkAbstractTransform> transform;
  vtkSmartPointer<vtkSphereSource> sphere;
  vtkSmartPointer<vtkTransformPolyDataFilter> placed;
  vtkSmartPointer<vtkUnsignedCharArray> colors;
  vtkSmartPointer<vtkGlyph3DMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  std::unique_ptr<xViewProps> viewProps;
  std::uint8_t normalColor[3];
  std::uint8_t highlightColor[3];
  double radius;
  vtkIdType pickableCount = 0;
  bool overlay = false;
  std::function<void()> changed;
  xUndo* undoOwner = this;
  std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
};

// Records the current points for undo: unless join is set and the undo manager can reopen its
// last group, a new group "Points Modified" is opened; the record joins it under the
// representation's undo owner and the group is closed.  With a group already open the record
// joins that one.  The views are rendered after undo and redo.
void AddPointsModifiedUndo(x3DPointsRepresentation* points, bool join);
