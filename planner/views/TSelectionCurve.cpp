// The contour picked on a model in the 3D view: its points, markers, spline tube and undo ring.

#include "TSelectionCurve.h"

#include "PlannerGlobals.h"
#include "TKochanekSpline.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TViewMarker.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkWorldPointPicker.h>

const QColor TSelectionCurve::kMarkerColour(246, 170, 51);
const QColor TSelectionCurve::kHighlightColour(Qt::green);

namespace {

// Without a loaded data set one model unit counts as one millimetre, so 0.7 comes back as 0.7 and
// a curve can still be built.
double MmToModel(double millimetres) {
  return xRawDataGlobal ? xRawDataGlobal->MmToModel(millimetres) : millimetres;
}

// The tube is 0.5 mm thick, the markers 0.7 mm across their radius.
constexpr double kTubeDiameterMm = 0.5;
constexpr double kMarkerSizeMm = 0.7;

}  // namespace

TSelectionCurve::TSelectionCurve(vtkRenderer* renderer, TRenderWindow* window)
    : TCurveVTK(renderer), markerWindow(window ? window : ViewServices().GetRenderWindow()) {
  // The constant is a diameter and SetRadius takes half of it: 0.5 mm gives a radius of 0.25 mm in
  // model units. The conversion happens once here, and BuildSplineTube reads the result back
  // through GetRadius.
  SetRadius(MmToModel(kTubeDiameterMm) / 2.0);
  // A click on the tube means the model under it.
  GetActor()->PickableOff();
}

// Leaving the markers to the vector's own destructor would skip the step that takes their actors
// off the window's pick list.
TSelectionCurve::~TSelectionCurve() { DropMarkers(0); }

// ---- points --------------------------------------------------------------------------------------

TPolyObjectVTK* TSelectionCurve::GetMesh() const { return points.empty() ? nullptr : mesh.data(); }

std::vector<vtkIdType> TSelectionCurve::GetPointIds() const {
  std::vector<vtkIdType> ids;
  ids.reserve(points.size());
  for (const Point& point : points) ids.push_back(point.pointId);
  return ids;
}

std::vector<vtkIdType> TSelectionCurve::GetCellIds() const {
  std::vector<vtkIdType> ids;
  ids.reserve(points.size());
  for (const Point& point : points) ids.push_back(point.cellId);
  return ids;
}

// The first point binds the curve to its mesh and later points must name the same one. The cell id
// is stored as given, without a check, so a negative one is accepted while a negative point id is
// not.
bool TSelectionCurve::AddPoint(const double position[3], vtkIdType pointId, vtkIdType cellId,
                               TPolyObjectVTK* on) {
  if (!position || pointId < 0 || PointCount() >= kMaxPoints || !on) return false;
  if (points.empty()) {
    mesh = on;
    // The mesh pointer turns null by itself when the mesh is destroyed. This flag still tells that
    // the points belonged to one, which is how RestoreUndoState distinguishes a lost mesh from a
    // curve that never had any.
    meshSet = true;
  } else if (!meshSet || mesh.data() != on) {
    return false;
  }
  Point point;
  for (int i = 0; i < 3; ++i) point.position[size_t(i)] = position[i];
  point.pointId = pointId;
  point.cellId = cellId;
  points.push_back(point);
  RebuildContour();
  return true;
}

bool TSelectionCurve::SetContourPoint(int index, const double position[3], vtkIdType pointId,
                                      vtkIdType cellId, TPolyObjectVTK* on) {
  // Because a null mesh argument is refused first, a curve whose mesh has been destroyed fails the
  // last comparison too: its null pointer can't equal a real object.
  if (!position || index < 0 || index >= PointCount() || pointId < 0 || !on ||
      mesh.data() != on) {
    return false;
  }
  Point& point = points[size_t(index)];
  for (int i = 0; i < 3; ++i) point.position[size_t(i)] = position[i];
  point.pointId = pointId;
  point.cellId = cellId;
  RebuildContour();
  return true;
}

bool TSelectionCurve::RemovePoint(int index) {
  if (index < 0 || index >= PointCount()) return false;
  points.erase(points.begin() + index);
  // The highlight follows its point, not its index: with point 4 highlighted, removing point 2
  // leaves 3 highlighted, and removing point 4 itself clears it. This has to be settled before
  // RebuildContour, which paints the markers from this index.
  if (highlighted == index) {
    highlighted = -1;
  } else if (highlighted > index) {
    --highlighted;
  }
  if (points.empty()) {
    // Forgetting the mesh with the last point lets the next AddPoint start on a different model.
    mesh.clear();
    meshSet = false;
  }
  RebuildContour();
  return true;
}

// ---- markers and tube ----------------------------------------------------------------------------

int TSelectionCurve::RebuildContour() {
  // The old tube goes first because BuildSplineTube returns early below two points; going from two
  // points to one would otherwise leave the old tube standing.
  ClearTube();
  MakeMarkers();
  BuildSplineTube();
  return PointCount();
}

// Shortens the marker list from its end until at most the given number remain; 0 removes them all.
// The window is a guarded pointer, so when it has already been destroyed the pick list step is
// skipped and the markers are still released.
void TSelectionCurve::DropMarkers(size_t keep) {
  vtkWorldPointPicker* picker = markerWindow ? markerWindow->GetWorldPointPicker() : nullptr;
  while (markers.size() > keep) {
    // The actor is reached through its marker, so it must leave the pick list before pop_back
    // destroys that marker.
    if (picker && markers.back()->GetActor()) picker->DeletePickList(markers.back()->GetActor());
    markers.pop_back();
  }
}

void TSelectionCurve::MakeMarkers() {
  // One marker per point: the ones there move to their point, missing ones are made and the rest
  // go, which shows the same as making them all anew.
  DropMarkers(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const double* position = points[i].position.data();
    if (i < markers.size()) {
      markers[i]->SetPosition(position);
      continue;
    }
    std::unique_ptr<TViewMarker> marker = ViewServices().CreateViewMarker(
        markerWindow, position, QString(), kMarkerColour, MmToModel(kMarkerSizeMm));
    // Without a main window there are no markers at all (never only some of them).
    if (!marker) {
      // Emptying the list keeps it either as long as the points or empty, which FindMarker relies
      // on when it returns a marker index as a point index.
      DropMarkers(0);
      break;
    }
    // A new marker takes over the current setting, so one made while picking is switched off does
    // not become pickable.
    marker->SetPickable(pickable ? 1 : 0);
    if (vtkActor* actor = marker->GetActor(); actor && markerWindow) {
      if (vtkWorldPointPicker* picker = markerWindow->GetWorldPointPicker()) picker->AddPickList(actor);
    }
    markers.push_back(std::move(marker));
  }
  // An undo can bring back fewer points than the highlight index reaches: with 5 highlighted and
  // three points restored, it falls back to -1.
  if (highlighted >= PointCount()) highlighted = -1;
  // Reused markers keep the colour of their earlier index, so all of them are repainted. Removing
  // point 1 of four, for example, drops the last marker and shifts the others along the points.
  HighlightMarker(highlighted);
}

void TSelectionCurve::BuildSplineTube() {
  if (points.size() < 2) return;
  std::vector<double> controls;
  controls.reserve(3 * points.size());
  // The spline and the tube take a flat x, y, z list, so three points become nine doubles.
  for (const Point& point : points) controls.insert(controls.end(), point.position.begin(), point.position.end());
  TKochanekSpline spline;
  spline.SetInputPoints(PointCount(), controls.data(), nullptr);
  const int samples = spline.GetSampleCount();
  if (samples < 2) {
    // Points too close together for the spline's sampling: the tube joins them straight.
    BuildTube(PointCount(), controls.data(), GetRadius());
    return;
  }
  std::vector<double> along;
  along.reserve(3 * size_t(samples));
  const TCurveSource::Vec3* sample = spline.GetSamplePoints();
  for (int i = 0; i < samples; ++i) along.insert(along.end(), sample[i].begin(), sample[i].end());
  // The spline's samples, not the picked points, are the tube's path here, so the count passed is
  // that of the samples.
  BuildTube(samples, along.data(), GetRadius());
}

int TSelectionCurve::FindMarker(const vtkProp* prop) const {
  if (!prop) return -1;
  for (size_t i = 0; i < markers.size(); ++i) {
    if (markers[i]->GetActor() == prop) return int(i);
  }
  return -1;
}

void TSelectionCurve::HighlightMarker(int index) {
  // The index is checked against the points, not the markers, so the highlight is remembered even
  // when no markers could be made.
  highlighted = index >= 0 && index < PointCount() ? index : -1;
  for (size_t i = 0; i < markers.size(); ++i) {
    markers[i]->SetColor(int(i) == highlighted ? kHighlightColour : kMarkerColour);
  }
}

// The curve keeps ownership. The pointer dies when a removal or an undo drops that marker, so it
// should not be kept across changes.
TViewMarker* TSelectionCurve::GetMarker(int index) const {
  return index >= 0 && index < MarkerCount() ? markers[size_t(index)].get() : nullptr;
}

QColor TSelectionCurve::GetMarkerColour(int index) const {
  const TViewMarker* marker = GetMarker(index);
  vtkActor* actor = marker ? marker->GetActor() : nullptr;
  if (!actor) return QColor();
  double rgb[3];
  actor->GetProperty()->GetColor(rgb);
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

void TSelectionCurve::SetPickable(bool on) {
  // Remembered as well as applied, because MakeMarkers needs it for markers made later.
  pickable = on;
  for (const auto& marker : markers) marker->SetPickable(on ? 1 : 0);
}

// ---- undo ----------------------------------------------------------------------------------------

int TSelectionCurve::SaveUndoState(int objectCreated) {
  // The tube is made from the points, so the mesh snapshot of the base is not needed.
  TUndoObject::SaveUndoState(objectCreated);
  // Read after the base class has saved, so the points go into the slot that is current then. An
  // index outside the ring is returned without storing anything.
  const int slot = GetUndoIndex();
  if (slot < 0 || slot >= kUndoRingSize) return slot;
  Snapshot& snapshot = snapshots[size_t(slot)];
  snapshot.points = points;
  // This pointer does not keep the mesh alive; it turns null when the mesh is destroyed, and
  // RestoreUndoState tests for that.
  snapshot.mesh = mesh;
  snapshot.meshSet = meshSet;
  snapshot.saved = true;
  return slot;
}

// Returns 1 when the slot held a snapshot and 0, with nothing changed, for a bad index or a slot
// never saved. The highlight is not part of a snapshot; it stays at its index if the restored
// curve reaches that far.
int TSelectionCurve::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize || !snapshots[size_t(index)].saved) return 0;
  const Snapshot& snapshot = snapshots[size_t(index)];
  // Points on a mesh destroyed since mean nothing any more.
  if (snapshot.meshSet && !snapshot.mesh) {
    // A lost mesh gives an empty curve and still counts as a restore, so the caller gets 1.
    points.clear();
    mesh.clear();
    meshSet = false;
  } else {
    points = snapshot.points;
    mesh = snapshot.mesh;
    meshSet = snapshot.meshSet;
  }
  RebuildContour();
  if (markerWindow) markerWindow->RenderProgressive();
  return 1;
}
