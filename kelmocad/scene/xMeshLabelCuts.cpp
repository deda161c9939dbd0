// The mesh label's loop cut, resampling onto its surface, local refinement along a loop and
// simplification that keeps the protected points.
#include "xMeshLabel.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCutSelection.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshMerging.h"
#include "xParametricSpline.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xRoundHalfAway.h"

#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"
#include "xAdaptiveSubdivisionFilter.h"

#include <QElapsedTimer>
#include <QString>

#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <limits>

namespace {

// Without a log the message is dropped, so callers need no check of their own.
void Log(const QString& text, bool withTimestamp = true) {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString(), withTimestamp);
}

// Milliseconds since the clock started, as seconds with up to 6 significant digits: 1234 ms gives
// "1.234".
QString Seconds(const QElapsedTimer& clock) {
  return QString::number(double(float(clock.elapsed()) * 0.001f), 'g', 6);
}

// Looks at the polygon cells only, so a mesh holding just points, lines or strips counts as having
// none.
bool HasTriangles(vtkPolyData* mesh) {
  return mesh && mesh->GetPolys() && mesh->GetPolys()->GetNumberOfCells() > 0;
}

}  // namespace

// loopOut is the working buffer throughout: first a copy of the world loop, then its resampled
// local version, which guides the cut, and last the rim of the inside part. The caller's loop is
// only read.
void xMeshLabel::CutInsideSplineLoop(vtkPoints* loop, double spacing, vtkPoints* loopOut, vtkPolyData* inside,
                                     float width, int cutKind, float* reference, int splineKind, bool refine,
                                     vtkPolyData* rest) {
  // Written as !(spacing > 0) so that a NaN spacing is turned away as well.
  if (!loop || loop->GetNumberOfPoints() < 3 || !loopOut || !inside || !(spacing > 0)) return;
  QElapsedTimer clock;
  clock.start();
  CopyPoints(loop, loopOut);
  CellSampleMap map;
  // The samples stay local because the cut runs on the unplaced mesh. The map's cell ids belong to
  // the label's own mesh, so the refinement below must start from that mesh too.
  ResampleLoopOnSurface(loopOut, spacing, map, splineKind, false);
  if (loopOut->GetNumberOfPoints() < 3) return;
  Log(QStringLiteral("xMeshLabel::CutInsideSplineLoop::%1 -> %2 %3")
          .arg(GetName())
          .arg(loopOut->GetNumberOfPoints())
          .arg(Seconds(clock)));
  // The caller's value is overwritten with its local position here and mapped back near the end. A
  // return added in between would leave the caller with local coordinates.
  if (reference) {
    const float world[3] = {reference[0], reference[1], reference[2]};
    transformInv->TransformPoint(world, reference);
  }

  // The source is the label's mesh or its refined copy; the temporaries go on every path.
  vtkSmartPointer<vtkPolyData> refined;
  // Only corners of triangles the loop touches may be refined, and rim points stay frozen, so the
  // mesh border is kept.
  if (refine) {
    refined = vtkSmartPointer<xPolyData>::New();
    SubdivideAlongLoop(refined, map, true, 0.05f, false);
    Log(QStringLiteral("xMeshLabel::ResampleMesh %1").arg(Seconds(clock)));
  }
  // The cut is given an outside mesh in either case; when the caller wants none, a temporary takes
  // that part.
  vtkSmartPointer<vtkPolyData> discarded;
  vtkPolyData* outside = rest;
  if (!outside) {
    discarded = vtkSmartPointer<xPolyData>::New();
    outside = discarded;
  }
  {
    xCutSelection cut(refine ? refined.Get() : mesh.Get(), inside, outside, loopOut, cutKind);
    if (reference && cutKind == 1) cut.SetSeedPoint(reference[0], reference[1], reference[2]);
    if (reference && cutKind == 8) cut.SetDirection(reference[0], reference[1], reference[2]);
    cut.CutMeshInsideLoop(false);
    CleanMesh(inside, inside, false, false, false, "Mesh Clean");
    CleanMesh(outside, outside, false, false, false, "Mesh Clean");
    vtkNew<vtkPolyData> rims;
    // The rim is read from the cleaned inside part, before the along-loop pass. If no rim line is
    // found, loopOut keeps the resampled loop.
    ExtractBoundaryLoops(inside, rims);
    KeepLongestOrShortestLine(rims, false);
    if (rims->GetNumberOfLines() > 0) CopyPoints(rims->GetPoints(), loopOut);
    // Only a width of exactly 0 skips this pass; a negative one runs it.
    if (width != 0.0f || std::isnan(width)) cut.CutMeshAlongLoop(width);
  }
  if (refine) Log(QStringLiteral("Remesh"), false);
  if (reference) {
    const float local[3] = {reference[0], reference[1], reference[2]};
    transform->TransformPoint(local, reference);
  }
  Log(QStringLiteral("pCutMesh: %1").arg(inside->GetNumberOfPoints()));
}

// The spline is evaluated in world coordinates, each sample is taken to local ones for the
// closest-point query, and the points are replaced only at the end. The map is added to, not
// cleared, and its indices refer to the new samples, not to the points passed in.
void xMeshLabel::ResampleLoopOnSurface(vtkPoints* points, double spacing, CellSampleMap& map, int splineKind,
                                       bool toWorld) {
  if (!points || points->GetNumberOfPoints() < 3 || !(spacing > 0) || !HasTriangles(mesh)) return;
  // The length is rounded to a whole number before the division and the quotient is then
  // truncated: length 10.4 with spacing 0.3 gives 10 / 0.3 = 33.3, so 33 samples. A length below
  // 0.5 gives none.
  const double count = RoundHalfAway(double(PolylineLength(points, true))) / spacing;
  // A tiny spacing can make the quotient infinite, and converting that to an integer is undefined,
  // so it counts as 0 samples.
  const vtkIdType n = std::isfinite(count) ? vtkIdType(count) : 0;
  vtkNew<xParametricSpline> spline;
  spline->SetSplineType(splineKind);
  spline->SetPoints(points);
  spline->ClosedOn();
  spline->ParameterizeByLengthOn();
  // Samples need their own buffer, since the spline was given `points` as its control points.
  vtkNew<vtkPoints> samples;
  samples->SetDataTypeToFloat();
  samples->SetNumberOfPoints(n);
  vtkNew<vtkGenericCell> cell;
  // Fetched once before the loop; this call builds the locator if it is still due.
  vtkCellLocator2* locator = GetCellLocator();
  map.reserve(size_t(n));
  for (vtkIdType i = 0; i < n; ++i) {
    // Dividing by n - 1 makes u run from 0 to 1 inclusive, which on the closed curve puts the last
    // sample on the first. With 33 samples the step is 1/32. A single sample takes u = 0 instead
    // of dividing by zero.
    double u[3] = {n > 1 ? double(i) / double(n - 1) : 0.0, 0, 0}, onCurve[3], du[9], local[3], closest[3];
    spline->Evaluate(u, onCurve, du);
    transformInv->TransformPoint(onCurve, local);
    vtkIdType cellId = -1;
    int subId = 0;
    double distance2 = 0;
    locator->FindClosestPoint(local, closest, cell, cellId, subId, distance2, 0);
    map[cellId].insert(std::int32_t(i));
    samples->SetPoint(i, closest);
  }
  CopyPoints(samples, points);
  if (toWorld) {
    vtkNew<vtkTransform> copy;
    copy->SetMatrix(transform->GetMatrix());
    TransformPoints(points, copy, false);
    points->Modified();
  }
}

// Unlike the resampling, this keeps the number and order of the points, so the indices in the map
// are those of the caller's list. Each point is read before it is overwritten and depends on no
// other, which makes working in place possible.
void xMeshLabel::SnapPointsToSurface(vtkPoints* points, CellSampleMap& map, bool toWorld) {
  if (!points || !HasTriangles(mesh)) return;
  map.reserve(size_t(mesh->GetNumberOfCells()));
  vtkNew<vtkGenericCell> cell;
  vtkCellLocator2* locator = GetCellLocator();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double local[3], closest[3], world[3];
    transformInv->TransformPoint(points->GetPoint(i), local);
    vtkIdType cellId = -1;
    int subId = 0;
    double distance2 = 0;
    locator->FindClosestPoint(local, closest, cell, cellId, subId, distance2, 0);
    if (toWorld) {
      transform->TransformPoint(closest, world);
      points->SetPoint(i, world);
    } else {
      points->SetPoint(i, closest);
    }
    map[cellId].insert(std::int32_t(i));
  }
  // vtkPoints::SetPoint does not update the modification time, so observers and filters learn of
  // the move only through this call.
  points->Modified();
}

void xMeshLabel::SubdivideAlongLoop(vtkPolyData* out, const CellSampleMap& map, bool keepBoundary, float maxEdge,
                                    bool withNeighbours) {
  if (!out) return;
  const vtkIdType pointCount = mesh->GetNumberOfPoints();
  // 1 means frozen. All points start that way and the map's triangles release their corners, or
  // with withNeighbours the one-rings of those corners.
  std::vector<std::uint8_t> frozen(size_t(pointCount), 1);
  vtkNew<vtkIdList> corners;
  std::vector<vtkIdType> ring;
  for (const auto& entry : map) {
    const vtkIdType cellId = entry.first;
    // Skips the key -1, under which a query that found no cell is recorded, and ids beyond the
    // mesh.
    if (cellId < 0 || cellId >= mesh->GetNumberOfCells()) continue;
    mesh->GetCellPoints(cellId, corners);
    for (vtkIdType k = 0; k < corners->GetNumberOfIds(); ++k) {
      const vtkIdType v = corners->GetId(k);
      if (!withNeighbours) {
        frozen[size_t(v)] = 0;
        continue;
      }
      ring.clear();
      GetPointRing(v, ring);
      for (vtkIdType w : ring) frozen[size_t(w)] = 0;
    }
  }
  // Must follow the release above, or rim points touched by the loop would be freed again. The
  // extracted rims number their points separately, so each is matched to its mesh point by
  // position, which needs an up-to-date point locator.
  if (keepBoundary) {
    vtkNew<vtkPolyData> rims;
    ExtractBoundaryLoops(mesh, rims);
    if (rims->GetPoints() && rims->GetNumberOfPoints() > 0) {
      EnsurePointLocator();
      for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i) {
        const vtkIdType nearest = pointLocator->FindClosestPoint(rims->GetPoint(i));
        if (nearest >= 0 && nearest < pointCount) frozen[size_t(nearest)] = 1;
      }
    }
  }
  vtkNew<xAdaptiveSubdivisionFilter> subdivision;
  subdivision->SetInputData(mesh);
  // The filter gets a raw pointer, so `frozen` must stay alive and unresized until Update has run.
  subdivision->SetPointMask(frozen.data());
  subdivision->SetMaximumEdgeLength(double(maxEdge));
  subdivision->Update();
  CopyMesh(subdivision->GetOutput(), out, false, false);
  RemoveUnusedPoints(out);
}

// Mesh reactions are off while the mesh passes through its intermediate states, so the Modified
// calls inside trigger no rebuild. A mask whose size differs from the point count is treated as no
// protection and emptied.
void xMeshLabel::Simplify(float ratio, bool keepProtected, bool asJob) {
  if (mesh->GetNumberOfPoints() == 0) return;
  meshReaction = false;
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (keepProtected && protectionMask.size() == size_t(n)) {
    // Protected points first (in order), the others from the back, so that after the decimation,
    // which never removes a locked point and keeps the survivors in order, the protected ones are
    // still the first k and the mask is rebuilt without a search.
    std::vector<vtkIdType> newIndex(static_cast<size_t>(n));
    vtkIdType front = 0, back = n - 1;
    // For the mask 0 1 0 1 0 the new indices are 4 0 3 1 2 and k is 2: protected points 1 and 3
    // come first, the others fill up from the end in reverse.
    for (vtkIdType i = 0; i < n; ++i) newIndex[size_t(i)] = protectionMask[size_t(i)] ? front++ : back--;
    const vtkIdType k = front;
    vtkNew<vtkPoints> reordered;
    reordered->SetDataTypeToFloat();
    reordered->SetNumberOfPoints(n);
    for (vtkIdType i = 0; i < n; ++i) reordered->SetPoint(newIndex[size_t(i)], mesh->GetPoint(i));
    vtkNew<vtkCellArray> triangles;
    vtkNew<vtkIdList> corners;
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
      // Other cell types are dropped. The corners keep their order under the new numbering, so
      // each triangle keeps its orientation.
      if (mesh->GetCellType(c) != VTK_TRIANGLE) continue;
      mesh->GetCellPoints(c, corners);
      const vtkIdType ids[3] = {newIndex[size_t(corners->GetId(0))], newIndex[size_t(corners->GetId(1))],
                                newIndex[size_t(corners->GetId(2))]};
      triangles->InsertNextCell(3, ids);
    }
    // Only now may the old mesh go, because both loops above still read its points and cells.
    ClearMesh(mesh);
    mesh->SetPoints(reordered);
    mesh->SetPolys(triangles);
    // The lock follows the new numbering, not that of protectionMask, which is still in the old
    // order here.
    std::vector<std::uint8_t> lock(size_t(n), 0);
    std::fill(lock.begin(), lock.begin() + k, std::uint8_t(1));
    mesh->Modified();
    DecimateMesh(mesh, mesh, ratio, lock.data(), asJob, "Mesh Simplify", 5.0f);
    // Sized by what the decimation left; the minimum keeps the fill inside the mask should fewer
    // than k points remain.
    protectionMask.assign(size_t(mesh->GetNumberOfPoints()), 0);
    std::fill(protectionMask.begin(), protectionMask.begin() + std::min<vtkIdType>(k, mesh->GetNumberOfPoints()),
              std::uint8_t(1));
  } else {
    protectionMask.clear();
    DecimateMesh(mesh, mesh, ratio, nullptr, asJob, "Mesh Simplify", 5.0f);
  }
  // The locators still describe the mesh before decimation, so they are replaced first. Reactions
  // must be back on before Modified, or the one rebuild would not happen.
  ResetLocators();
  meshReaction = true;
  mesh->Modified();
}
