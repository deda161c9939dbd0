#pragma once
// TCurve3D: the base of the planning objects that are polylines through user-placed 3D points,
// the panoramic curve and the nerve canal.
//
// It keeps the ordered control points (model coordinates, at most 500, in the point list of
// TObject3D), a ring of ten undo snapshots of them, their project keys (POINT_<i>:: after the
// base keys) and the editing steps the subclasses build their mouse handling on: append a point,
// insert one where a press meets the sampled curve, remove, move and pick a point, and the end of
// drawing.  Drawing and the mouse handlers are the subclasses'; so is the curve source, the
// sampled curve through the points, which the subclass creates, owns and points curveSource at.
//
// The slice tolerance says how close (model units) a point must lie to a 2D view's plane to be
// picked there; 0 makes every point pickable in every view (the nerve keeps its radius there).
//
// @sa TItem3D, TCurveSource

#include "TItem3D.h"

#include <array>
#include <vector>

class TCurveSource;

class TCurve3D : public TItem3D {
 public:
  // Mode of a press on the curve line that inserts a point on release; hovering over the line.
  static constexpr int kModeHoverLine = 2;
  static constexpr int kModeInsertOnLine = 10;

  TCurve3D();
  ~TCurve3D() override;

  // ---- undo --------------------------------------------------------------------------------------
  // Advances the ring and stores the points there; returns the slot.
  int SaveUndoState(int objectCreated) override;
  // The points of that slot back; 1.  A slot outside the ring or never saved changes nothing
  // and answers -1.
  int RestoreUndoState(int undoIndex) override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Kind 20 (_CURVE), no points (room for 500), no curve source, length 0, slice tolerance 0.
  void Reset() override;
  // Disabling an enabled curve finishes its drawing.
  void SetEnabled(int value) override;
  // Removes the point under the mouse and goes back to drawing (mode 23): nonzero when one was
  // removed.
  int DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) override;
  // More than one point.
  int IsComplete() override;
  // The base keys, then POINT_<i>:: with the three coordinates of each point.
  void SaveToXML(CXml* store, const QString& prefix) override;
  // The base keys, then SHAPE_POINTS points (at most 500; a missing or unreadable point keeps its
  // old value); not modified afterwards.  A missing count leaves the points as they were.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  // -1 when hidden; -2 on the info box; -1 when disabled; else the first point near the view's
  // slice (slice tolerance) within pick distance, or -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Mode 0, drawing 0, disabled; a complete curve also ends the 3D collection's creation mode.
  void FinishDrawing() override;
  // Marks the curve modified; false when it holds 500 points (silently) or without a view;
  // else the world point under pos becomes the last point.
  bool AppendPoint(const double pos[2], TWidget2D* widget) override;

  // ---- own operations --------------------------------------------------------------------------
  // Removes point `index` (the point count itself removes the last one); marks modified.  Other
  // indices change nothing.
  virtual void RemovePoint(int index);
  virtual void ClearPoints();
  // Adds the world way from `from` to `to` (pixel positions in the view) to the point; does not
  // mark the curve modified.
  virtual void MovePointBy(int index, const double from[2], const double to[2], TWidget2D* widget);
  // Info line 0: "<name> <count> points", when the curve has an info box.
  virtual void UpdateInfoText();

  // The sample of a densely sampled curve nearest the press: from the first sample within pick
  // distance, forward while the distances to the pressed world point do not grow; -1 when no
  // sample is within pick distance.
  int FindCurveSample(const double pos[2], TWidget2D* widget, const double (*samples)[3],
                      int count);
  // Inserts the curve sample under the press between the two control points whose own samples
  // bracket it; appends the press when none do, for fewer than two points or without samples.
  // A full curve shows "Too many points in polygon." and stays as it is.  True when a point was
  // added.
  bool InsertPointOnCurve(const double pos[2], TWidget2D* widget, const double (*samples)[3],
                          int count);
  // The summed length of the curve source's samples (model units); 0 without a source.
  void UpdateLength();
  // Ends a point or info-box drag: no active point, back to drawing (or idle), arrow cursor.
  void EndDrag(TWidget2D* widget);

  // The active point into out: 1 when there is one, else 0.
  int GetActivePoint(double out[3]) const;
  using TObject3D::GetActivePoint;
  double GetLength() const { return length; }
  double GetSliceTolerance() const { return sliceTolerance; }
  void SetSliceTolerance(double value) { sliceTolerance = value; }
  TCurveSource* GetCurveSource() const { return curveSource; }

 protected:
  struct Snapshot {
    bool saved = false;
    int count = 0;
    std::vector<std::array<double, 3>> points;
  };

  std::array<Snapshot, kUndoRingSize> snapshots;
  // Owned by the subclass.
  TCurveSource* curveSource = nullptr;
  double length = 0;
  double sliceTolerance = 0;
};
