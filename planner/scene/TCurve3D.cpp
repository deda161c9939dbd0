/*
 * Holds a curve's control points and the editing done on them: picking, appending, inserting,
 * moving, deleting, undo and storage. The points array keeps kMaxPoints slots from Reset on, and
 * pointCount tells how many of them are live, so edits change the count and not the array's size.
 * The smooth curve is a separate list of samples: insertion is given one to find the place for a
 * new point, and the length is summed over those of curveSource. Screen positions become world
 * points through the view in which the mouse acted.
 */
#include "TCurve3D.h"

#include "CXml.h"
#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

TCurve3D::TCurve3D() { TCurve3D::Reset(); }

TCurve3D::~TCurve3D() = default;

// ---- undo ----------------------------------------------------------------------------------

int TCurve3D::SaveUndoState(int objectCreated) {
  TItem3D::SaveUndoState(objectCreated);
  // The index is read after the base call, so the points go into the slot that is current once the
  // base has saved its part.
  if (undoIndex < 0 || undoIndex >= kUndoRingSize) return -1;
  Snapshot& snapshot = snapshots[static_cast<size_t>(undoIndex)];
  const int count = std::min(pointCount, kMaxPoints);
  snapshot.saved = true;
  snapshot.count = count;
  snapshot.points.assign(points.begin(), points.begin() + count);
  return undoIndex;
}

int TCurve3D::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) return -1;
  const Snapshot& snapshot = snapshots[static_cast<size_t>(index)];
  // Tested before the base restore, so a slot never filled changes nothing at all, neither the
  // points nor the base state.
  if (!snapshot.saved) return -1;
  // The deleted mark and visibility: the step that drew the first point made the curve.
  TItem3D::RestoreUndoState(index);
  // Only the live points were saved, so they overwrite the front of the array. Slots behind the
  // restored count may hold older values, which pointCount keeps out of use.
  std::copy(snapshot.points.begin(), snapshot.points.end(), points.begin());
  pointCount = snapshot.count;
  return 1;
}

// ---- base operations -----------------------------------------------------------------------

void TCurve3D::Reset() {
  TItem3D::Reset();
  type = _CURVE;
  pointCount = 0;
  // Room for every point a curve may hold, so insertions and loads can write any index.
  points.assign(static_cast<size_t>(kMaxPoints), {0, 0, 0});
  curveSource = nullptr;
  length = 0;
  sliceTolerance = 0;
}

void TCurve3D::SetEnabled(int value) {
  const bool wasEnabled = enabled != 0;
  enabled = value;
  // Only the change from enabled to disabled ends the drawing. FinishDrawing clears the field
  // directly and does not call back here, so the two cannot recurse.
  if (wasEnabled && value == 0) FinishDrawing();
}

int TCurve3D::DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  const int hit = FindPoint(pos, widget);
  if (hit < 0) return 0;  // nothing, or the info box
  RemovePoint(hit);
  interactionMode = kModeDrawing;
  return 1;
}

int TCurve3D::IsComplete() { return pointCount > 1 ? 1 : 0; }

void TCurve3D::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem3D::SaveToXML(store, prefix);
  for (int i = 0; i < pointCount; ++i) {
    store->SetDoubleArrayData(prefix + "POINT_" + QString::number(i) + "::",
                              points[static_cast<size_t>(i)].data(), 3);
  }
}

void TCurve3D::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem3D::LoadFromXML(store, prefix);
  int count = 0;
  if (store->GetIntData(prefix + "SHAPE_POINTS", count) == 0) {
    // The clamp keeps the loop inside the kMaxPoints slots: a stored -3 becomes 0, and a count
    // above the limit is cut to it.
    pointCount = std::clamp(count, 0, kMaxPoints);
    for (int i = 0; i < pointCount; ++i) {
      double value[3];
      if (store->GetDoubleArrayData(prefix + "POINT_" + QString::number(i) + "::", value, 3) != 0)
        continue;
      if (!std::isfinite(value[0]) || !std::isfinite(value[1]) || !std::isfinite(value[2]))
        continue;
      points[static_cast<size_t>(i)] = {value[0], value[1], value[2]};
    }
  }
  // Comes last, so a curve just loaded does not count as changed, whatever the steps above did to
  // the mark.
  SetModified(0);
}

int TCurve3D::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!visible) return kNoHit;
  // Tested before the enabled check, so the info box of a visible curve can still be grabbed after
  // drawing has ended, while its points cannot.
  if (tInfo && widget && tInfo->HitTest(pos[0], pos[1], widget)) return kInfoBoxHit;
  if (!enabled) return kNoHit;
  for (int i = 0; i < pointCount; ++i) {
    const double* point = points[static_cast<size_t>(i)].data();
    if (IsPointNearSlice(widget, point, sliceTolerance) && IsPointAt(point, pos, widget)) return i;
  }
  return kNoHit;
}

void TCurve3D::FinishDrawing() {
  TItem3D::FinishDrawing();
  interactionMode = kModeIdle;
  enabled = 0;
  // A curve of 0 or 1 points leaves the collection's mode as it is.
  if (IsComplete()) PlannerServices().ClearItem3DCollectionMode();
}

bool TCurve3D::AppendPoint(const double pos[2], TWidget2D* widget) {
  SetModified(1);
  if (pointCount >= kMaxPoints || !widget) return false;
  double world[3];
  widget->ScreenToWorld(pos[0], pos[1], world);
  points[static_cast<size_t>(pointCount)] = {world[0], world[1], world[2]};
  ++pointCount;
  return true;
}

// ---- own operations ------------------------------------------------------------------------

void TCurve3D::RemovePoint(int index) {
  if (index < 0 || index > pointCount || pointCount == 0) return;
  --pointCount;
  for (int i = index; i < pointCount; ++i) {
    points[static_cast<size_t>(i)] = points[static_cast<size_t>(i) + 1];
  }
  SetModified(1);
}

void TCurve3D::ClearPoints() {
  // Only the count is reset; the slots stay allocated and AppendPoint fills them again from index
  // 0.
  pointCount = 0;
  SetModified(1);
}

void TCurve3D::MovePointBy(int index, const double from[2], const double to[2],
                           TWidget2D* widget) {
  if (index < 0 || index >= pointCount || !widget) return;
  double a[3], b[3];
  widget->ScreenToWorld(from[0], from[1], a);
  widget->ScreenToWorld(to[0], to[1], b);
  std::array<double, 3>& point = points[static_cast<size_t>(index)];
  // Adds the way between the two positions, so a point grabbed slightly off its middle does not
  // jump: 10.4 with a move from 10 to 12 becomes 12.4.
  for (int c = 0; c < 3; ++c) point[static_cast<size_t>(c)] += b[c] - a[c];
}

void TCurve3D::UpdateInfoText() {
  if (!tInfo) return;
  tInfo->SetLine(name + " " + QString::number(pointCount) + " points", 0);
}

// Takes the first sample under the mouse, then walks on while the distance does not grow.
// Distances of 3, 1, 1, 2 end at the fourth and give the second sample, since a tie keeps the
// earlier one. Stopping there keeps a later stretch of the curve that passes the same spot from
// being chosen.
int TCurve3D::FindCurveSample(const double pos[2], TWidget2D* widget, const double (*samples)[3],
                              int count) {
  if (!samples || count <= 0 || !widget) return -1;
  int start = -1;
  for (int i = 0; i < count; ++i) {
    if (IsPointAt(samples[i], pos, widget)) {
      start = i;
      break;
    }
  }
  if (start < 0) return -1;
  double pressed[3];
  widget->ScreenToWorld(pos[0], pos[1], pressed);
  int best = start;
  double bestDistance = Distance(pressed, samples[start]);
  for (int i = start + 1; i < count; ++i) {
    const double d = Distance(pressed, samples[i]);
    if (d > bestDistance) break;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

bool TCurve3D::InsertPointOnCurve(const double pos[2], TWidget2D* widget,
                                  const double (*samples)[3], int count) {
  SetModified(1);
  if (pointCount < 2 || !samples || count <= 0) return AppendPoint(pos, widget);
  const int k = FindCurveSample(pos, widget, samples, count);
  // A null view also ends here, as FindCurveSample returns -1 for it and AppendPoint then returns
  // false. The code below can rely on a view.
  if (k < 0) return AppendPoint(pos, widget);

  int insertAt = -1;
  for (int i = 0; i + 1 < pointCount && insertAt < 0; ++i) {
    double ends[2][2];
    for (int e = 0; e < 2; ++e) {
      const double* point = points[static_cast<size_t>(i + e)].data();
      widget->ProjectToCPR(point);
      widget->WorldToScreen(point, ends[e]);
    }
    const int a = FindCurveSample(ends[0], widget, samples, count);
    const int b = FindCurveSample(ends[1], widget, samples, count);
    // The new point belongs between the two neighbours whose samples enclose the one clicked. With
    // control points at samples 0, 10 and 20 and a click at 14, the second pair fits and insertAt
    // is 2. The limits are excluded, so a click on a control point's own sample finds no gap and
    // is appended.
    if (a < k && k < b) insertAt = i + 1;
  }
  if (insertAt < 0) return AppendPoint(pos, widget);

  if (pointCount >= kMaxPoints) {
    ShowInformationMessage("Too many points in polygon.", PlannerServices().GetMainWindow());
    return false;
  }
  // Runs from the back, so each value is copied before its slot is overwritten: with 4 points and
  // insertAt 2, slot 3 goes to 4, then 2 to 3.
  for (int i = pointCount; i > insertAt; --i) {
    points[static_cast<size_t>(i)] = points[static_cast<size_t>(i) - 1];
  }
  // Uses the sample and not the mouse position, so the new point lies on the curve as drawn.
  points[static_cast<size_t>(insertAt)] = {samples[k][0], samples[k][1], samples[k][2]};
  ++pointCount;
  return true;
}

// Sums the straight pieces between neighbouring samples: (0,0,0), (3,4,0), (3,4,12) gives 5 + 12 =
// 17. One sample or none gives 0, while without a source the previous length stays.
void TCurve3D::UpdateLength() {
  if (!curveSource) return;
  length = 0;
  const int count = curveSource->GetSampleCount();
  const TCurveSource::Vec3* samples = curveSource->GetSamplePoints();
  for (int i = 1; i < count; ++i) length += Distance(samples[i - 1].data(), samples[i].data());
}

// Returns 0 and leaves out untouched when no point is active, so callers must check the result
// before using out.
int TCurve3D::GetActivePoint(double out[3]) const {
  if (activePoint < 0 || activePoint >= pointCount) return 0;
  const std::array<double, 3>& point = points[static_cast<size_t>(activePoint)];
  for (int c = 0; c < 3; ++c) out[c] = point[static_cast<size_t>(c)];
  return 1;
}

void TCurve3D::EndDrag(TWidget2D* widget) {
  activePoint = -1;
  // A drag can happen in the middle of drawing; going back to drawing mode then lets the next
  // click continue the curve.
  interactionMode = IsDrawing() ? kModeDrawing : kModeIdle;
  if (widget) widget->setCursor(Qt::ArrowCursor);
}
