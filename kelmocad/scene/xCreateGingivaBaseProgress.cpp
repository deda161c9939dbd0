#include "xCreateGingivaBaseProgress.h"

#include "xCutOffsetProfile.h"
#include "xCutOffsetTuning.h"
#include "xCutSelection.h"
#include "xGeodesicDistances.h"
#include "xLoopFrames.h"
#include "xLoopOffsets.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshLabel.h"
#include "xMeshTopology.h"
#include "xPointSequences.h"

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <cmath>
#include <string>

namespace {

// The first strip's profile (width, arc radius, arc extent, fillet radius, fillet angle): the
// shell's outer offset as its width, arcs of 10.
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
  emit NotifyProgressUpdate(10);

  // 2. The part inside the loop; the loop then follows its rim.
  vtkNew<vtkPolyData> scratch;
  xCutSelection cut(mesh, insidePart, scratch, loop, 0);
  cut.CutMeshInsideLoop(false);
  CleanMesh(insidePart, insidePart, false, false, false, std::string());
  FollowInsideRim(insidePart, loop);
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
