// xCrownBottom's clip of the initial bottom at its two margin distances: the iso-distance loops
// with their strips, and the tight band and top region split at those distances.

#include "xCrownBottom.h"

#include "xBoundaryStitcher.h"
#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xLoopSurfaces.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProfileBands.h"
#include "xRimTurns.h"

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
#include <vtkStaticPointLocator.h>
#include <vtkTriangleFilter.h>

#include <QString>

#include <cstdint>
#include <limits>
#include <string>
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

// The squared distance from point to the nearest point of mesh (infinite for an empty mesh).
double NearestDistance2(vtkPolyData* mesh, const double point[3]) {
  if (!mesh || mesh->GetNumberOfPoints() == 0) return std::numeric_limits<double>::infinity();
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  double q[3];
  mesh->GetPoint(locator->FindClosestPoint(point), q);
  return vtkMath::Distance2BetweenPoints(point, q);
}

// The point of mesh whose "Weights" is the largest (farthest) or the smallest non-negative one.
bool WeightExtreme(vtkPolyData* mesh, bool farthest, double out[3]) {
  vtkDataArray* weights = mesh->GetPointData()->GetArray("Weights");
  if (!weights) return false;
  vtkIdType best = -1;
  double value = 0.0;
  for (vtkIdType i = 0; i < weights->GetNumberOfTuples(); ++i) {
    const double w = weights->GetTuple1(i);
    if (w < 0.0) continue;  // not reached from the margin
    if (best < 0 || (farthest ? w > value : w < value)) {
      best = i;
      value = w;
    }
  }
  if (best < 0) return false;
  mesh->GetPoint(best, out);
  return true;
}

// The sum of mesh's triangle normals weighted by their areas.
void AreaNormal(vtkPolyData* mesh, double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3], u[3], v[3], w[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    vtkMath::Subtract(b, a, u);
    vtkMath::Subtract(c, a, v);
    vtkMath::Cross(u, v, w);
    vtkMath::Add(out, w, out);
  }
}

}  // namespace

// out := the part of the working mesh on seed's side of the loop, cut along the loop's spline
// (so that the region's rim is the loop itself, not the iso-distance line through the triangles).
// Empty when the loop or the cut fails.
void xCrownBottom::CutWorkMeshAlongLoop(vtkPolyData* loop, bool farSide, vtkPolyData* out) const {
  ClearMesh(out);
  vtkPoints* points = loop->GetPoints();
  double seed[3];
  if (!points || points->GetNumberOfPoints() < 3 || !WeightExtreme(workMesh, farSide, seed)) return;
  vtkNew<vtkPolyData> copy;
  copy->CopyStructure(workMesh);
  copy->GetPointData()->SetScalars(workMesh->GetPointData()->GetArray("Weights"));
  xMeshLabel temp(QStringLiteral("Temp"), 2, -1, copy, false);
  const xCADDefaults* defaults = GetCADDefaults();
  const double spacing = defaults ? defaults->GetResampleDistance() : 0.025;
  float reference[3] = {float(seed[0]), float(seed[1]), float(seed[2])};
  vtkNew<vtkPoints> loopOut;
  vtkNew<vtkPolyData> inside;
  vtkNew<vtkPolyData> rest;
  temp.CutInsideSplineLoop(points, spacing, loopOut, inside, 0.0f, 1, reference, 2, false, rest);
  // Of the two parts, the one that holds the seed.
  vtkPolyData* kept = NearestDistance2(rest, seed) < NearestDistance2(inside, seed) ? rest.Get() : inside.Get();
  if (kept->GetNumberOfPolys() == 0) return;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(kept);
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  CleanMesh(triangles->GetOutput(), out, false, false, false, "Mesh Clean");
  // The cut may hand the part back turned over; the region faces as the die does (the milling
  // tool and the stitch read its side).
  double cut[3];
  double die[3];
  AreaNormal(out, cut);
  AreaNormal(workMesh, die);
  if (vtkMath::Dot(cut, die) < 0.0) FlipTriangles(out);
}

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

void xCrownBottom::MergeCutRimTurns(vtkPolyData* band) const {
  if (band->GetNumberOfPolys() == 0) return;
  // The margin's rim stays as it is: the border band is built on its points.
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(workMesh, rim);
  vtkNew<vtkPoints> marginPoints;
  for (size_t i = 0; i < rim.size(); ++i)
    if (rim[i]) marginPoints->InsertNextPoint(workMesh->GetPoint(static_cast<vtkIdType>(i)));
  vtkNew<vtkPolyData> margin;
  margin->SetPoints(marginPoints);
  vtkNew<vtkStaticPointLocator> locator;
  if (marginPoints->GetNumberOfPoints() > 0) {
    locator->SetDataSet(margin);
    locator->BuildLocator();
  }
  const auto OnMargin = [&](vtkIdType id) {
    if (marginPoints->GetNumberOfPoints() == 0) return false;
    double p[3], q[3];
    band->GetPoint(id, p);
    marginPoints->GetPoint(locator->FindClosestPoint(p), q);
    return vtkMath::Distance2BetweenPoints(p, q) < 1e-12;
  };
  // The cut lays its points about the resample distance apart; a rim edge of under half of it
  // that turns back is one of the cut's clusters.
  const xCADDefaults* defaults = GetCADDefaults();
  const double spacing = defaults ? defaults->GetResampleDistance() : 0.025;
  const int merged = MergeRimTurns(band, 0.5 * spacing, OnMargin);
  if (merged > 0)
    if (xCADLog* log = GetCADLog())
      log->Write("ClipInitialBottom: the tight band's rim turned back at " + std::to_string(merged) +
                     " points; merged them into their neighbours",
                 true);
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
  // The regions are cut along the loops themselves; where a loop or its cut fails, they are
  // split at the distances on the working mesh (the same lines, without the loops' smoothing).
  CutWorkMeshAlongLoop(clippingPointsTop, true, topRegion);
  if (topRegion->GetNumberOfPolys() == 0) ClipAtDistance(workMesh, top, true, topRegion);
  CutWorkMeshAlongLoop(clippingPointsBottom, false, clippedMeshBottom);
  if (clippedMeshBottom->GetNumberOfPolys() == 0) ClipAtDistance(workMesh, tightHeight, false, clippedMeshBottom);
  MergeCutRimTurns(clippedMeshBottom);
  // The top region's skirt: its rim carried on towards the margin, against the insertion
  // direction, by the transition's spacing.
  if (topRegion->GetNumberOfPolys() > 0) {
    double dd[3];
    LocalDirection(dd);
    const float d[3] = {float(dd[0]), float(dd[1]), float(dd[2])};
    ExtrudeBoundary(topRegion, TightConnectionSpacing, d, true, false, 20);
  }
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
