/*
 * Refines a triangle mesh by cutting edges longer than a limit at their midpoints. SplitLongEdges
 * runs the passes; each calls SplitTrianglesByEdgeLength to collect midpoints and new triangles,
 * then rebuilds the mesh with the midpoints appended after the old points, so old ids stay valid.
 * The mask of protected points grows along with the mesh, which ties the two together from pass to
 * pass. Both triangles at an edge reach the same decision and the same midpoint, so no gap opens
 * between them.
 */
#include "xSplitLongEdges.h"

#include "xMeshAccess.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cstring>
#include <unordered_map>

// Each row starts with its triangle count, followed by three corner numbers per triangle: 0 to 2
// are the old corners, 3 to 5 the midpoints of edges 0-1, 1-2 and 2-0. The row index has one bit
// per split edge. Rows 11, 13 and 14 cut the same edges as 3, 5 and 6 but use the other diagonal
// of the remaining quad.
const std::int32_t kSplitPatterns[16][13] = {
    {1, 0, 1, 2},
    {2, 0, 3, 2, 3, 1, 2},
    {2, 0, 1, 4, 4, 2, 0},
    {3, 3, 1, 4, 3, 4, 2, 2, 0, 3},
    {2, 0, 1, 5, 5, 1, 2},
    {3, 0, 3, 5, 5, 3, 1, 1, 2, 5},
    {3, 5, 4, 2, 0, 1, 4, 4, 5, 0},
    {4, 0, 3, 5, 3, 1, 4, 5, 3, 4, 5, 4, 2},
    {1, 0, 1, 2},
    {2, 0, 3, 2, 3, 1, 2},
    {2, 0, 1, 4, 4, 2, 0},
    {3, 3, 1, 4, 0, 3, 4, 4, 2, 0},
    {2, 0, 1, 5, 5, 1, 2},
    {3, 0, 3, 5, 3, 1, 2, 2, 5, 3},
    {3, 4, 2, 5, 5, 0, 1, 1, 4, 5},
    {4, 0, 3, 5, 3, 1, 4, 5, 3, 4, 5, 4, 2},
};

namespace {

// Midpoints are found again by their exact float coordinates: the two triangles of an edge
// compute the same value.  Zero and minus zero hash alike (they compare equal).
struct MidpointKey {
  float x, y, z;
  bool operator==(const MidpointKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

std::uint64_t Fnv1a(float v) {
  // Minus zero compares equal to zero but has other bytes, so it is replaced before the bytes are
  // hashed.
  if (v == 0.0f) v = 0.0f;
  unsigned char bytes[4];
  std::memcpy(bytes, &v, 4);
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct MidpointHash {
  size_t operator()(const MidpointKey& k) const {
    std::uint64_t h = Fnv1a(k.x);
    // The running hash is shifted into each step, so the order of the coordinates matters and (1,
    // 2, 0) and (2, 1, 0) are told apart.
    for (float v : {k.y, k.z}) h ^= Fnv1a(v) + 2654435769ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h * 11400714819323198485ull);
  }
};

using MidpointMap = std::unordered_map<MidpointKey, vtkIdType, MidpointHash>;

const float* LocalPoint(const vtkIdType local[6], int k, const float* points,
                        const float* midpoints) {
  // Corners index the mesh points and midpoints their own array, both counted from 0.
  return k < 3 ? points + 3 * local[k] : midpoints + 3 * local[k];
}

}  // namespace

void SplitLongEdgesPass(vtkPolyData* mesh, std::vector<std::uint8_t>& mask,
                        vtkLinearTransform* metric, float maxLength) {
  if (!HasPointsAndPolys(mesh)) return;
  // An empty mask protects nothing and stays empty; any other is fitted to the point count, new
  // entries being unprotected.
  if (!mask.empty()) mask.resize(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
  const vtkIdType nOld = mesh->GetNumberOfPoints();
  const vtkIdType nTri = mesh->GetNumberOfPolys();
  vtkNew<vtkPoints> midpoints;
  midpoints->SetDataTypeToFloat();
  midpoints->Allocate(nTri, 1000);
  std::vector<std::int32_t> triangles;
  triangles.reserve(static_cast<size_t>(3 * nTri));
  SplitTrianglesByEdgeLength(mesh, midpoints, 0, triangles, mask, metric, maxLength);

  const vtkIdType nOut = static_cast<vtkIdType>(triangles.size() / 3);
  vtkNew<vtkIdTypeArray> connectivity;
  connectivity->SetNumberOfValues(3 * nOut);
  vtkSMPTools::For(0, 3 * nOut, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) connectivity->SetValue(i, triangles[static_cast<size_t>(i)]);
  });
  vtkNew<vtkCellArray> polys;
  polys->SetData(3, connectivity);

  const vtkIdType nNew = midpoints->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(nOld + nNew);
  const float* oldXyz = GetPointsPointer(mesh);
  float* xyz = static_cast<float*>(points->GetVoidPointer(0));
  // The old coordinates have to be copied before Initialize below lets go of the array they are
  // read from.
  vtkSMPTools::For(0, 3 * nOld, [&](vtkIdType b, vtkIdType e) {
    std::copy(oldXyz + b, oldXyz + e, xyz + b);
  });
  if (nNew > 0) {
    const float* mid = static_cast<const float*>(midpoints->GetVoidPointer(0));
    std::copy(mid, mid + 3 * nNew, xyz + 3 * nOld);
  }
  // New midpoints are unprotected, so later passes may split the edges that meet there.
  if (!mask.empty()) mask.resize(static_cast<size_t>(nOld + nNew), 0);
  // Drops everything the mesh held, point and cell data included, even when no edge was split.
  mesh->Initialize();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  mesh->Modified();
}


float TransformedDistance2(vtkLinearTransform* metric, const float a[3], const float b[3]) {
  float v[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  // Only the linear part of the transform acts on a vector, so a translation in metric has no
  // effect. Without a metric this is the plain squared distance.
  if (metric) metric->TransformVector(v, v);
  return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

const std::int32_t* SelectSplitPattern(int mask, const vtkIdType local[6],
                                       vtkLinearTransform* metric, const float* points,
                                       const float* midpoints) {
  const std::int32_t* row = kSplitPatterns[mask];
  // Two split edges leave a corner triangle and a quad, which is cut along its shorter diagonal as
  // metric measures it. For mask 3 the quad is 0, 3, 4, 2: first is the diagonal 3-2, second is
  // 4-0, and row 11 is taken if 4-0 is shorter. Equal lengths keep the base row.
  if (mask == 3 || mask == 5 || mask == 6) {
    const float first = TransformedDistance2(metric, LocalPoint(local, row[4], points, midpoints),
                                             LocalPoint(local, row[6], points, midpoints));
    const float second = TransformedDistance2(metric, LocalPoint(local, row[5], points, midpoints),
                                              LocalPoint(local, row[8], points, midpoints));
    if (first > second) return kSplitPatterns[mask + 8];
  }
  return row;
}

void SplitTrianglesByEdgeLength(vtkPolyData* mesh, vtkPoints* midpoints, vtkIdType first,
                                std::vector<std::int32_t>& triangles,
                                const std::vector<std::uint8_t>& mask,
                                vtkLinearTransform* metric, float maxLength) {
  const vtkIdType nOld = mesh->GetNumberOfPoints();
  const vtkIdType nTri = mesh->GetNumberOfPolys();
  MidpointMap map;
  map.max_load_factor(0.5f);
  map.reserve(static_cast<size_t>(2 * (nTri - first)));
  const float* xyz = GetPointsPointer(mesh);
  const vtkIdType* polys = GetPolysPointer(mesh);
  const float limit2 = maxLength * maxLength;
  static const int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (vtkIdType t = first; t < nTri; ++t) {
    vtkIdType local[6] = {polys[3 * t], polys[3 * t + 1], polys[3 * t + 2], -1, -1, -1};
    int split = 0;
    for (int e = 0; e < 3; ++e) {
      const vtkIdType a = local[kEdges[e][0]], b = local[kEdges[e][1]];
      const bool protectedA = !mask.empty() && mask[static_cast<size_t>(a)];
      const bool protectedB = !mask.empty() && mask[static_cast<size_t>(b)];
      // An edge stays whole only if both ends are protected; one free end is enough to let it be
      // split.
      if (protectedA && protectedB) continue;
      // With maxLength 2 an edge of 5 is split (25 > 4), its halves of 2.5 are split in the next
      // pass (6.25 > 4), and the quarters of 1.25 stay. An edge exactly at the limit is kept.
      if (TransformedDistance2(metric, xyz + 3 * a, xyz + 3 * b) > limit2) split |= 1 << e;
    }
    for (int e = 0; e < 3; ++e) {
      if (!(split & (1 << e))) continue;
      const float* pa = xyz + 3 * local[kEdges[e][0]];
      const float* pb = xyz + 3 * local[kEdges[e][1]];
      const float m[3] = {(pa[0] + pb[0]) * 0.5f, (pa[1] + pb[1]) * 0.5f, (pa[2] + pb[2]) * 0.5f};
      // The candidate id is the next free one. If the neighbouring triangle has already made this
      // midpoint, emplace returns the stored id and no point is added.
      const auto found = map.emplace(MidpointKey{m[0], m[1], m[2]}, midpoints->GetNumberOfPoints());
      if (found.second) midpoints->InsertNextPoint(m);
      local[3 + e] = found.first->second;
    }
    // Fetched again for every triangle, because inserting midpoints can move the array.
    const float* mid = midpoints->GetNumberOfPoints() > 0
                           ? static_cast<const float*>(midpoints->GetVoidPointer(0))
                           : nullptr;
    const std::int32_t* row = SelectSplitPattern(split, local, metric, xyz, mid);
    for (int k = 0; k < 3 * row[0]; ++k) {
      const int c = row[1 + k];
      // Midpoint ids count from 0 in their own array; adding nOld gives their place in the joined
      // array.
      triangles.push_back(static_cast<std::int32_t>(c < 3 ? local[c] : nOld + local[c]));
    }
  }
}

void SplitLongEdges(vtkPolyData* mesh, std::vector<std::uint8_t>& mask,
                    vtkLinearTransform* metric, float maxLength, int passes) {
  if (!HasPointsAndPolys(mesh)) return;
  const size_t n = static_cast<size_t>(mesh->GetNumberOfPoints());
  if (!mask.empty() && mask.size() != n) mask.resize(n, 0);
  // Every pass runs, with no early stop once all edges are short enough; zero or fewer passes
  // leave the mesh alone.
  for (int pass = 0; pass < passes; ++pass) SplitLongEdgesPass(mesh, mask, metric, maxLength);
}
