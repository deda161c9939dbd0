// TBB before Qt: Qt's emit macro breaks TBB's headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xCementGap.h"

#include "RunCarveBoolean.h"
#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottomParameters.h"
#include "xDistanceMapAligned.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshFilterRunner.h"
#include "xMeshRegions.h"
#include "xReconstructionBottom.h"
#include "xThreadSlotPool.h"

#include <QCoreApplication>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkIntersectionPolyDataFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// +1 when the mesh's area-weighted normal leans along direction, -1 otherwise.
double FacingSign(vtkPolyData* mesh, const double direction[3]) {
  double sum = 0.0;
  vtkPoints* points = mesh->GetPoints();
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3], normal[3];
    points->GetPoint(ids[0], a);
    points->GetPoint(ids[1], b);
    points->GetPoint(ids[2], c);
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    vtkMath::Cross(u, v, normal);
    sum += vtkMath::Dot(normal, direction);
  }
  return sum < 0.0 ? -1.0 : 1.0;
}

void Reverse(vtkPolyData* mesh) {
  vtkNew<vtkReverseSense> reverse;
  reverse->SetInputData(mesh);
  reverse->ReverseCellsOn();
  reverse->ReverseNormalsOff();
  reverse->Update();
  vtkNew<vtkPolyData> copy;
  copy->SetPoints(reverse->GetOutput()->GetPoints());
  copy->SetPolys(reverse->GetOutput()->GetPolys());
  mesh->ShallowCopy(copy);
}

// A locator over the die and a cell to read into, for one thread: a VTK 9.1 locator does not
// promise that queries from several threads at once are safe.  Every copy is built over the
// same die in the same way and so answers every query alike.
struct DieQuery {
  vtkNew<vtkStaticCellLocator> locator;
  vtkNew<vtkGenericCell> cell;
  explicit DieQuery(vtkPolyData* die) {
    locator->SetDataSet(die);
    locator->BuildLocator();
  }
};

// The die's "Weights" at every point of mesh, read at its nearest point on the die (unless out is
// null); also the points lying beneath the die within reach are put onto it.  Each point is read
// and moved on its own, so the points are spread over threads without changing any result.
void ReadWeightsAndLift(vtkPolyData* mesh, vtkPolyData* die, vtkFloatArray* dieWeights, double dieSign, double reach,
                        vtkDoubleArray* out) {
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType count = points->GetNumberOfPoints();
  if (out) out->SetNumberOfTuples(count);
  // Built here first, so that the die's cells and bounds exist before any thread reads them.
  xThreadSlotPool pool;
  std::vector<std::unique_ptr<DieQuery>> queries(static_cast<size_t>(pool.GetSlotCount()));
  queries[0] = std::make_unique<DieQuery>(die);
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, count, 256), [&](const tbb::blocked_range<vtkIdType>& range) {
    const std::int32_t slot = pool.Acquire();
    std::unique_ptr<DieQuery>& query = queries[static_cast<size_t>(slot)];
    if (!query) query = std::make_unique<DieQuery>(die);
    vtkGenericCell* cell = query->cell;
    for (vtkIdType i = range.begin(); i < range.end(); ++i) {
      double p[3], q[3];
      points->GetPoint(i, p);
      vtkIdType cellId = -1;
      int subId = 0;
      double d2 = 0.0;
      query->locator->FindClosestPoint(p, q, cell, cellId, subId, d2);
      if (cellId < 0) {
        if (out) out->SetValue(i, -1.0);
        continue;
      }
      if (out) {
        double pcoords[3], weights[8], dist2 = 0.0, closest[3];
        cell->EvaluatePosition(q, closest, subId, pcoords, dist2, weights);
        double w = 0.0;
        for (vtkIdType k = 0; k < std::min<vtkIdType>(cell->GetNumberOfPoints(), 8); ++k)
          w += weights[k] * dieWeights->GetValue(cell->GetPointId(k));
        out->SetValue(i, w);
      }
      if (std::sqrt(d2) > reach || cell->GetNumberOfPoints() != 3) continue;
      double a[3], b[3], c[3], normal[3];
      cell->GetPoints()->GetPoint(0, a);
      cell->GetPoints()->GetPoint(1, b);
      cell->GetPoints()->GetPoint(2, c);
      vtkTriangle::ComputeNormal(a, b, c, normal);
      const double offset[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
      if (dieSign * vtkMath::Dot(offset, normal) < 0.0) points->SetPoint(i, q);
    }
    pool.Release(slot);
  });
  points->Modified();
}

// Marks the points of the triangles of mesh whose normal turned against its normal over before
// (the same triangles over earlier positions of the same points); true when any did.
bool MarkTurnedTriangles(vtkPolyData* mesh, vtkPoints* before, std::vector<char>& marked) {
  vtkPoints* now = mesh->GetPoints();
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  bool any = false;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3], was[3], is[3];
    before->GetPoint(ids[0], a);
    before->GetPoint(ids[1], b);
    before->GetPoint(ids[2], c);
    vtkTriangle::ComputeNormalDirection(a, b, c, was);
    if (vtkMath::Norm(was) < 1e-12) continue;  // already without a facing
    now->GetPoint(ids[0], a);
    now->GetPoint(ids[1], b);
    now->GetPoint(ids[2], c);
    vtkTriangle::ComputeNormalDirection(a, b, c, is);
    if (vtkMath::Dot(was, is) > 0.0) continue;
    for (int k = 0; k < 3; ++k) marked[static_cast<size_t>(ids[k])] = 1;
    any = true;
  }
  return any;
}

// Marks the points of the triangles of mesh with a corner moved from before that cross another
// triangle of mesh, and of the triangles they cross; true when any do.  Triangles that share a
// corner (by id or by place: lifted points may land on one die point) only touch and are not
// counted, and two triangles whose corners all stayed are not looked at: the surface before the
// lift is the level surface, which does not cross itself.
bool MarkCrossingMovedTriangles(vtkPolyData* mesh, vtkPoints* before, std::vector<char>& marked) {
  vtkPoints* now = mesh->GetPoints();
  const vtkIdType count = now->GetNumberOfPoints();
  std::vector<char> moved(static_cast<size_t>(count), 0);
  bool anyMoved = false;
  for (vtkIdType i = 0; i < count; ++i) {
    double a[3], b[3];
    before->GetPoint(i, a);
    now->GetPoint(i, b);
    moved[static_cast<size_t>(i)] = vtkMath::Distance2BetweenPoints(a, b) > 0.0 ? 1 : 0;
    anyMoved = anyMoved || moved[static_cast<size_t>(i)];
  }
  if (!anyMoved) return false;
  // The triangles as cells of their own, so that a cell id of the locator is a triangle.
  std::vector<std::array<vtkIdType, 3>> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
    if (n == 3) triangles.push_back({ids[0], ids[1], ids[2]});
  vtkNew<vtkCellArray> cells;
  for (const auto& t : triangles) cells->InsertNextCell(3, t.data());
  vtkNew<vtkPolyData> soup;
  soup->SetPoints(now);
  soup->SetPolys(cells);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(soup);
  locator->BuildLocator();
  vtkNew<vtkIdList> near;
  bool any = false;
  for (size_t t = 0; t < triangles.size(); ++t) {
    const auto& a = triangles[t];
    if (!moved[static_cast<size_t>(a[0])] && !moved[static_cast<size_t>(a[1])] && !moved[static_cast<size_t>(a[2])])
      continue;
    double pa[3][3];
    double bounds[6] = {VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX};
    for (int k = 0; k < 3; ++k) {
      now->GetPoint(a[static_cast<size_t>(k)], pa[k]);
      for (int c = 0; c < 3; ++c) {
        bounds[2 * c] = std::min(bounds[2 * c], pa[k][c]);
        bounds[2 * c + 1] = std::max(bounds[2 * c + 1], pa[k][c]);
      }
    }
    near->Reset();
    locator->FindCellsWithinBounds(bounds, near);
    for (vtkIdType j = 0; j < near->GetNumberOfIds(); ++j) {
      const auto o = static_cast<size_t>(near->GetId(j));
      if (o == t) continue;
      const auto& b = triangles[o];
      const bool bMoved =
          moved[static_cast<size_t>(b[0])] || moved[static_cast<size_t>(b[1])] || moved[static_cast<size_t>(b[2])];
      if (bMoved && o < t) continue;  // the pair is met from its first triangle
      double pb[3][3];
      bool touch = false;
      for (int k = 0; k < 3; ++k) {
        now->GetPoint(b[static_cast<size_t>(k)], pb[k]);
        for (int m = 0; m < 3; ++m)
          touch = touch || b[static_cast<size_t>(k)] == a[static_cast<size_t>(m)] ||
                  vtkMath::Distance2BetweenPoints(pb[k], pa[m]) == 0.0;
      }
      if (touch) continue;
      int coplanar = 0;
      double p0[3], p1[3], surface[2];
      if (vtkIntersectionPolyDataFilter::TriangleTriangleIntersection(pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], coplanar,
                                                                      p0, p1, surface, 1e-9) != 1 ||
          coplanar)
        continue;
      for (int k = 0; k < 3; ++k) {
        marked[static_cast<size_t>(a[static_cast<size_t>(k)])] = 1;
        marked[static_cast<size_t>(b[static_cast<size_t>(k)])] = 1;
      }
      any = true;
    }
  }
  return any;
}

// Putting points beneath the die onto their nearest die points can fold the surface where the
// die is rough (a scan of the gum): neighbours land in the other order and their triangles turn
// over, and every boolean of the crown made on the bottom then finds it crossing itself.  When
// that happens the lifted points are put onto the die along the insertion direction instead,
// which keeps their order across it, and left where they were when that finds no die within
// twice the reach or still turns a triangle.  A lifted sheet can also pass through a neighbour
// without any triangle turning over (under an overhang of a rough stump): the moved corners of
// the triangles that cross are put back in the same rounds.  When some still turn or cross after
// the last round, every lifted point is put back, since the surface before the lift is sound.  A
// lift that neither turns nor crosses anything stays as it is.
void UnfoldLift(vtkPolyData* mesh, vtkPoints* before, vtkPolyData* die, double dieSign, const double direction[3],
                double reach) {
  const size_t count = static_cast<size_t>(mesh->GetNumberOfPoints());
  std::vector<char> marked(count, 0);
  vtkPoints* points = mesh->GetPoints();
  if (MarkTurnedTriangles(mesh, before, marked)) {
    // Once a fold shows, every lifted point goes along the direction, so that neighbours lifted
    // both ways do not cross either.
    for (size_t i = 0; i < count; ++i) {
      double a[3], b[3];
      before->GetPoint(static_cast<vtkIdType>(i), a);
      points->GetPoint(static_cast<vtkIdType>(i), b);
      if (vtkMath::Distance2BetweenPoints(a, b) > 0.0) marked[i] = 1;
    }
    vtkNew<vtkStaticCellLocator> locator;
    locator->SetDataSet(die);
    locator->BuildLocator();
    vtkNew<vtkGenericCell> cell;
    for (size_t i = 0; i < count; ++i) {
      if (!marked[i]) continue;
      const auto id = static_cast<vtkIdType>(i);
      double p[3], to[3], hit[3], pcoords[3], t = 0.0;
      before->GetPoint(id, p);
      for (int k = 0; k < 3; ++k) to[k] = p[k] + dieSign * 2.0 * reach * direction[k];
      int subId = 0;
      vtkIdType cellId = -1;
      if (locator->IntersectWithLine(p, to, 0.0, t, hit, pcoords, subId, cellId, cell))
        points->SetPoint(id, hit);
      else
        points->SetPoint(id, p);
    }
    points->Modified();
  } else if (!MarkCrossingMovedTriangles(mesh, before, marked)) {
    return;
  }
  // A put-back corner can turn or cross the next triangle out, so the rounds work outwards from
  // the fault; a rough stump under an overhang needs six or seven of them.
  constexpr int kRounds = 8;
  bool sound = false;
  for (int round = 0; round < kRounds && !sound; ++round) {
    std::fill(marked.begin(), marked.end(), 0);
    const bool turned = MarkTurnedTriangles(mesh, before, marked);
    const bool crossing = MarkCrossingMovedTriangles(mesh, before, marked);
    sound = !turned && !crossing;
    for (size_t i = 0; i < count && !sound; ++i)
      if (marked[i]) points->SetPoint(static_cast<vtkIdType>(i), before->GetPoint(static_cast<vtkIdType>(i)));
    points->Modified();
  }
  if (sound) return;
  std::fill(marked.begin(), marked.end(), 0);
  if (!MarkTurnedTriangles(mesh, before, marked) && !MarkCrossingMovedTriangles(mesh, before, marked)) return;
  points->DeepCopy(before);
  points->Modified();
}

// The volume grown by one voxel on every side, filled with value (outside), so that its level
// surface closes where it would run out of the volume; the origin moves so that it keeps its place.
void PadOutside(vtkImageData* image, double value) {
  int extent[6];
  image->GetExtent(extent);
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(image);
  pad->SetConstant(value);
  pad->SetOutputWholeExtent(extent[0] - 1, extent[1] + 1, extent[2] - 1, extent[3] + 1, extent[4] - 1, extent[5] + 1);
  pad->Update();
  vtkImageData* padded = pad->GetOutput();
  double origin[3];
  const double* spacing = padded->GetSpacing();
  padded->GetOrigin(origin);
  int grown[6];
  padded->GetExtent(grown);
  for (int a = 0; a < 3; ++a) origin[a] += grown[2 * a] * spacing[a];
  vtkNew<vtkImageData> copy;
  copy->DeepCopy(padded);
  copy->SetExtent(0, grown[1] - grown[0], 0, grown[3] - grown[2], 0, grown[5] - grown[4]);
  copy->SetOrigin(origin);
  image->DeepCopy(copy);
}

// segments := the lines of polylines as one two-point line cell each, over the same points.
void SplitIntoSegments(vtkPolyData* polylines, vtkPolyData* segments) {
  vtkNew<vtkCellArray> lines;
  vtkCellArray* source = polylines->GetLines();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (source->InitTraversal(); source->GetNextCell(n, ids);) {
    if (n == 1) lines->InsertNextCell(1, ids);
    for (vtkIdType k = 0; k + 1 < n; ++k) lines->InsertNextCell(2, ids + k);
  }
  segments->SetPoints(polylines->GetPoints());
  segments->SetLines(lines);
}

// kept := the piece of mesh, split along crossing (line segments over points of mesh), that holds
// the triangle nearest at: the triangles reached over edges that are not crossing segments.
void KeepPieceNearest(vtkPolyData* mesh, vtkPolyData* crossing, const double at[3], vtkPolyData* kept) {
  ClearMesh(kept);
  mesh->BuildLinks();
  // The points on the crossing (the boolean lays it into the edges, also through points the
  // crossing's own polyline skips): an edge between two of them is not crossed.
  std::vector<char> onCrossing(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
  if (crossing->GetNumberOfLines() > 0) {
    // One cell per segment: a locator over whole polylines has a cell as large as the crossing
    // and so measures every segment for every point; the nearest distance is the same either way.
    vtkNew<vtkPolyData> segments;
    SplitIntoSegments(crossing, segments);
    vtkNew<vtkStaticCellLocator> curve;
    curve->SetDataSet(segments);
    curve->BuildLocator();
    vtkNew<vtkGenericCell> segment;
    double box[6];
    crossing->GetBounds(box);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3], q[3];
      mesh->GetPoint(i, p);
      if (p[0] < box[0] - 1e-4 || p[0] > box[1] + 1e-4 || p[1] < box[2] - 1e-4 || p[1] > box[3] + 1e-4 ||
          p[2] < box[4] - 1e-4 || p[2] > box[5] + 1e-4)
        continue;
      vtkIdType cellId = -1;
      int sub = 0;
      double dist2 = 0.0;
      curve->FindClosestPoint(p, q, segment, cellId, sub, dist2);
      onCrossing[static_cast<size_t>(i)] = cellId >= 0 && dist2 < 1e-10;
    }
  }
  vtkNew<vtkStaticCellLocator> cells;
  cells->SetDataSet(mesh);
  cells->BuildLocator();
  double closest[3];
  vtkIdType start = -1;
  int subId = 0;
  double d2 = 0.0;
  cells->FindClosestPoint(at, closest, start, subId, d2);
  if (start < 0) return;
  std::vector<char> seen(static_cast<size_t>(mesh->GetNumberOfCells()), 0);
  std::vector<vtkIdType> stack{start};
  seen[static_cast<size_t>(start)] = 1;
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> neighbours;
  while (!stack.empty()) {
    const vtkIdType c = stack.back();
    stack.pop_back();
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, n, ids);
    polys->InsertNextCell(n, ids);
    for (vtkIdType k = 0; k < n; ++k) {
      const vtkIdType a = ids[k], b = ids[(k + 1) % n];
      if (onCrossing[static_cast<size_t>(a)] && onCrossing[static_cast<size_t>(b)]) continue;
      mesh->GetCellEdgeNeighbors(c, a, b, neighbours);
      for (vtkIdType j = 0; j < neighbours->GetNumberOfIds(); ++j) {
        const vtkIdType o = neighbours->GetId(j);
        if (seen[static_cast<size_t>(o)]) continue;
        seen[static_cast<size_t>(o)] = 1;
        stack.push_back(o);
      }
    }
  }
  vtkNew<vtkPolyData> piece;
  piece->SetPoints(mesh->GetPoints());
  piece->SetPolys(polys);
  CleanMesh(piece, kept, false, false, false, "Mesh Clean");
}

// A point beyond the mesh's bounds at their far end along the direction: the bounds' middle moved
// by half their diagonal along it.
void FarEndAlong(vtkPolyData* mesh, const double direction[3], double at[3]) {
  double b[6];
  mesh->GetBounds(b);
  const double half = 0.5 * std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                      (b[5] - b[4]) * (b[5] - b[4]));
  for (int k = 0; k < 3; ++k) at[k] = 0.5 * (b[2 * k] + b[2 * k + 1]) + half * direction[k];
}

// kept := surface minus the top strip (an open sheet: the surface is split along where it crosses
// it), the piece nearest (middle x, middle y, the jaw's far z) of its bounds.  False, kept empty,
// without a strip or when the boolean fails or leaves nothing.
bool CutByTopStrip(vtkPolyData* surface, const xCementGapInput& input, vtkPolyData* kept) {
  ClearMesh(kept);
  if (!input.topStrip || input.topStrip->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> cutter;
  cutter->SetPoints(input.topStrip->GetPoints());
  cutter->SetPolys(input.topStrip->GetPolys());
  vtkNew<vtkPolyData> cut;
  vtkNew<vtkPolyData> crossing;
  const BooleanResult outcome =
      RunCarveBoolean(surface, cutter, cut, crossing, 2, true,
                      QCoreApplication::translate("xCrownBottom", "Cut Top Crown").toStdString(), true, false, nullptr,
                      true);
  if (!outcome.ok || cut->GetNumberOfPolys() == 0) {
    // The boolean hands back the uncut surface on failure: the trim by distance takes over.
    if (xCADLog* log = GetCADLog())
      log->Write("ApplyCementGap: Cut Top Crown failed (" + outcome.message + "), trimmed by distance", true);
    return false;
  }
  // The stump's top is the far end along the insertion direction, however the model lies (a
  // tooth of the upper jaw on a scan turned stump up, as a generated or re-oriented scan may be).
  double at[3];
  FarEndAlong(cut, input.direction, at);
  // The boolean may leave coincident copies of points along the crossing: merged, so that the
  // crossing's segments are the mesh's edges there.
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputData(cut);
  merge->PointMergingOn();
  merge->SetTolerance(0.0);
  merge->Update();
  vtkNew<vtkPolyData> merged;
  merged->ShallowCopy(merge->GetOutput());
  KeepPieceNearest(merged, crossing, at, kept);
  return kept->GetNumberOfPolys() > 0;
}

// kept := the piece at the far end along direction of what of probe lies above level in its
// point scalars (both trims cut the offset so and keep the stump's top).
bool KeepFarEndAbove(vtkPolyData* probe, double level, const double direction[3], vtkPolyData* kept) {
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(probe);
  clip->SetValue(level);
  clip->Update();
  vtkNew<vtkPolyData> trimmed;
  CleanMesh(clip->GetOutput(), trimmed, false, false, false, "Mesh Clean");
  if (trimmed->GetNumberOfPolys() == 0) return false;
  double at[3];
  FarEndAlong(trimmed, direction, at);
  const float far[3] = {static_cast<float>(at[0]), static_cast<float>(at[1]), static_cast<float>(at[2])};
  ExtractRegionNearestPoint(trimmed, kept, far);
  return kept->GetNumberOfPolys() > 0;
}

// kept := the part of surface over the die beyond the top clipping distance (the level surface
// also wraps the die's foot), the piece at the far end along the insertion direction.
bool TrimBeyondTopDistance(vtkPolyData* surface, const xCementGapInput& input, vtkFloatArray* dieWeights,
                           vtkPolyData* kept) {
  vtkNew<vtkDoubleArray> beyond;
  beyond->SetName("Beyond");
  vtkNew<vtkPolyData> probe;
  probe->DeepCopy(surface);
  ReadWeightsAndLift(probe, input.die, dieWeights, FacingSign(input.die, input.direction), 0.0, beyond);
  for (vtkIdType i = 0; i < beyond->GetNumberOfTuples(); ++i)
    beyond->SetValue(i, beyond->GetValue(i) - static_cast<double>(input.topDistance));
  probe->GetPointData()->SetScalars(beyond);
  return KeepFarEndAbove(probe, 0.0, input.direction, kept);
}

// The number of open rims of mesh, and whether every edge is used by at most two triangles.
int RimCount(vtkPolyData* mesh, bool* manifold = nullptr) {
  vtkNew<vtkPolyData> rims;
  if (mesh->GetNumberOfPolys() > 0) ExtractBoundaryLoops(mesh, rims);
  if (manifold) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->BoundaryEdgesOff();
    edges->FeatureEdgesOff();
    edges->ManifoldEdgesOff();
    edges->NonManifoldEdgesOn();
    edges->Update();
    *manifold = edges->GetOutput()->GetNumberOfLines() == 0;
  }
  return static_cast<int>(rims->GetNumberOfLines());
}

// The offset top is whole when it is one manifold patch with the one rim the band is stitched
// to: a hole in it would be carried into the crown, and every boolean after it would fail.
bool IsSinglePatch(vtkPolyData* mesh) {
  bool manifold = false;
  return mesh->GetNumberOfPolys() > 0 && RimCount(mesh, &manifold) == 1 && manifold;
}

// kept := the part of surface more than the skirt's height (the tight spacing the top region's
// rim was carried down by) above that rim along the insertion direction, measured from the
// nearest rim point, so at the top loop's height again; the piece at the far end along it.  Cut
// at the skirt's foot instead, the offset's wall would run down beside the skirt and the band to
// the tight band back up beside it, so near that they cross once the bottom is lightened.
// The trim by distance reads the die's distance from the margin, and on a nearly flat site (a
// crown on the gum over an implant) the whole side wall of the offset lies where that distance is
// the top clipping distance, so its level line wanders up and down the wall and cuts holes; the
// height above the rim is steep there.
bool TrimAboveTopRim(vtkPolyData* surface, const xCementGapInput& input, double above, vtkPolyData* kept) {
  ClearMesh(kept);
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(input.topRegion, rims);
  if (rims->GetNumberOfLines() == 0) return false;
  vtkNew<vtkPolyData> segments;
  SplitIntoSegments(rims, segments);
  vtkNew<vtkStaticCellLocator> rim;
  rim->SetDataSet(segments);
  rim->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkPolyData> probe;
  probe->SetPoints(surface->GetPoints());
  probe->SetPolys(surface->GetPolys());
  vtkNew<vtkDoubleArray> height;
  height->SetName("Height");
  height->SetNumberOfTuples(probe->GetNumberOfPoints());
  for (vtkIdType i = 0; i < probe->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    probe->GetPoint(i, p);
    vtkIdType cellId = -1;
    int subId = 0;
    double d2 = 0.0;
    rim->FindClosestPoint(p, q, cell, cellId, subId, d2);
    const double offset[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    height->SetValue(i, cellId < 0 ? -1.0 : vtkMath::Dot(offset, input.direction));
  }
  probe->GetPointData()->SetScalars(height);
  return KeepFarEndAbove(probe, above, input.direction, kept);
}

// Whether a rim of mesh, seen along direction, doubles back on itself: at some rim point its two
// edges, both at least `shortest` long, turn by more than a right angle.  The band stitched from
// the tight band up to such a rim fans over the turn and crosses itself.  The trim by distance
// makes such rims where its level line runs across a steep wall of the offset; clusters of the
// rim's points within micrometres of one another (shorter edges) are left to the rim merging.
bool RimDoublesBack(vtkPolyData* mesh, const double direction[3], double shortest) {
  vtkNew<vtkPolyData> rims;
  if (mesh->GetNumberOfPolys() > 0) ExtractBoundaryLoops(mesh, rims);
  vtkCellArray* lines = rims->GetLines();
  if (!lines) return false;
  const auto Across = [&](vtkIdType a, vtkIdType b, double e[3]) {
    double p[3], q[3];
    rims->GetPoint(a, p);
    rims->GetPoint(b, q);
    for (int k = 0; k < 3; ++k) e[k] = q[k] - p[k];
    const double along = vtkMath::Dot(e, direction);
    for (int k = 0; k < 3; ++k) e[k] -= along * direction[k];
    return vtkMath::Norm(e);
  };
  vtkNew<vtkIdList> ids;
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    vtkIdType n = ids->GetNumberOfIds();
    const bool closed = n > 1 && ids->GetId(n - 1) == ids->GetId(0);
    if (closed) --n;
    if (n < 3) continue;
    for (vtkIdType i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
      double in[3], out[3];
      const vtkIdType a = ids->GetId((i + n - 1) % n), b = ids->GetId(i), c = ids->GetId((i + 1) % n);
      if (Across(a, b, in) < shortest || Across(b, c, out) < shortest) continue;
      if (vtkMath::Dot(in, out) < 0.0) return true;
    }
  }
  return false;
}

}  // namespace

void LiftOntoDie(vtkPolyData* mesh, vtkPolyData* die, const double direction[3], double reach) {
  if (!mesh || !die || !mesh->GetPoints() || die->GetNumberOfPolys() == 0) return;
  vtkNew<vtkPoints> unlifted;
  unlifted->DeepCopy(mesh->GetPoints());
  const double dieSign = FacingSign(die, direction);
  ReadWeightsAndLift(mesh, die, nullptr, dieSign, reach, nullptr);
  UnfoldLift(mesh, unlifted, die, dieSign, direction, reach);
}

bool ApplyCementGap(const xCementGapInput& input, const xCrownBottomParameters& parameters, vtkPolyData* out) {
  vtkPolyData* top = input.topRegion;
  auto* dieWeights = input.die ? vtkFloatArray::SafeDownCast(input.die->GetPointData()->GetArray("Weights")) : nullptr;
  if (!top || !out || top->GetNumberOfPolys() == 0 || !dieWeights) return false;
  vtkNew<vtkPolyData> region;
  CleanMesh(top, region, false, false, false, "Mesh Clean");
  if (region->GetNumberOfPolys() == 0) return false;


  // The distance volume in the insertion frame: d is -x, so the rows walk against it and the
  // side opposite d needs no room for the tool.
  vtkNew<vtkImageData> volume;
  vtkNew<vtkTransform> frame;
  const float r = 0.5f * parameters.ToolDiameter;
  const float margins[6] = {r, 0.0f, r, r, r, r};
  const float gap = parameters.Offset != 0.0f ? parameters.Offset : 0.2f;
  const DistanceMapLimits limits = ComputeDistanceMapAligned(
      region, volume, frame, input.direction, parameters.Offset, margins, std::max(input.volumeSamples, 8), false,
      QCoreApplication::translate("xCrownBottom", "Crown Bottom Offset"));
  if (volume->GetNumberOfPoints() == 0) return false;

  // Nothing behind the surface along the insertion axis may lie nearer than the surface itself:
  // the crown could not be put on over it (undercuts blocked out, or tolerated up to a limit).
  // The gap is thinner than half a voxel on a large die, so a row may cross the surface between
  // two samples without any sample within the gap: that crossing is taken as met, or the row
  // would stay an open tunnel through the blocked-out stump and the offset would come out with
  // handles that no cut along the top strip can split off.
  LimitDistanceSlopeAlongRowsBetweenSamples(volume, parameters.AllowUndercuts ? parameters.UndercutsUpTo : 0.0, gap);
  vtkDataArray* scalars = volume->GetPointData()->GetScalars();
  auto* values = static_cast<double*>(scalars->GetVoidPointer(0));
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i) values[i] -= gap;
  scalars->Modified();

  if (parameters.ApplyTool) {
    vtkNew<vtkPolyData> milling;
    RunMeshJob(
        [&] {
          if (input.decimateBeforeMilling)
            DecimateMesh(region, milling, 0.75f, nullptr, false, "Mesh Simplify", 5.0f);
          else
            milling->DeepCopy(region);
          xReconstructionBottom::CompensateMillingTool(volume, frame, milling, input.millingPath, parameters,
                                                       limits.second - gap, input.tightSpacing);
        },
        true, QCoreApplication::translate("xCrownBottom", "Apply Milling Tool").toStdString());
  }

  // Closed, so that the boolean can cut it.  The milling compensation pads the volume for its
  // smoothing, but the smoothing's growing mask reaches into that pad and draws its values down
  // where the tool filled up to the volume's end (no margin on the side opposite the insertion
  // direction), and the level surface would run out of the volume open there: the volume is
  // grown by an outside layer after the milling too.
  PadOutside(volume, limits.second - gap);
  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(volume, 0.0f, surface)) return false;
  DecimateMesh(surface, surface, 0.25f, nullptr, true, "Mesh Simplify", 5.0f);
  vtkPoints* points = surface->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    frame->TransformPoint(p, p);
    points->SetPoint(i, p);
  }
  points->Modified();
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");

  const double* spacing = volume->GetSpacing();
  const double reach = 2.0 * std::max({spacing[0], spacing[1], spacing[2]});
  vtkNew<vtkPolyData> kept;
  const bool cutByStrip = CutByTopStrip(surface, input, kept);
  if (!cutByStrip && !TrimBeyondTopDistance(surface, input, dieWeights, kept)) return false;
  const auto TrimAboveRimWhole = [&](vtkPolyData* aboveRim) {
    for (const double part : {1.0, 0.5, 0.0})
      if (TrimAboveTopRim(surface, input, part * static_cast<double>(input.tightSpacing), aboveRim) &&
          IsSinglePatch(aboveRim))
        return true;
    return false;
  };
  if (!IsSinglePatch(kept)) {
    vtkNew<vtkPolyData> aboveRim;
    const bool whole = TrimAboveRimWhole(aboveRim);
    if (xCADLog* log = GetCADLog())
      log->Write(std::string("ApplyCementGap: the trimmed top has ") + std::to_string(RimCount(kept)) +
                     " rims; " + (whole ? "trimmed above the top rim instead" : "no whole top could be made"),
                 true);
    // A holed top is refused rather than passed on: the caller reports that the cement gap could
    // not be laid and the tooth keeps the bottom it had.
    if (!whole) return false;
    kept->ShallowCopy(aboveRim);
  } else if (!cutByStrip) {
    // A whole top trimmed by distance whose rim doubles back would fold the band to the tight
    // band: the trim at the top loop's height above the top region's rim follows the wall
    // steadily.  Kept as it is when that trim is not whole either.
    const xCADDefaults* defaults = GetCADDefaults();
    const double spacing = defaults ? defaults->GetResampleDistance() : 0.025;
    vtkNew<vtkPolyData> aboveRim;
    if (RimDoublesBack(kept, input.direction, 0.5 * spacing) && TrimAboveRimWhole(aboveRim) &&
        !RimDoublesBack(aboveRim, input.direction, 0.5 * spacing)) {
      if (xCADLog* log = GetCADLog())
        log->Write("ApplyCementGap: the top trimmed by distance doubles back along its rim; trimmed above the top "
                   "rim instead",
                   true);
      kept->ShallowCopy(aboveRim);
    }
  }
  // Points beneath the die are put back onto it.
  LiftOntoDie(kept, input.die, input.direction, reach);
  kept->GetPointData()->Initialize();
  if (FacingSign(kept, input.direction) < 0.0) Reverse(kept);
  out->ShallowCopy(kept);
  return true;
}
