// xCrownBottom's clip of the initial bottom at its two margin distances: the iso-distance loops
// with their strips, and the tight band and top region split at those distances.

#include "xCrownBottom.h"

#include "xBoundaryStitcher.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xLoopSurfaces.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProfileBands.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

namespace {

// out := the part of mesh whose "Weights" lie beyond (keepFar) or within distance, cleaned.
void ClipAtDistance(vtkPolyData* mesh, float distance, bool keepFar, vtkPolyData* out) {
  ClearMesh(out);
  vtkNew<vtkPolyData> copy;
  copy->CopyStructure(mesh);
  copy->GetPointData()->SetScalars(mesh->GetPointData()->GetArray("Weights"));
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(copy);
  clip->SetValue(distance);
  clip->SetInsideOut(!keepFar);
  clip->Update();
  CleanMesh(clip->GetOutput(), out, false, false, false, "Mesh Clean");
}

void SetClosedLine(vtkPoints* points, vtkPolyData* out) {
  out->Initialize();
  if (points->GetNumberOfPoints() < 3) return;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(points->GetNumberOfPoints() + 1);
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) line->InsertCellPoint(i);
  line->InsertCellPoint(0);
  out->SetPoints(points);
  out->SetLines(line);
}

}  // namespace

void xCrownBottom::BuildClippingLoop(float distance, vtkPolyData* strip, vtkPolyData* loop) const {
  strip->Initialize();
  loop->Initialize();
  vtkDataArray* weights = workMesh->GetPointData()->GetArray("Weights");
  if (!weights || workMesh->GetNumberOfPolys() == 0) return;
  // The part farther than the distance from the margin; its rim nearest the margin's start is
  // the loop.  The weights are shifted on a copy, so that the bottom's own stay as they are.
  vtkNew<vtkFloatArray> shifted;
  shifted->SetNumberOfTuples(weights->GetNumberOfTuples());
  for (vtkIdType i = 0; i < weights->GetNumberOfTuples(); ++i)
    shifted->SetValue(i, static_cast<float>(weights->GetTuple1(i) - distance));
  vtkNew<vtkPolyData> scored;
  scored->CopyStructure(workMesh);
  scored->GetPointData()->SetScalars(shifted);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(scored);
  clip->SetValue(0.0);
  clip->Update();
  vtkNew<vtkPolyData> kept;
  kept->DeepCopy(clip->GetOutput());
  RemoveUnusedPoints(kept);
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(kept, rims);
  if (rims->GetNumberOfLines() == 0) return;
  vtkPoints* margin = borderLine->GetPoints();
  if (margin && margin->GetNumberOfPoints() > 0) {
    double first[3];
    margin->GetPoint(0, first);
    const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
    KeepLineNearestPoint(rims, start);
  } else {
    KeepLongestOrShortestLine(rims, false);
  }
  CollectLineSegments(rims, nullptr, false);
  vtkNew<vtkPoints> P;
  P->SetDataTypeToFloat();
  P->DeepCopy(rims->GetPoints());
  const vtkIdType m = P->GetNumberOfPoints();
  if (m < 3) return;

  double dd[3];
  LocalDirection(dd);
  const float d[3] = {float(dd[0]), float(dd[1]), float(dd[2])};
  float reference[3];
  RotateZToDirection(d, reference);
  float centre[3];
  ComputePointsCentroid(P, centre);
  vtkIdType startIndex = 0;
  if (IsLoopCounterClockwiseInPlane(P, centre, d, reference, &startIndex)) ReversePoints(P, true);

  // Outward directions from the die's normals; one turned away from the insertion side leans
  // across it instead, so that the strip never folds back over the die.
  vtkNew<vtkPolyData> withNormals;
  withNormals->CopyStructure(workMesh);
  ComputeMeshNormals(withNormals);
  vtkDataArray* normals = withNormals->GetPointData()->GetNormals();
  vtkNew<vtkIdList> nearest;
  FindClosestPointIds(withNormals, P, nearest);
  std::vector<float> out(3 * m, 0.0f);
  for (vtkIdType i = 0; i < m; ++i) {
    double n[3] = {0, 0, 1};
    if (normals && nearest->GetNumberOfIds() == m) normals->GetTuple(nearest->GetId(i), n);
    if (vtkMath::Dot(n, dd) < 0.0) {
      const double along = vtkMath::Dot(n, dd);
      for (int k = 0; k < 3; ++k) n[k] -= along * dd[k];
      if (vtkMath::Normalize(n) == 0.0) vtkMath::Perpendiculars(dd, n, nullptr, 0.0);
    }
    for (int k = 0; k < 3; ++k) out[3 * i + k] = static_cast<float>(n[k]);
  }
  SmoothPoints(P, 5, 5, false);
  SmoothPointArray(out.data(), m, 10, 10, false);
  vtkNew<vtkPoints> Q;
  Q->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < m; ++i) {
    double p[3];
    P->GetPoint(i, p);
    double n[3] = {out[3 * i], out[3 * i + 1], out[3 * i + 2]};
    vtkMath::Normalize(n);
    Q->InsertNextPoint(p[0] + 2.0 * n[0], p[1] + 2.0 * n[1], p[2] + 2.0 * n[2]);
  }
  SetClosedLine(P, loop);
  vtkNew<vtkPolyData> ruled;
  BuildRuledBand(P, Q, ruled, true, 20);
  // The strip's triangles and, over points of their own after the strip's, the closed loop.
  strip->DeepCopy(ruled);
  vtkPoints* points = strip->GetPoints();
  if (!points) return;
  const vtkIdType first = points->GetNumberOfPoints();
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(m + 1);
  for (vtkIdType i = 0; i < m; ++i) line->InsertCellPoint(points->InsertNextPoint(P->GetPoint(i)));
  line->InsertCellPoint(first);
  strip->SetLines(line);
}

void xCrownBottom::ClipInitialBottom(float tightHeight) {
  ClearMesh(topRegion);
  ClearMesh(clippedMeshBottom);
  for (vtkPolyData* mesh : {clippingPointsTop.Get(), clippingMeshTop.Get(), clippingPointsBottom.Get(),
                            clippingMeshBottom.Get()})
    mesh->Initialize();
  if (workMesh->GetNumberOfPolys() == 0 || !workMesh->GetPointData()->GetArray("Weights")) return;
  const float top = tightHeight + TightConnectionSpacing;
  BuildClippingLoop(tightHeight, clippingMeshBottom, clippingPointsBottom);
  BuildClippingLoop(top, clippingMeshTop, clippingPointsTop);
  // The regions themselves are split at the distances on the working mesh: the same lines the
  // loops follow, without their smoothing.
  ClipAtDistance(workMesh, top, true, topRegion);
  ClipAtDistance(workMesh, tightHeight, false, clippedMeshBottom);
  ExtrudeClippingMesh(clippingMeshTop, ExtrudeHeight);
}

void xCrownBottom::ExtrudeClippingMesh(vtkPolyData* strip, float height) const {
  if (!strip || strip->GetNumberOfPolys() == 0) return;
  double dd[3];
  LocalDirection(dd);
  const float d[3] = {float(dd[0]), float(dd[1]), float(dd[2])};
  // The extrusion works on the triangles; the loop polyline is put back after them over points
  // of its own, as BuildClippingLoop lays it.
  vtkNew<vtkPoints> loop;
  if (vtkCellArray* lines = strip->GetLines()) {
    vtkNew<vtkIdList> ids;
    for (lines->InitTraversal(); lines->GetNextCell(ids);)
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) loop->InsertNextPoint(strip->GetPoint(ids->GetId(k)));
  }
  vtkNew<vtkPolyData> triangles;
  triangles->SetPoints(strip->GetPoints());
  triangles->SetPolys(strip->GetPolys());
  RemoveUnusedPoints(triangles);
  ExtrudeBoundary(triangles, height, d, true, false, 20);
  strip->ShallowCopy(triangles);
  vtkPoints* points = strip->GetPoints();
  if (!points || loop->GetNumberOfPoints() < 2) return;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(loop->GetNumberOfPoints());
  for (vtkIdType k = 0; k < loop->GetNumberOfPoints(); ++k) line->InsertCellPoint(points->InsertNextPoint(loop->GetPoint(k)));
  strip->SetLines(line);
}

void xCrownBottom::ResetClippingMeshes() {
  // The loops keep their points; their lines and the strips' cells go.
  for (vtkPolyData* mesh : {clippingPointsTop.Get(), clippingPointsBottom.Get()}) mesh->SetLines(nullptr);
  for (vtkPolyData* mesh : {clippingMeshTop.Get(), clippingMeshBottom.Get()}) ClearMesh(mesh);
}
