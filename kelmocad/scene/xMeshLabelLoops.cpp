// The mesh label's loop operations: loops snapped onto the surface and points mapped to the
// label's closest points, in parallel with a per-thread locator slot each.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
// Before Qt's headers: the SMP backend has a member named as Qt's emit keyword.
#include <vtkSMPTools.h>

#include "xMeshLabel.h"
#include "xMeshLabelFeatureNormals.h"
#include "xThreadSlotPool.h"
#include "xTriangleNormalAt.h"
#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"
#include "xMeshCleaning.h"
#include "xMeshTopology.h"
#include "xPointLoopKernels.h"
#include "xPointSequenceResampling.h"
#include "xRibbonAlongLoop.h"
#include "xVertexRings.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace {

// Calls visit(i, world point, world closest point, world unit normal) for every point of `loop`
// that has a surface point of the label within radius, in parallel (each call may write only its
// own point).  The normal is the surface's at the closest point (TriangleNormalAt, tolerance).
template <typename Visit>
void ForEachClosestSurfacePoint(xMeshLabel& label, vtkPoints* loop, double radius, double tolerance, Visit visit) {
  const vtkIdType n = loop->GetNumberOfPoints();
  vtkPolyData* target = label.GetMesh();
  if (n == 0 || target->GetNumberOfCells() == 0) return;
  vtkCellLocator2* locator = label.GetCellLocator();
  // The locator is stale when it is older than the points or the polygons. Other changes to the
  // mesh, such as new scalars, do not count.
  const vtkMTimeType shape = std::max(target->GetPoints()->GetMTime(), target->GetPolys()->GetMTime());
  if (locator->GetDataSet() != target || locator->GetBuildTime() < shape) label.RebuildCellLocator();
  // Fetched again, since the rebuild may have given the label another locator.
  locator = label.GetCellLocator();
  if (locator->GetBuildTime() < shape) locator->BuildLocator();
  if (target->NeedToBuildCells()) target->BuildCells();
  // Must outlive the parallel loop: the normals and topology the workers read may be stored in
  // this object.
  const xMeshLabelFeatureNormals features(label, target);
  const vtkIdType* polys = GetPolysPointer(target);
  const float* points = GetPointsPointer(target);
  if (!polys || !points) return;
  double toLocal[16], toWorld[16];
  // Row-major copies, so element (r, c) is at 4 * r + c and the workers need no transform object.
  vtkMatrix4x4::DeepCopy(toLocal, label.GetTransformInv()->GetMatrix());
  vtkMatrix4x4::DeepCopy(toWorld, label.GetTransform()->GetMatrix());

  xThreadSlotPool pool;
  const vtkIdType grain = n / pool.GetSlotCount() + 1;
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, grain), [&](const tbb::blocked_range<vtkIdType>& range) {
    // The slot belongs to this range until Release, and every query passes it on. Leave a point
    // with continue, not return, or Release is skipped.
    const std::int32_t slot = pool.Acquire();
    // One triangle per range, because each query fills it and EvaluatePosition then reads it; a
    // shared one would mix the workers' cells.
    vtkNew<vtkTriangle> triangle;
    for (vtkIdType i = range.begin(); i != range.end(); ++i) {
      double p[3], q[3];
      loop->GetPoint(i, p);
      for (int r = 0; r < 3; ++r)
        q[r] = toLocal[4 * r] * p[0] + toLocal[4 * r + 1] * p[1] + toLocal[4 * r + 2] * p[2] + toLocal[4 * r + 3];
      double closest[3], dist2 = 0;
      vtkIdType cell = -1;
      int sub = 0, inside = 0;
      // The radius applies in the label's own frame, where q lies. A point without a hit is never
      // visited, so it keeps its position.
      if (!locator->FindClosestPointWithinRadius(q, radius, closest, triangle, cell, sub, dist2, inside, slot) ||
          cell < 0)
        continue;
      double scratch[3], pcoords[3], weights[3], d2 = 0;
      triangle->EvaluatePosition(closest, scratch, sub, pcoords, d2, weights);
      float normal[3] = {features.cellNormals[3 * cell], features.cellNormals[3 * cell + 1],
                         features.cellNormals[3 * cell + 2]};
      TriangleNormalAt(normal, cell, *features.topology, triangle, weights, polys, points, features.cellNormals,
                       tolerance);
      double world[3], worldNormal[3];
      for (int r = 0; r < 3; ++r) {
        world[r] = toWorld[4 * r] * closest[0] + toWorld[4 * r + 1] * closest[1] + toWorld[4 * r + 2] * closest[2] +
                   toWorld[4 * r + 3];
        // A normal maps through the inverse transpose: the rows of the inverse read as columns.
        worldNormal[r] = toLocal[r] * normal[0] + toLocal[4 + r] * normal[1] + toLocal[8 + r] * normal[2];
      }
      // Scale changes the length: a label enlarged twice halves the normal, to 0.5, before this
      // division. A zero normal is passed on as it is.
      const double length = std::sqrt(worldNormal[0] * worldNormal[0] + worldNormal[1] * worldNormal[1] +
                                      worldNormal[2] * worldNormal[2]);
      if (length > 0)
        for (double& c : worldNormal) c /= length;
      visit(i, p, world, worldNormal);
    }
    pool.Release(slot);
  });
  // SetPoint does not raise the modification time, so it is done once here, after the workers have
  // finished.
  loop->Modified();
}

}  // namespace

void xMeshLabel::SnapLoopToSurface(vtkPoints* loop, vtkFloatArray* normals) {
  if (!loop) return;
  // Sized before the workers start, because SetTuple does not grow the array. Points with no
  // surface within 2.0 stay where they are and keep the zero normal.
  if (normals) {
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(loop->GetNumberOfPoints());
    normals->Fill(0.0);
  }
  ForEachClosestSurfacePoint(*this, loop, 2.0, 1e-5, [&](vtkIdType i, const double*, const double* closest, const double* normal) {
    loop->SetPoint(i, closest);
    if (normals) normals->SetTuple(i, normal);
  });
}

void xMeshLabel::LiftPointsOntoSurface(vtkPoints* points, double radius) {
  if (!points) return;
  // Points in front of the surface, or farther from it than radius, are left alone. With normal
  // (0, 0, 1), an offset of (0, 0, -0.2) makes an angle of pi and the point is moved; a point
  // exactly on the surface has a zero offset, which gives angle 0, and stays.
  ForEachClosestSurfacePoint(*this, points, radius, 1e-6, [&](vtkIdType i, const double* p, const double* closest, const double* normal) {
    const double offset[3] = {p[0] - closest[0], p[1] - closest[1], p[2] - closest[2]};
    // Behind the surface (more than a right angle from its normal): onto it.
    if (vtkMath::AngleBetweenVectors(normal, offset) > vtkMath::Pi() / 2) points->SetPoint(i, closest);
  });
}

void xMeshLabel::MapPointsWithTransform(vtkPoints* points, int window, int passes, bool closed) {
  vtkPolyData* target = GetMesh();
  if (!points || target->GetNumberOfCells() == 0) return;
  vtkCellLocator2* locator = GetCellLocator();
  // The locator is brought up to date as in ForEachClosestSurfacePoint, before the projection
  // searches it.
  const vtkMTimeType shape = std::max(target->GetPoints()->GetMTime(), target->GetPolys()->GetMTime());
  if (locator->GetDataSet() != target || locator->GetBuildTime() < shape) RebuildCellLocator();
  locator = GetCellLocator();
  if (locator->GetBuildTime() < shape) locator->BuildLocator();
  // The inverse takes the world points into the label's frame, where the locator searches.
  SmoothAndProjectPoints(locator, GetTransformInv(), points, window, passes, !closed);
}

void xMeshLabel::BuildStripAlongLoop(vtkPoints* loop, vtkPolyData* out, float width) {
  if (!loop || !out || loop->GetNumberOfPoints() < 2) return;
  // Snapping works on a copy, so the caller's loop keeps its points.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->DeepCopy(loop);
  vtkNew<vtkFloatArray> normals;
  SnapLoopToSurface(points, normals);
  normals->SetName("Normals");
  // The normals smoothed as an open sequence of triples.
  vtkNew<vtkPoints> normalSequence;
  // SetData shares the array instead of copying it, so what the smoothing writes into these points
  // is what the ribbon reads from normals.
  normalSequence->SetData(normals);
  SmoothOpenPolyline(normalSequence, 1, 10);
  RibbonAlongPolyline(points, normals, width, out);
}

void xMeshLabel::ExtractMarkedRegion(vtkPolyData* out, bool insideOut, bool toWorld, bool excludeBorder) {
  vtkPolyData* source = GetMesh();
  const vtkIdType n = source->GetNumberOfPoints();
  const std::vector<std::uint8_t>& marks = GetProtectionMask();
  // Without any marks out is left untouched, not emptied.
  if (!out || n == 0 || marks.empty()) return;
  vtkNew<vtkFloatArray> side;
  side->SetName("Marked");
  side->SetNumberOfValues(n);
  float* values = side->GetPointer(0);
  // A mask shorter than the mesh leaves its further points unmarked.
  std::vector<std::uint8_t> mask(marks);
  mask.resize(static_cast<size_t>(n), 0);
  vtkSMPTools::For(0, n, 4096, MaskToSignKernel{mask.data(), values});
  if (excludeBorder) {
    vtkNew<vtkPolyData> rims;
    ExtractBoundaryLoops(source, rims);
    const vtkIdType rimCount = rims->GetNumberOfPoints();
    EnsurePointLocator();
    vtkStaticPointLocator2* locator = GetPointLocator();
    // The direct marking needs a locator that is on this very mesh; otherwise the slower search
    // below does the same job.
    if (rimCount > 0 && !interactiveEditing && locator->GetDataSet() == source) {
      std::vector<float> rimPoints(static_cast<size_t>(3 * rimCount));
      for (vtkIdType i = 0; i < rimCount; ++i) {
        double p[3];
        rims->GetPoint(i, p);
        std::copy(p, p + 3, rimPoints.begin() + 3 * i);
      }
      vtkSMPTools::For(0, rimCount, 256, MarkNearestPointsKernel{rimPoints.data(), locator, values});
    } else if (rimCount > 0) {
      // While the mesh is being rebuilt the locator may be on another mesh: search point by point.
      std::vector<vtkIdType> ids;
      // Rim points come from the mesh itself and are already in the label's frame, hence no world
      // mapping.
      FindClosestPointIds(rims->GetPoints(), ids, false);
      // Marked on one thread, as several rim points may share a closest point. The value -1 puts
      // them on the negative side of the clip.
      for (vtkIdType id : ids)
        if (id >= 0) values[id] = -1.0f;
    }
  }
  vtkNew<vtkPolyData> scalar;
  // The shallow copy takes the new scalars, so the label's own mesh keeps its active ones.
  scalar->ShallowCopy(source);
  scalar->GetPointData()->SetScalars(side);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(scalar);
  // Clipping keeps the part above zero, or with insideOut the part below. The cut runs through the
  // triangles where the interpolated value is zero: an edge from 1 to -1 is cut halfway.
  clip->SetValue(0.0);
  clip->SetInsideOut(insideOut);
  clip->Update();
  if (!toWorld) {
    out->DeepCopy(clip->GetOutput());
    return;
  }
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(clip->GetOutput());
  place->SetTransform(GetTransform());
  place->Update();
  out->DeepCopy(place->GetOutput());
}

void xMeshLabel::FindClosestPointIds(vtkPoints* query, std::vector<vtkIdType>& ids, bool world) {
  const vtkIdType n = query ? query->GetNumberOfPoints() : 0;
  // The result has one entry per query point even on an early return; -1 means no point was found.
  // The fixed size also lets each worker write its own entry without a lock.
  ids.assign(static_cast<size_t>(n), -1);
  vtkPolyData* target = GetMesh();
  if (n == 0 || target->GetNumberOfPoints() == 0) return;
  EnsurePointLocator();
  vtkStaticPointLocator2* locator = GetPointLocator();
  // While the mesh is being rebuilt (or the locator is on another mesh) the points are searched
  // one by one.
  const bool direct = interactiveEditing || locator->GetDataSet() != target;
  // The :: picks the free function that returns the mesh's raw float points.
  const float* labelPoints = ::GetPointsPointer(target);
  const vtkIdType count = target->GetNumberOfPoints();
  double toLocal[16];
  vtkMatrix4x4::DeepCopy(toLocal, GetTransformInv()->GetMatrix());
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, 1024), [&](const tbb::blocked_range<vtkIdType>& range) {
    for (vtkIdType i = range.begin(); i != range.end(); ++i) {
      double p[3], q[3];
      query->GetPoint(i, p);
      if (world) {
        for (int r = 0; r < 3; ++r)
          q[r] = toLocal[4 * r] * p[0] + toLocal[4 * r + 1] * p[1] + toLocal[4 * r + 2] * p[2] + toLocal[4 * r + 3];
      } else {
        std::copy(p, p + 3, q);
      }
      if (!direct || !labelPoints) {
        ids[static_cast<size_t>(i)] = locator->FindClosestPoint(q);
        continue;
      }
      vtkIdType best = -1;
      double bestD2 = 0;
      // Tests every mesh point, so the cost is queries times points: 1000 queries on 50000 points
      // take 50 million tests. On a tie the lowest id wins, because only a smaller distance
      // replaces the best.
      for (vtkIdType k = 0; k < count; ++k) {
        const float* c = labelPoints + 3 * k;
        const double d2 = (q[0] - c[0]) * (q[0] - c[0]) + (q[1] - c[1]) * (q[1] - c[1]) + (q[2] - c[2]) * (q[2] - c[2]);
        if (best < 0 || d2 < bestD2) best = k, bestD2 = d2;
      }
      ids[static_cast<size_t>(i)] = best;
    }
  });
}

// An ear is a triangle with two neighbouring loop edges a-b and b-c on the rim. Its inner edge a-c
// is split at the midpoint m, which turns the ear and the triangle behind it into two each, so
// that b gets an edge into the mesh.
void xMeshLabel::SplitLoopEars(const std::vector<vtkIdType>& loop, vtkPolyData* target, bool inPlace) const {
  if (!target) return;
  if (!inPlace) target->DeepCopy(GetMesh());
  const size_t n = loop.size();
  if (n < 3 || target->GetNumberOfPoints() == 0 || !target->GetPolys()) return;
  std::vector<std::array<vtkIdType, 3>> triangles;
  {
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    vtkCellArray* polys = target->GetPolys();
    // The order matters: the triangle numbers from the topology index this list directly, which
    // holds for a mesh made of triangles only.
    for (polys->InitTraversal(); polys->GetNextCell(size, ids);)
      if (size == 3) triangles.push_back({ids[0], ids[1], ids[2]});
  }
  const vtkIdType pointCount = target->GetNumberOfPoints();
  // All ids are checked before anything is split, so one bad id leaves the triangles as they were.
  for (vtkIdType id : loop)
    if (id < 0 || id >= pointCount) return;
  // Describes the triangles before any split and is not updated in the loop.
  xMeshTopology topology;
  topology.Build(target);
  std::vector<std::array<double, 3>> added;
  std::vector<vtkIdType> ab, bc, ac;
  for (size_t i = 1; i < n; ++i) {
    const vtkIdType a = loop[i - 1], b = loop[i], c = loop[i + 1 < n ? i + 1 : 0];
    ab.clear(), bc.clear(), ac.clear();
    GetEdgeTriangles(std::int32_t(a), std::int32_t(b), ab, topology);
    GetEdgeTriangles(std::int32_t(b), std::int32_t(c), bc, topology);
    GetEdgeTriangles(std::int32_t(a), std::int32_t(c), ac, topology);
    // One triangle on a-b and on b-c means both are rim edges, and the same one on both means an
    // ear. Two triangles on a-c mean there is one behind the ear to split as well; a lone triangle
    // has none and is skipped.
    if (ab.size() != 1 || bc.size() != 1 || ab[0] != bc[0] || ac.size() != 2) continue;
    double pa[3], pc[3];
    target->GetPoint(a, pa);
    target->GetPoint(c, pc);
    // The id the midpoint will have once the points are joined, so it is taken before push_back:
    // with 100 points and 2 already added, m is 102.
    const vtkIdType m = pointCount + vtkIdType(added.size());
    added.push_back({(pa[0] + pc[0]) / 2, (pa[1] + pc[1]) / 2, (pa[2] + pc[2]) / 2});
    for (vtkIdType t : ac) {
      // The copy is taken before the corner changes. The ear (a, b, c) becomes (m, b, c) and its
      // copy (a, b, m); replacing a corner in place keeps the winding.
      std::array<vtkIdType, 3> copy = triangles[size_t(t)];
      for (vtkIdType& v : triangles[size_t(t)])
        if (v == a) v = m;
      for (vtkIdType& v : copy)
        if (v == c) v = m;
      triangles.push_back(copy);
    }
    ++i;  // the next triple shares the split edge
  }
  if (added.empty()) return;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(pointCount + vtkIdType(added.size()));
  // Old points come first and keep their ids, so the caller's loop still fits the new mesh.
  for (vtkIdType k = 0; k < pointCount; ++k) points->SetPoint(k, target->GetPoint(k));
  for (size_t k = 0; k < added.size(); ++k) points->SetPoint(pointCount + vtkIdType(k), added[k].data());
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  for (const auto& t : triangles) polys->InsertNextCell(3, t.data());
  target->SetPoints(points);
  target->SetPolys(polys);
}

void xMeshLabel::SmoothLoopOnSurface(vtkPoints* loop, vtkIdType first, vtkIdType count, int passes, int halfWindow,
                                     double centre, double sigma) {
  // A sigma of zero would divide by zero in the weights.
  if (!loop || halfWindow < 0 || sigma <= 0 || count <= 0) return;
  const vtkIdType n = loop->GetNumberOfPoints();
  // The window must fit in the loop, or a point would count more than once in the same mean.
  if (n < 2 * vtkIdType(halfWindow) + 1) return;
  // A longer section would wrap round and treat points twice.
  count = std::min(count, n);
  std::vector<double> weights;
  double total = 0;
  for (int j = -halfWindow; j <= halfWindow; ++j) {
    // Gaussian weights. With halfWindow 1, centre 0 and sigma 1 they are 0.607, 1 and 0.607, total
    // 2.213, so the point itself counts for 45 percent. A centre other than 0 leans the mean to
    // one side.
    weights.push_back(std::exp(-0.5 * (j - centre) * (j - centre) / (sigma * sigma)));
    total += weights.back();
  }
  // The second modulo is for negative indices: with n = 10, -1 gives -1 + 10 = 9, while 12 gives
  // 2.
  auto Wrap = [n](vtkIdType i) { return ((i % n) + n) % n; };
  std::vector<std::array<double, 3>> snapshot(static_cast<size_t>(n)), current;
  vtkNew<vtkPoints> section;
  for (int pass = 0; pass < passes; ++pass) {
    for (vtkIdType i = 0; i < n; ++i) loop->GetPoint(i, snapshot[size_t(i)].data());
    // Points outside the section keep their snapshot position here, so they feed the mean in (a)
    // but add nothing to the correction in (b).
    current = snapshot;
    // (a) the weighted mean of the snapshot's neighbours.
    for (vtkIdType k = 0; k < count; ++k) {
      const vtkIdType i = Wrap(first + k);
      std::array<double, 3> mean{0, 0, 0};
      for (int j = -halfWindow; j <= halfWindow; ++j)
        for (int c = 0; c < 3; ++c) mean[size_t(c)] += weights[size_t(j + halfWindow)] * snapshot[size_t(Wrap(i + j))][size_t(c)];
      for (double& v : mean) v /= total;
      current[size_t(i)] = mean;
    }
    // (b) what the mean took from the neighbours, taken back, so the loop does not shrink.
    section->SetNumberOfPoints(count);
    for (vtkIdType k = 0; k < count; ++k) {
      const vtkIdType i = Wrap(first + k);
      // If the mean shifted the whole window by 0.3, the weighted differences add up to -0.3 and
      // the point returns to its start. Only movement that differs from the neighbours' remains.
      std::array<double, 3> moved = current[size_t(i)];
      for (int j = -halfWindow; j <= halfWindow; ++j) {
        const size_t m = size_t(Wrap(i + j));
        for (int c = 0; c < 3; ++c)
          moved[size_t(c)] += weights[size_t(j + halfWindow)] * (snapshot[m][size_t(c)] - current[m][size_t(c)]) / total;
      }
      section->SetPoint(k, moved.data());
    }
    // (c) back onto the surface.
    ForEachClosestSurfacePoint(*this, section, VTK_DOUBLE_MAX, 1e-5,
                               [&](vtkIdType k, const double*, const double* closest, const double*) {
                                 section->SetPoint(k, closest);
                               });
    // Written back after the whole section is projected; the next pass takes its snapshot from
    // these positions.
    for (vtkIdType k = 0; k < count; ++k) loop->SetPoint(Wrap(first + k), section->GetPoint(k));
  }
  loop->Modified();
}

namespace {

// Distances from the sources along the mesh's edges, up to limit (unreached points: limit).
std::vector<double> EdgeDistances(const std::vector<vtkIdType>& sources, const float* points, const vtkIdType* polys,
                                  const std::unique_ptr<xMeshTopology>& topology, vtkIdType count, double limit) {
  // Dijkstra's search with limit standing in for infinity: a path is followed only while it is
  // shorter than the value stored, so nothing at or beyond limit enters the queue.
  std::vector<double> d(static_cast<size_t>(count), limit);
  using Entry = std::pair<double, vtkIdType>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  for (vtkIdType s : sources) {
    d[size_t(s)] = 0;
    queue.push({0.0, s});
  }
  std::vector<vtkIdType> ring;
  while (!queue.empty()) {
    const auto [distance, v] = queue.top();
    queue.pop();
    // A point is queued again each time its distance drops, and old entries stay in the queue. If
    // it was entered at 5 and then at 3, the entry with 5 is dropped here.
    if (distance > d[size_t(v)]) continue;
    ring.clear();
    GetVertexNeighbours(polys, topology, v, ring);
    const float* p = points + 3 * v;
    for (vtkIdType u : ring) {
      const float* q = points + 3 * u;
      const double next = distance + std::sqrt(double(p[0] - q[0]) * (p[0] - q[0]) + double(p[1] - q[1]) * (p[1] - q[1]) +
                                               double(p[2] - q[2]) * (p[2] - q[2]));
      if (next < d[size_t(u)]) {
        d[size_t(u)] = next;
        queue.push({next, u});
      }
    }
  }
  return d;
}

}  // namespace

void xMeshLabel::SmoothAlongLoop(const std::vector<vtkIdType>& loop, vtkPolyData* target, float limit, int passes,
                                 bool inPlace) const {
  if (!target) return;
  if (!inPlace) target->DeepCopy(GetMesh());
  const size_t n = loop.size();
  const vtkIdType count = target->GetNumberOfPoints();
  // Taken after the DeepCopy, which replaces the arrays the pointers lead to.
  float* points = ::GetPointsPointer(target);
  const vtkIdType* polys = ::GetPolysPointer(target);
  if (n <= 2 || count == 0 || !points || !polys || limit <= 0) return;
  for (vtkIdType id : loop)
    if (id < 0 || id >= count) return;
  auto topology = std::make_unique<xMeshTopology>();
  // Built once for all passes, since they move points but leave the triangles alone. The
  // distances, too, are those of the starting shape.
  topology->Build(target);
  const std::vector<double> d = EdgeDistances(loop, points, polys, topology, count, limit);
  std::vector<double> w(d.size());
  // Weight 1 holds a point still in the second step: the loop itself, and everything not reached
  // within limit. Between them the hold grows with distance: with limit 4, a point at distance 1
  // gets 0.25 and one at 3 gets 0.75.
  for (size_t i = 0; i < d.size(); ++i) w[i] = d[i] == 0 ? 1.0 : d[i] / limit;

  const float kEpsilon = 1.1920929e-7f;
  std::vector<float> snapshot;
  std::vector<vtkIdType> ab, bc;
  for (int pass = 0; pass < passes; ++pass) {
    // 1. A loop point on two different rim triangles goes to the middle of its loop neighbours.
    for (size_t i = 0; i < n; ++i) {
      const vtkIdType a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
      ab.clear(), bc.clear();
      GetEdgeTriangles(std::int32_t(a), std::int32_t(b), ab, *topology);
      GetEdgeTriangles(std::int32_t(b), std::int32_t(c), bc, *topology);
      // Both edges must lie on the rim. If they belong to the same triangle, moving b to the
      // middle of a and c would flatten it to zero area.
      if (ab.size() != 1 || bc.size() != 1 || ab[0] == bc[0]) continue;
      // Done in place and in loop order, so a already has its new position from this pass when b
      // is computed.
      for (int k = 0; k < 3; ++k) points[3 * b + k] = 0.5f * (points[3 * a + k] + points[3 * c + k]);
    }
    // 2.-3. Every point in the band towards its length-weighted neighbours, from the snapshot.
    snapshot.assign(points, points + 3 * count);
    // The snapshot includes the loop points just moved. Workers read neighbours from it and write
    // only their own point, so the result does not depend on the split into ranges.
    tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, count, 1024), [&](const tbb::blocked_range<vtkIdType>& range) {
      std::vector<vtkIdType> ring;
      for (vtkIdType v = range.begin(); v != range.end(); ++v) {
        // Skips the held points; the margin allows for weights rounded to just below 1.
        if (w[size_t(v)] > 0.9999999) continue;
        ring.clear();
        GetVertexNeighbours(polys, topology, v, ring);
        const float* p = snapshot.data() + 3 * v;
        float sum[3] = {0, 0, 0}, total = 0;
        for (vtkIdType u : ring) {
          const float* q = snapshot.data() + 3 * u;
          const float offset[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
          const float length = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
          // Neighbours at the same place have no direction to add.
          if (length < kEpsilon) continue;
          for (int k = 0; k < 3; ++k) sum[k] += length * offset[k];
          total += length;
        }
        // With no usable neighbour the division below would be by zero, so the point stays.
        if (total < kEpsilon) continue;
        // Half the way to the weighted mean, less the hold. Neighbours at 1 and -3 on a line give
        // sum 1 - 9 = -8 and total 4, a mean of -2; with weight 0.25 the point moves by 0.5 * 0.75
        // * -2 = -0.75.
        const float step = 0.5f * float(1.0 - w[size_t(v)]) / total;
        for (int k = 0; k < 3; ++k) points[3 * v + k] = p[k] + step * sum[k];
      }
    });
  }
  // The points were changed through a raw pointer. The locator checks compare this time, so
  // without it a locator on this mesh would pass as current.
  target->GetPoints()->Modified();
  target->Modified();
}

// Same search with the result in a vtkIdList: one id per query point in the same order, -1
// included. A null points gives an empty list.
void xMeshLabel::FindClosestPointIds(vtkPoints* points, vtkIdList* ids, bool world) {
  if (!ids) return;
  std::vector<vtkIdType> found;
  FindClosestPointIds(points, found, world);
  ids->SetNumberOfIds(vtkIdType(found.size()));
  for (size_t i = 0; i < found.size(); ++i) ids->SetId(vtkIdType(i), found[i]);
}

