#include "xCreateGingivaBaseProgress.h"

#include "xCutOffsetProfile.h"
#include "xCutOffsetTuning.h"
#include "xCreateGingivaBaseReorientation.h"
#include "xCutSelection.h"
#include "xGeodesicDistances.h"
#include "xLoopFrames.h"
#include "xLoopOffsets.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshTopology.h"
#include "xPointSequences.h"
#include "xScalarFieldCuts.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <cmath>
#include <string>

namespace {

// The first strip's profile (width, arc radius, arc extent, fillet radius, fillet angle): the
// shell's outer offset as its width, arcs of 10.
// Every step of the closed loop (the one from its last point back to its first too) longer than
// spacing gets evenly spaced points on it, so that no step is longer; an open loop stays open.
void SubdivideLongSteps(vtkPoints* loop, double spacing) {
  const bool closed = IsPointLoopClosed(loop);
  if (closed) OpenPointLoop(loop);
  const vtkIdType n = loop->GetNumberOfPoints();
  if (n >= 2) {
    vtkNew<vtkPoints> finer;
    finer->SetDataType(loop->GetDataType());
    for (vtkIdType i = 0; i < n; ++i) {
      double a[3], b[3];
      loop->GetPoint(i, a);
      loop->GetPoint((i + 1) % n, b);
      finer->InsertNextPoint(a);
      const double length = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
      const int steps = int(std::ceil(length / spacing));
      for (int k = 1; k < steps; ++k) {
        const double t = double(k) / steps;
        finer->InsertNextPoint(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]));
      }
    }
    loop->DeepCopy(finer);
  }
  if (closed) ClosePointLoop(loop);
}

xCutOffsetProfile FirstStripProfile(double offset, float angle) { return {offset, 10.0, 10.0, 10.0, angle}; }

// The second strip's profile: a wide wall along the undercut direction, always at pi / 20.
xCutOffsetProfile SecondStripProfile() { return {30.0, 80.0, 20.0, 50.0, 0.15707963267948966}; }

// The loop takes the inside part's rim nearest its first point, running against the winding of
// the triangles along it, so that the sweeps that follow stand on a known side.
void FollowInsideRim(vtkPolyData* inside, vtkPoints* loop) {
  if (loop->GetNumberOfPoints() <= 2 || inside->GetNumberOfPolys() == 0) return;
  double first[3];
  loop->GetPoint(0, first);
  const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
  BoundaryLoopNearestPoint(inside, loop, start);
  if (loop->GetNumberOfPoints() < 2) return;
  vtkNew<vtkStaticPointLocator> nearest;
  nearest->SetDataSet(inside);
  nearest->BuildLocator();
  vtkNew<vtkIdList> ids;
  ids->InsertNextId(nearest->FindClosestPoint(loop->GetPoint(0)));
  ids->InsertNextId(nearest->FindClosestPoint(loop->GetPoint(1)));
  xMeshTopology topology;
  topology.Build(inside);
  if (!IsEdgeAlongWinding(inside, ids, topology)) return;
  const bool closed = IsPointLoopClosed(loop);
  if (closed) OpenPointLoop(loop);
  ReversePoints(loop, true);
  if (closed) ClosePointLoop(loop);
}

// Whether the loop encloses an area worth the name: its vector area at least 1 % of that of the
// circle of its length (a path there and back encloses none).
bool EnclosesAnArea(vtkPoints* loop) {
  const vtkIdType n = loop->GetNumberOfPoints();
  if (n < 3) return false;
  double area[3] = {0, 0, 0}, length = 0, origin[3];
  loop->GetPoint(0, origin);
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    for (int k = 0; k < 3; ++k) {
      a[k] -= origin[k];
      b[k] -= origin[k];
    }
    double c[3];
    vtkMath::Cross(a, b, c);
    for (int k = 0; k < 3; ++k) area[k] += c[k] / 2;
  }
  return length > 0 && vtkMath::Norm(area) >= 0.01 * length * length / (4 * vtkMath::Pi());
}

// The part inside the loop where the loop does not cut the model in two: an outline round a
// hole of the scan (the thin shell round an open scan is then a ring, and the outline runs round
// it).  The part is taken from the layer the outline lies on (the triangles facing like the
// surface under the loop), cut along the outline seen along the direction; the rest of that
// layer is the other part.  False when nothing lies inside.
bool InsideByProjection(vtkPolyData* mesh, vtkPoints* loop, const float direction[3], vtkPolyData* inside,
                        vtkPolyData* rest) {
  auto withNormals = vtkSmartPointer<vtkPolyData>::New();
  withNormals->ShallowCopy(mesh);
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  if (!normals || normals->GetNumberOfTuples() != mesh->GetNumberOfPoints()) {
    withNormals->DeepCopy(mesh);
    ComputeMeshNormals(withNormals);
    normals = withNormals->GetPointData()->GetNormals();
  }
  if (!normals || !EnclosesAnArea(loop)) return false;
  // The surface's side under the loop: the mean normal at its points.
  vtkNew<vtkStaticPointLocator> nearest;
  nearest->SetDataSet(withNormals);
  nearest->BuildLocator();
  double side[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    const double* n = normals->GetTuple3(nearest->FindClosestPoint(loop->GetPoint(i)));
    for (int a = 0; a < 3; ++a) side[a] += n[a];
  }
  // The layer: triangles whose mean point normal agrees with it.
  vtkNew<vtkCellArray> facing;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < withNormals->GetNumberOfCells(); ++c) {
    withNormals->GetCellPoints(c, cell);
    if (cell->GetNumberOfIds() != 3) continue;
    double dot = 0;
    for (vtkIdType k = 0; k < 3; ++k) {
      const double* n = normals->GetTuple3(cell->GetId(k));
      dot += n[0] * side[0] + n[1] * side[1] + n[2] * side[2];
    }
    if (dot > 0) facing->InsertNextCell(cell);
  }
  vtkNew<vtkPolyData> layer;
  layer->SetPoints(withNormals->GetPoints());
  layer->SetPolys(facing);
  vtkNew<vtkPolyData> polygon;
  MakeLoopPolygon(loop, polygon);
  CutMeshByPolygon(layer, polygon, inside, direction, false, 0.0f, false, 0.1f);
  if (rest) CutMeshByPolygon(layer, polygon, rest, direction, true, 0.0f, false, 0.1f);
  if (inside->GetNumberOfPolys() == 0) return false;
  double start[3];
  loop->GetPoint(0, start);
  const float startF[3] = {float(start[0]), float(start[1]), float(start[2])};
  ExtractRegionNearestPoint(inside, inside, startF);
  return inside->GetNumberOfPolys() > 0;
}

// The direction the outline is seen along: the undercut direction, else the mean surface
// normal inside the loop.
void ProjectionDirection(const xMeshLabel& model, xCutSelection& cut, float direction[3]) {
  if (xCreateGingivaBaseProgress::UndercutDirectionInMeshFrame(model, direction)) return;
  double estimated[3];
  cut.EstimateCutDirection(estimated);
  for (int a = 0; a < 3; ++a) direction[a] = float(estimated[a]);
}

}  // namespace

xCreateGingivaBaseProgress::xCreateGingivaBaseProgress(xMeshLabel* model, double offset, double loopCutValue,
                                                       const std::vector<vtkIdType>* contour,
                                                       vtkPolyData* firstStrip, vtkPolyData* secondStrip,
                                                       vtkPolyData* insidePart, bool reorient)
    : model(model),
      offset(offset),
      loopCutValue(loopCutValue),
      contour(contour),
      firstStrip(firstStrip),
      secondStrip(secondStrip),
      insidePart(insidePart),
      reorient(reorient) {}

bool xCreateGingivaBaseProgress::UndercutDirectionInMeshFrame(const xMeshLabel& model, float direction[3]) {
  double world[3], local[3];
  model.GetUndercutDir(world);
  model.GetTransformInv()->TransformNormal(world, local);
  const double length = std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]);
  if (!(length > 0.0)) return false;
  for (int a = 0; a < 3; ++a) direction[a] = float(local[a] / length);
  return true;
}

void xCreateGingivaBaseProgress::Run() {
  vtkPolyData* mesh = model ? model->GetMesh() : nullptr;
  if (!mesh || !firstStrip || !secondStrip || !insidePart || !contour) {
    emit NotifyProgressUpdate(100);
    return;
  }
  // 1. The loop through the contour on the surface.
  vtkNew<vtkPoints> loop;
  {
    vtkNew<vtkIdList> ids;
    for (const vtkIdType id : *contour)
      if (id >= 0 && id < mesh->GetNumberOfPoints()) ids->InsertNextId(id);
    GeodesicPathThroughPoints(mesh, ids, loop);
  }
  // The insertion direction from the contour, and the model in the frame aligned with it (the
  // mesh keeps its object: its points move, it stays where it is).  Without a direction (no
  // seeds, no votes) the model's frame stays.
  if (reorient) ReorientModelAlongLoop(*model, loop);
  emit NotifyProgressUpdate(10);

  // 2. The part inside the loop; the loop then follows its rim.  Re-oriented, the part is the
  // one facing the insertion direction (the direction points out of the region the contour
  // encloses, towards where the shell goes; the other side of a closed bone is the rest of it).
  vtkNew<vtkPolyData> scratch;
  xCutSelection cut(mesh, insidePart, scratch, loop, reorient ? 8 : 0);
  if (reorient) {
    float direction[3];
    if (UndercutDirectionInMeshFrame(*model, direction)) cut.SetDirection(direction[0], direction[1], direction[2]);
  }
  if (enclosedSplitShare) *enclosedSplitShare = 0.0;
  if (cut.CutMeshInsideLoop(false)) {
    if (enclosedSplitShare) *enclosedSplitShare = cut.GetPartSplitShare();
  } else {
    float direction[3];
    ProjectionDirection(*model, cut, direction);
    InsideByProjection(mesh, loop, direction, insidePart, scratch);
  }
  CleanMesh(insidePart, insidePart, false, false, false, std::string());
  FollowInsideRim(insidePart, loop);
  if (enclosedPart) enclosedPart->DeepCopy(insidePart);
  if (stripPointSpacing > 0.0f) SubdivideLongSteps(loop, double(stripPointSpacing));
  emit NotifyProgressUpdate(20);

  // 3. The first strip along the rim, on the model's normals.
  const xCutOffsetSettings settings = CutOffsetTuning::Settings();
  ClosePointLoop(loop);
  cut.CutOffset(mesh, firstStrip, FirstStripProfile(offset, stripAngle), nullptr, settings);
  OpenPointLoop(loop);
  emit NotifyProgressUpdate(60);

  // 4. The band beyond the rim joins the inside part.
  cut.CutMeshAlongLoop(float(loopCutValue));
  emit NotifyProgressUpdate(70);

  // 5. The second strip: the rim grown in the plane across the undercut direction.
  float direction[3];
  if (loop->GetNumberOfPoints() >= 3 && UndercutDirectionInMeshFrame(*model, direction)) {
    vtkNew<vtkPoints> reference;
    CopyPoints(loop, reference);
    xLoopOffsets::OffsetLoop(reference, loop, float(offset + 0.1), direction, true, 2, 10);
    emit NotifyProgressUpdate(90);
    ClosePointLoop(loop);
    cut.CutOffset(mesh, secondStrip, SecondStripProfile(), direction, settings);
    OpenPointLoop(loop);
  } else {
    emit NotifyProgressUpdate(90);
  }
  emit NotifyProgressUpdate(100);
}
