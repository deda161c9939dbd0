// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xMeshLabelRegions.h"

#include "xMeshAccess.h"
#include "xMeshDecimation.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshTopology.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Corner cornerIds 0..2 are a, b, c; 3..5 the midpoints of ab, bc, ca.  Entries 8..15 repeat 0..7
// with the other diagonal where two edges split.
struct Pattern {
  int count;
  int corners[4][3];
};
// The index is a bit mask of split edges: 1 for ab, 2 for bc, 4 for ca. Mask 3 splits ab and bc
// and gives three triangles; entry 3 cuts the remaining quad along 3-2, entry 11 along 4-0. Every
// triangle keeps the winding of a, b, c, so the surface orientation survives refinement.
constexpr Pattern kRefinePatterns[16] = {
    {1, {{0, 1, 2}}},
    {2, {{0, 3, 2}, {3, 1, 2}}},
    {2, {{0, 1, 4}, {4, 2, 0}}},
    {3, {{3, 1, 4}, {3, 4, 2}, {2, 0, 3}}},
    {2, {{0, 1, 5}, {5, 1, 2}}},
    {3, {{0, 3, 5}, {5, 3, 1}, {1, 2, 5}}},
    {3, {{5, 4, 2}, {0, 1, 4}, {4, 5, 0}}},
    {4, {{0, 3, 5}, {3, 1, 4}, {5, 3, 4}, {5, 4, 2}}},
    {1, {{0, 1, 2}}},
    {2, {{0, 3, 2}, {3, 1, 2}}},
    {2, {{0, 1, 4}, {4, 2, 0}}},
    {3, {{3, 1, 4}, {0, 3, 4}, {4, 2, 0}}},
    {2, {{0, 1, 5}, {5, 1, 2}}},
    {3, {{0, 3, 5}, {3, 1, 2}, {2, 5, 3}}},
    {3, {{4, 2, 5}, {5, 0, 1}, {1, 4, 5}}},
    {4, {{0, 3, 5}, {3, 1, 4}, {5, 3, 4}, {5, 4, 2}}},
};
// The diagonal of each three-triangle pattern (own, then the alternative's), as corner cornerIds.
constexpr int kDiagonals[8][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 2, 4, 0},
                                  {0, 0, 0, 0}, {5, 1, 3, 2}, {0, 4, 1, 5}, {0, 0, 0, 0}};

// Only the value 1 protects here. An empty mask protects nothing, and neither does a short one for
// the points past its end.
bool IsProtected(const std::vector<std::uint8_t>& mask, vtkIdType i) {
  return !mask.empty() && size_t(i) < mask.size() && mask[size_t(i)] == 1;
}

// The label's adjacency, rebuilt when it does not describe the mesh's point count.
const xMeshTopology* TopologyOf(xMeshLabel& label) {
  const std::unique_ptr<xMeshTopology>& topology = label.GetTopology();
  if (!topology) return nullptr;
  // Offsets holds one entry more than there are points. The test sees only a changed point count,
  // so code that rewires triangles while keeping the count has to rebuild the adjacency itself, as
  // ReplaceMeshContent does.
  if (topology->Offsets.size() != size_t(label.GetMesh()->GetNumberOfPoints() + 1)) topology->Build(label.GetMesh());
  return topology.get();
}

void ToWorld(vtkTransform* transform, const float* p, double out[3]) {
  const double local[3] = {p[0], p[1], p[2]};
  transform->TransformPoint(local, out);
}

// Replaces points and triangles of the label's mesh (attribute arrays emptied), remaps the
// protection mask through newIndex and rebuilds the adjacency.
void ReplaceMeshContent(xMeshLabel& label, const std::vector<float>& points, const std::vector<vtkIdType>& triangles,
                        const std::vector<vtkIdType>& newIndex) {
  vtkPolyData* mesh = label.GetMesh();
  std::vector<std::uint8_t>& mask = label.GetProtectionMask();
  const size_t newCount = points.size() / 3;
  // newIndex is read by old point id; -1 means that the point is gone and its byte is dropped. New
  // points without an old one get 0, and an empty mask stays empty.
  if (!mask.empty()) {
    std::vector<std::uint8_t> remapped(newCount, 0);
    for (size_t i = 0; i < newIndex.size() && i < mask.size(); ++i)
      if (mask[i] && newIndex[i] >= 0) remapped[size_t(newIndex[i])] = mask[i];
    mask.swap(remapped);
  }
  // The arguments must not point into the mesh's own arrays, because those are emptied here before
  // the new content is copied in.
  ResetMesh(mesh);
  auto floats = vtkSmartPointer<vtkFloatArray>::New();
  floats->SetNumberOfComponents(3);
  floats->SetNumberOfTuples(vtkIdType(newCount));
  std::copy(points.begin(), points.end(), floats->GetPointer(0));
  auto newPoints = vtkSmartPointer<vtkPoints>::New();
  newPoints->SetData(floats);
  mesh->SetPoints(newPoints);
  auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
  connectivity->SetNumberOfValues(vtkIdType(triangles.size()));
  std::copy(triangles.begin(), triangles.end(), connectivity->GetPointer(0));
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  // Each run of three ids is one triangle, so the length of triangles must be a multiple of 3.
  polys->SetData(3, connectivity);
  mesh->SetPolys(polys);
  mesh->BuildCells();
  // Unconditional, since the triangles may have changed even when the point count has not.
  if (label.GetTopology()) label.GetTopology()->Build(mesh);
}

// The outer part of a classified mesh: the new index of every point (outer points first in
// their old order, then the others in reverse order), the reordered points and the outer
// triangles renumbered.
struct OuterPart {
  // A permutation of all old points. With points 0, 2 and 4 of five touched by outer triangles it
  // becomes {0, 4, 1, 3, 2}.
  std::vector<vtkIdType> newIndex;
  // Set to 1 for every corner of an outer triangle, not only along the seam. For a corner of a
  // region triangle it therefore means that the point lies on the seam.
  std::vector<std::uint8_t> border;
  std::vector<float> points;
  std::vector<vtkIdType> triangles;
  // Ids below this belong to outer points and ids from here on to the others, which lets
  // SimplifyRegion cut off the inner points in one piece.
  vtkIdType outerCount = 0;

  OuterPart(vtkPolyData* mesh, const std::vector<std::int64_t>& labels) {
    const vtkIdType n = mesh->GetNumberOfPoints();
    const vtkIdType t = vtkIdType(labels.size());
    const vtkIdType* polys = GetPolysPointer(mesh);
    const float* p = GetPointsPointer(mesh);
    border.assign(size_t(n), 0);
    // Any label other than 1 counts as outer, so the -1, 2 and -2 used by the callers are treated
    // alike.
    for (vtkIdType c = 0; c < t; ++c)
      if (labels[size_t(c)] != 1)
        for (int k = 0; k < 3; ++k) border[size_t(polys[3 * c + k])] = 1;
    newIndex.assign(size_t(n), -1);
    vtkIdType next = 0;
    for (vtkIdType i = 0; i < n; ++i)
      if (border[size_t(i)]) newIndex[size_t(i)] = next++;
    outerCount = next;
    // Points used by no triangle at all also land in this group, as nothing marked them above.
    for (vtkIdType i = n - 1; i >= 0; --i)
      if (!border[size_t(i)]) newIndex[size_t(i)] = next++;
    points.resize(size_t(3 * n));
    // Parallel writes cannot collide because newIndex gives every point a slot of its own.
    tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
      for (int k = 0; k < 3; ++k) points[size_t(3 * newIndex[size_t(i)] + k)] = p[3 * i + k];
    });
    // Only outer triangles are stored; the caller appends its replacement for the region, using
    // the new ids.
    for (vtkIdType c = 0; c < t; ++c)
      if (labels[size_t(c)] != 1)
        for (int k = 0; k < 3; ++k) triangles.push_back(newIndex[size_t(polys[3 * c + k])]);
  }
};

}  // namespace

// The tests run from left to right, so a null seed is caught before it is read and the range is
// checked before the mask is asked.
bool IsUsableRegionSeed(xMeshLabel& label, const vtkIdType* seed) {
  const vtkIdType n = label.GetMesh()->GetNumberOfPoints();
  return seed && n > 0 && *seed >= 0 && *seed < n && !IsProtected(label.GetProtectionMask(), *seed) &&
         GetPolysPointer(label.GetMesh());
}

float ReshapeFalloff(float distance, float radius) {
  // Turns distance into closeness: at distance 1.5 and radius 2 this is 0.25, and the sigmoid is
  // given -0.5. Distances past the radius go below 0 and are clamped, which PushPullRegion relies
  // on because it collects points beyond its radius. A radius of 0 or less acts like the far edge.
  const float raw = radius > 0 ? 1.0f - distance / radius : 0.0f;
  const float low = 0.0f, high = 1.0f;
  const float t = ClampF(&raw, &low, &high);
  return (TunableSigmoid(2.0f * t - 1.0f, -0.5f) + 1.0f) / 2.0f;
}

// Floods from the seed over shared triangles, but measures the straight world distance to the seed
// rather than the path along the surface. A near point is therefore found only if accepted points
// lead to it. ids starts with the seed and follows the order of discovery; on an early return it
// keeps its old content.
void CollectRegion(xMeshLabel& label, vtkIdType seed, double radius, std::vector<vtkIdType>& ids,
                   std::vector<float>* distances) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  const vtkIdType* polys = GetPolysPointer(mesh);
  const float* points = GetPointsPointer(mesh);
  if (n == 0) return;
  std::vector<float> own;
  std::vector<float>& d = distances ? *distances : own;
  // The array doubles as the visited marks: -1 is not measured, -2 is measured and too far, and 0
  // or more is the distance of an accepted point. A caller who passes distances sees these marks
  // too.
  d.assign(size_t(n), -1.0f);
  const std::vector<std::uint8_t>& mask = label.GetProtectionMask();
  if (seed < 0 || seed >= n || IsProtected(mask, seed) || !polys || !points) return;
  const xMeshTopology* topology = TopologyOf(label);
  if (!topology) return;
  vtkTransform* transform = label.GetTransform();
  double s[3];
  ToWorld(transform, points + 3 * seed, s);
  std::vector<vtkIdType> queue{seed};
  d[size_t(seed)] = 0.0f;
  for (size_t at = 0; at < queue.size(); ++at) {
    const vtkIdType v = queue[at];
    for (std::int32_t k = topology->Begin(v); k < topology->End(v); ++k) {
      const vtkIdType triangle = topology->CellIds[size_t(k)];
      for (int corner = 0; corner < 3; ++corner) {
        const vtkIdType u = polys[3 * triangle + corner];
        // Protected points are neither accepted nor crossed, so they act as a wall and keep -1.
        if (u == v || IsProtected(mask, u) || d[size_t(u)] != -1.0f) continue;
        double w[3];
        ToWorld(transform, points + 3 * u, w);
        const double distance = std::sqrt(vtkMath::Distance2BetweenPoints(w, s));
        if (distance <= radius) {
          d[size_t(u)] = float(distance);
          queue.push_back(u);
        } else {
          // Too far is final, since the distance to the seed does not depend on the way taken; the
          // mark saves measuring the point again.
          d[size_t(u)] = -2.0f;
        }
      }
    }
  }
  ids = std::move(queue);
}

// Grows outwards ring by ring and gives each point a distance along mesh edges, built from its
// neighbours' distances. It is an estimate: a value once set is not lowered when a shorter way
// turns up later. As in CollectRegion, ids is replaced only when the growth has run.
void GrowRegionAlongSurface(xMeshLabel& label, vtkIdType seed, float maximum, std::vector<float>& distances,
                            std::vector<vtkIdType>& ids) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  const float* points = GetPointsPointer(mesh);
  if (n == 0 || !points) return;
  distances.assign(size_t(n), -1.0f);
  // The mask counts only when it describes this mesh.
  const std::vector<std::uint8_t>& mask = label.GetProtectionMask();
  const bool masked = mask.size() == size_t(n);
  // Any byte other than 0 protects here, unlike IsProtected, which asks for exactly 1.
  auto isProtected = [&](vtkIdType i) { return masked && mask[size_t(i)] != 0; };
  // Calling TopologyOf also refreshes adjacency that no longer fits the point count, before the
  // rings are asked for.
  if (seed < 0 || seed >= n || isProtected(seed) || !TopologyOf(label)) return;
  vtkTransform* transform = label.GetTransform();
  std::vector<vtkIdType> queue{seed};
  distances[size_t(seed)] = 0.0f;
  std::vector<vtkIdType> ring, around;
  for (size_t at = 0; at < queue.size(); ++at) {
    ring.clear();
    label.GetPointRing(queue[at], ring);
    for (const vtkIdType r : ring) {
      if (isProtected(r) || distances[size_t(r)] != -1.0f) continue;
      around.clear();
      label.GetPointRing(r, around);
      float best = 3.4028235e38f;
      // Takes the cheapest way in from any neighbour already reached. Neighbours at 0.4 and 0.5
      // with edges of 0.3 and 0.1 offer 0.7 and 0.6, so the point gets 0.6.
      for (const vtkIdType s : around) {
        if (distances[size_t(s)] == -1.0f) continue;
        double edge[3];
        for (int k = 0; k < 3; ++k) edge[k] = double(points[3 * s + k]) - points[3 * r + k];
        // Transformed as a vector, so the label's scale counts in the length but its translation
        // does not; maximum is thus a world length.
        transform->TransformVector(edge, edge);
        best = std::min(best, float(vtkMath::Norm(edge)) + distances[size_t(s)]);
      }
      // A point beyond maximum keeps -1 and may be tried again from another queue point, when more
      // of its neighbours have distances.
      if (best <= maximum) {
        distances[size_t(r)] = best;
        queue.push_back(r);
      }
    }
  }
  ids = std::move(queue);
}

// Labels triangles by a flood from the seed: 1 is in the region, 2 was reached but refused, -1 was
// not reached. Refused triangles met during the flood do not spread it. When the input is unusable
// every label stays -1, which the callers read as all outer.
void ClassifyRegionTriangles(xMeshLabel& label, vtkIdType seed, double radius, std::vector<std::int64_t>& labels) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType t = mesh->GetNumberOfPolys();
  labels.assign(size_t(t), -1);
  const vtkIdType* polys = GetPolysPointer(mesh);
  const float* points = GetPointsPointer(mesh);
  const xMeshTopology* topology = TopologyOf(label);
  if (!polys || !points || !topology || seed < 0 || seed >= mesh->GetNumberOfPoints()) return;
  const std::vector<std::uint8_t>& mask = label.GetProtectionMask();
  vtkTransform* transform = label.GetTransform();
  double s[3];
  ToWorld(transform, points + 3 * seed, s);
  auto anyProtected = [&](vtkIdType c) {
    return IsProtected(mask, polys[3 * c]) || IsProtected(mask, polys[3 * c + 1]) || IsProtected(mask, polys[3 * c + 2]);
  };
  std::vector<vtkIdType> queue;
  for (std::int32_t k = topology->Begin(seed); k < topology->End(seed); ++k) {
    const vtkIdType c = topology->CellIds[size_t(k)];
    // The seed's own triangles skip the radius test, so even a tiny radius yields a region unless
    // protected points prevent it. They are queued even when labelled 2, so the flood can still
    // start past them.
    labels[size_t(c)] = anyProtected(c) ? 2 : 1;
    queue.push_back(c);
  }
  const double r2 = radius * radius;
  for (size_t at = 0; at < queue.size(); ++at) {
    const vtkIdType current = queue[at];
    // Spreads through corners, so a triangle that shares just one point with the current one is
    // reached too.
    for (int corner = 0; corner < 3; ++corner) {
      const vtkIdType v = polys[3 * current + corner];
      for (std::int32_t k = topology->Begin(v); k < topology->End(v); ++k) {
        const vtkIdType e = topology->CellIds[size_t(k)];
        if (labels[size_t(e)] != -1) continue;
        float centroid[3];
        label.GetTriangleCentroid(e, centroid);
        double c[3];
        ToWorld(transform, centroid, c);
        // The centroid decides, compared in squares: at radius 0.5 the limit is 0.25, and a
        // centroid 0.6 away gives 0.36 and is refused. A single protected corner refuses the
        // triangle as well.
        if (vtkMath::Distance2BetweenPoints(c, s) > r2 || anyProtected(e)) {
          labels[size_t(e)] = 2;
        } else {
          labels[size_t(e)] = 1;
          queue.push_back(e);
        }
      }
    }
  }
}

// Splits region edges longer than maxEdge at their midpoints, in one pass: an edge of 1.0 becomes
// two of 0.5 even when maxEdge is 0.3. A negative radius takes the whole mesh except triangles
// with a marked point, and only then is pointMask used. Points are renumbered, so ids taken before
// the call no longer name the same points. Marking the mesh modified is left to the caller.
void RefineRegion(xMeshLabel& label, vtkIdType* seed, double radius, double maxEdge,
                  const std::vector<std::uint8_t>* pointMask) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  const vtkIdType t = mesh->GetNumberOfPolys();
  const vtkIdType* polys = GetPolysPointer(mesh);
  const float* p = GetPointsPointer(mesh);
  if (n == 0 || t == 0 || !polys || !p) return;
  if (radius >= 0 && !IsUsableRegionSeed(label, seed)) return;
  // The earlier state is remembered and put back at the end, so a caller who had reactions off
  // keeps them off.
  const bool reaction = label.GetMeshReactionEnabled();
  label.SetMeshReactionEnabled(false);

  std::vector<std::int64_t> labels;
  if (radius >= 0) {
    ClassifyRegionTriangles(label, *seed, radius, labels);
  } else {
    const std::vector<std::uint8_t>& marks = pointMask ? *pointMask : label.GetProtectionMask();
    labels.assign(size_t(t), 1);
    tbb::parallel_for(vtkIdType(0), t, [&](vtkIdType c) {
      for (int k = 0; k < 3; ++k) {
        const vtkIdType v = polys[3 * c + k];
        // Points past the end of the marks count as unmarked, so an empty mask refines every
        // triangle.
        if (size_t(v) < marks.size() && marks[size_t(v)]) labels[size_t(c)] = -2;
      }
    });
  }
  OuterPart outer(mesh, labels);
  // Midpoints get ids from here on, behind all the existing points.
  const vtkIdType reordered = n;

  vtkTransform* transform = label.GetTransform();
  const double max2 = maxEdge * maxEdge;
  std::map<std::pair<vtkIdType, vtkIdType>, vtkIdType> midpoints;
  std::vector<float> added;
  auto midpoint = [&](vtkIdType a, vtkIdType b) {
    // The key ignores direction, so the two triangles that share edge 4-7 find the same midpoint
    // whether they ask for (4, 7) or (7, 4). Without that the surface would come apart along split
    // edges.
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    const auto found = midpoints.find(key);
    if (found != midpoints.end()) return found->second;
    const vtkIdType index = vtkIdType(added.size() / 3);
    for (int k = 0; k < 3; ++k) added.push_back(0.5f * (p[3 * a + k] + p[3 * b + k]));
    midpoints.emplace(key, index);
    return index;
  };
  // Takes new ids, not old ones: those below reordered are looked up in the reordered points, the
  // rest among the added midpoints.
  auto local2 = [&](const vtkIdType cornerIds[6], int i, int j) {
    auto at = [&](vtkIdType s) {
      return s >= reordered ? &added[size_t(3 * (s - reordered))] : &outer.points[size_t(3 * s)];
    };
    const float* a = at(cornerIds[i]);
    const float* b = at(cornerIds[j]);
    return double((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  };
  for (vtkIdType c = 0; c < t; ++c) {
    if (labels[size_t(c)] != 1) continue;
    const vtkIdType corners[3] = {polys[3 * c], polys[3 * c + 1], polys[3 * c + 2]};
    int edgeMask = 0;
    vtkIdType cornerIds[6] = {outer.newIndex[size_t(corners[0])], outer.newIndex[size_t(corners[1])],
                          outer.newIndex[size_t(corners[2])], 0, 0, 0};
    for (int e = 0; e < 3; ++e) {
      const vtkIdType a = corners[e], b = corners[(e + 1) % 3];
      // An edge with both ends on the seam stays whole, because an outer triangle may share it and
      // is not split; a midpoint there would leave a gap in the mesh.
      if (outer.border[size_t(a)] && outer.border[size_t(b)]) continue;
      double wa[3], wb[3];
      ToWorld(transform, p + 3 * a, wa);
      ToWorld(transform, p + 3 * b, wb);
      // Edge length is judged in world units, while the midpoint itself is computed in local
      // coordinates.
      if (vtkMath::Distance2BetweenPoints(wa, wb) <= max2) continue;
      edgeMask |= 1 << e;
      cornerIds[3 + e] = reordered + midpoint(a, b);
    }
    int entry = edgeMask;
    // Two split edges leave a quad that can be cut two ways; the shorter diagonal avoids thin
    // triangles. With mask 5, entry 5 cuts along 5-1, and entry 13 along 3-2 is taken when 5-1 is
    // longer.
    if (kRefinePatterns[edgeMask].count == 3) {
      const int* d = kDiagonals[edgeMask];
      if (local2(cornerIds, d[0], d[1]) > local2(cornerIds, d[2], d[3])) entry += 8;
    }
    const Pattern& pattern = kRefinePatterns[entry];
    for (int k = 0; k < pattern.count; ++k)
      for (int s = 0; s < 3; ++s) outer.triangles.push_back(cornerIds[pattern.corners[k][s]]);
  }
  // Empties outer.points, which local2 reads, so this has to come after the loop. Appending the
  // midpoints behind the old points makes their ids from reordered on come true.
  std::vector<float> points = std::move(outer.points);
  points.insert(points.end(), added.begin(), added.end());
  ReplaceMeshContent(label, points, outer.triangles, outer.newIndex);
  label.SetMeshReactionEnabled(reaction);
}

// Cuts the region out as a separate mesh, decimates it with its seam points locked, and joins it
// to the untouched outer part again. Locking the seam is what lets both sides meet in the same
// points afterwards.
void SimplifyRegion(xMeshLabel& label, vtkIdType* seed, double radius) {
  if (!IsUsableRegionSeed(label, seed)) return;
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType t = mesh->GetNumberOfPolys();
  const vtkIdType* polys = GetPolysPointer(mesh);
  const float* p = GetPointsPointer(mesh);
  const bool reaction = label.GetMeshReactionEnabled();
  label.SetMeshReactionEnabled(false);
  std::vector<std::int64_t> labels;
  ClassifyRegionTriangles(label, *seed, radius, labels);
  OuterPart outer(mesh, labels);

  // The region as a mesh of its own whose first w points are its border points.
  std::vector<vtkIdType> local(size_t(mesh->GetNumberOfPoints()), -1);
  std::vector<vtkIdType> outerOf;
  std::vector<float> subPoints;
  std::vector<vtkIdType> subTriangles;
  // Gives a point its place in the small mesh on first use and returns the same place after that;
  // outerOf remembers the id in the joined mesh.
  auto take = [&](vtkIdType v) {
    if (local[size_t(v)] < 0) {
      local[size_t(v)] = vtkIdType(subPoints.size() / 3);
      for (int k = 0; k < 3; ++k) subPoints.push_back(p[3 * v + k]);
      outerOf.push_back(outer.newIndex[size_t(v)]);
    }
    return local[size_t(v)];
  };
  // Seam points are taken in a pass of their own so that they fill places 0 to w - 1; the second
  // pass finds them there and adds the inner points behind them.
  for (vtkIdType c = 0; c < t; ++c)
    if (labels[size_t(c)] == 1)
      for (int k = 0; k < 3; ++k)
        if (outer.border[size_t(polys[3 * c + k])]) take(polys[3 * c + k]);
  const vtkIdType w = vtkIdType(outerOf.size());
  for (vtkIdType c = 0; c < t; ++c)
    if (labels[size_t(c)] == 1)
      for (int k = 0; k < 3; ++k) subTriangles.push_back(take(polys[3 * c + k]));
  // Happens when every triangle around the seed has a protected corner; the mesh stays as it was,
  // and reactions must still be restored.
  if (subTriangles.empty()) {
    label.SetMeshReactionEnabled(reaction);
    return;
  }
  auto sub = vtkSmartPointer<vtkPolyData>::New();
  {
    std::vector<vtkIdType> identity;
    auto floats = vtkSmartPointer<vtkFloatArray>::New();
    floats->SetNumberOfComponents(3);
    floats->SetNumberOfTuples(vtkIdType(subPoints.size() / 3));
    std::copy(subPoints.begin(), subPoints.end(), floats->GetPointer(0));
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetData(floats);
    sub->SetPoints(points);
    auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
    connectivity->SetNumberOfValues(vtkIdType(subTriangles.size()));
    std::copy(subTriangles.begin(), subTriangles.end(), connectivity->GetPointer(0));
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    cells->SetData(3, connectivity);
    sub->SetPolys(cells);
  }
  std::vector<std::uint8_t> lock(subPoints.size() / 3, 0);
  // The joining below counts on the locked points coming out of the decimation as the first w, in
  // the same order.
  std::fill(lock.begin(), lock.begin() + w, 1);
  DecimateMesh(sub, sub, 0.1f, lock.data(), false, "Mesh Simplify", 5.0f);

  // Outer points, then the decimated region's inner points; border corners map to their place.
  std::vector<float> points(outer.points.begin(), outer.points.begin() + 3 * outer.outerCount);
  const vtkIdType subCount = sub->GetNumberOfPoints();
  for (vtkIdType k = w; k < subCount; ++k) {
    double q[3];
    sub->GetPoint(k, q);
    for (int a = 0; a < 3; ++a) points.push_back(float(q[a]));
  }
  std::vector<vtkIdType> triangles = std::move(outer.triangles);
  const vtkIdType* subPolys = GetPolysPointer(sub);
  for (vtkIdType c = 0; subPolys && c < sub->GetNumberOfPolys(); ++c)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType v = subPolys[3 * c + k];
      // Inner points follow directly behind the outer ones. With 100 outer points and w = 8,
      // region point 10 becomes 100 - 8 + 10 = 102.
      triangles.push_back(v < w ? outerOf[size_t(v)] : outer.outerCount - w + v);
    }
  // Inner points are never protected; the mask keeps only the outer points' bytes.
  std::vector<vtkIdType> newIndex = outer.newIndex;
  // Indices from outerCount on now belong to decimated points, so the old inner points must not
  // pass their bytes to them.
  for (vtkIdType& index : newIndex)
    if (index >= outer.outerCount) index = -1;
  ReplaceMeshContent(label, points, triangles, newIndex);
  label.SetMeshReactionEnabled(reaction);
}

// Smooths the region a little, then shifts it along one common normal with a strength that fades
// towards the radius. With changeResolution it only refines the mesh and moves nothing.
void PushPullRegion(xMeshLabel& label, vtkIdType* seed, double radius, double amount, bool changeResolution) {
  if (!IsUsableRegionSeed(label, seed)) return;
  vtkPolyData* mesh = label.GetMesh();
  // Small radii reach further out: radius 0.25 gives over 0 and reach 1.25, radius 0.625 gives
  // 1.125, and from radius 1 on reach equals radius.
  const double over = std::clamp(radius - 0.25, 0.0, 0.75) / 0.75;
  const double reach = radius + 1.0 - over;
  if (changeResolution) {
    RefineRegion(label, seed, reach, 0.3, nullptr);
    mesh->Modified();
    return;
  }
  std::vector<vtkIdType> ids;
  std::vector<float> distances;
  CollectRegion(label, *seed, reach, ids, &distances);
  float* points = GetPointsPointer(mesh);
  const vtkIdType n = mesh->GetNumberOfPoints();
  // Neighbours are read from this copy, so the result does not depend on the order in which the
  // parallel tasks write their points.
  std::vector<float> buffer(points, points + 3 * n);
  tbb::parallel_for(size_t(0), ids.size(), [&](size_t i) {
    const vtkIdType v = ids[i];
    std::vector<vtkIdType> ring;
    label.GetPointRing(v, ring);
    if (ring.empty()) return;
    float c[3] = {0, 0, 0};
    for (const vtkIdType q : ring)
      for (int k = 0; k < 3; ++k) c[k] += buffer[size_t(3 * q + k)];
    const float s = ReshapeFalloff(distances[size_t(v)], float(radius));
    // Blends the point with the mean of its ring: with s = 0.25, a coordinate of 1.0 and a mean of
    // 2.0 give 1.25.
    for (int k = 0; k < 3; ++k) points[3 * v + k] = (1 - s) * points[3 * v + k] + s * c[k] / float(ring.size());
  });
  // Copied again so that the shift starts from the smoothed positions.
  buffer.assign(points, points + 3 * n);
  double normal[3] = {0, 0, 0};
  for (const vtkIdType v : ids) {
    float nv[3] = {0, 0, 0};
    label.GetPointNormal(v, nv);
    for (int k = 0; k < 3; ++k) normal[k] += nv[k];
  }
  // One direction for all points keeps the region from fanning out. If the normals cancel to zero
  // the vector stays zero and nothing is shifted.
  vtkMath::Normalize(normal);
  tbb::parallel_for(size_t(0), ids.size(), [&](size_t i) {
    const vtkIdType v = ids[i];
    const double s = ReshapeFalloff(distances[size_t(v)], float(radius));
    for (int k = 0; k < 3; ++k) points[3 * v + k] = float(buffer[size_t(3 * v + k)] + normal[k] * s * amount);
  });
  // The coordinates were written through a raw pointer, which VTK does not notice by itself.
  mesh->GetPoints()->Modified();
  mesh->Modified();
}

// Pulls each region point towards its neighbours, repeatedly, with longer edges pulling harder.
// With changeResolution it only simplifies or refines, and strength, iterations and outwardOnly
// play no part.
void RelaxRegion(xMeshLabel& label, vtkIdType* seed, double radius, double strength, int iterations,
                 bool outwardOnly, bool simplify, bool changeResolution) {
  if (!IsUsableRegionSeed(label, seed)) return;
  vtkPolyData* mesh = label.GetMesh();
  if (changeResolution) {
    if (simplify) {
      SimplifyRegion(label, seed, radius);
    } else {
      RefineRegion(label, seed, radius, 0.3, nullptr);
    }
    mesh->Modified();
    return;
  }
  std::vector<vtkIdType> ids;
  std::vector<float> distances;
  // Region and distances are taken once, so the weights stay the same in all passes although the
  // points move.
  CollectRegion(label, *seed, radius, ids, &distances);
  float* points = GetPointsPointer(mesh);
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<float> buffer;
  for (int pass = 0; pass < iterations; ++pass) {
    // Each pass works from the positions the previous one left, and all its points read the same
    // state.
    buffer.assign(points, points + 3 * n);
    tbb::parallel_for(size_t(0), ids.size(), [&](size_t i) {
      const vtkIdType v = ids[i];
      std::vector<vtkIdType> ring;
      label.GetPointRing(v, ring);
      double sum[3] = {0, 0, 0}, total = 0;
      for (const vtkIdType q : ring) {
        double e[3];
        for (int k = 0; k < 3; ++k) e[k] = buffer[size_t(3 * q + k)] - buffer[size_t(3 * v + k)];
        const double l = vtkMath::Norm(e);
        if (l == 0) continue;
        // Weighted by length: neighbours at +3 and -1 on one axis give a sum of 8 and a total of
        // 4, so at full falloff and strength 1 the point moves by 0.5 / 4 * 8 = 1.
        for (int k = 0; k < 3; ++k) sum[k] += e[k] * l;
        total += l;
      }
      // No neighbours, or all of them in the same place: the point stays, and the division below
      // is avoided.
      if (total == 0) return;
      const double factor = 0.5 / total * ReshapeFalloff(distances[size_t(v)], float(radius)) * strength;
      double offset[3] = {sum[0] * factor, sum[1] * factor, sum[2] * factor};
      if (outwardOnly) {
        float nf[3] = {0, 0, 0};
        label.GetPointNormal(v, nf);
        const double nd[3] = {nf[0], nf[1], nf[2]};
        // Only offsets less than a right angle away from the point normal are applied, so hollows
        // can fill while bumps are not worn down.
        if (AngleBetweenVectors(nd, offset) >= vtkMath::Pi() / 2) return;
      }
      for (int k = 0; k < 3; ++k) points[3 * v + k] = float(buffer[size_t(3 * v + k)] + offset[k]);
    });
  }
  mesh->GetPoints()->Modified();
  mesh->Modified();
}
