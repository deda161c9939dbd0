/*
 * Builds triangle meshes from point rows in three independent ways. The two band builders work by
 * numbering: they lay out the points in a fixed order, list triangles as indices into that order,
 * and hand both to SetPointsAndTriangles at the end, so rejected input leaves the target
 * untouched. The sweep runs a VTK pipeline instead and copies its cleaned output through CopyMesh.
 */
#include "xProfileBands.h"

#include "xMeshCleaning.h"
#include "xTriangleList.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRotationalExtrusionFilter.h>
#include <vtkSMPTools.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <vector>

namespace {

using Triangle = TriangleList::value_type;

std::array<float, 3> PointOf(vtkPoints* points, vtkIdType i) {
  double p[3];
  points->GetPoint(i, p);
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

float Distance2(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool LoftBetweenPolylines(vtkPoints* rowA, vtkPoints* rowB, vtkPolyData* target, bool closeBand) {
  if (!rowA || !rowB || !target) return false;
  const vtkIdType countA = rowA->GetNumberOfPoints();
  const vtkIdType countB = rowB->GetNumberOfPoints();
  const bool aLonger = countA > countB;
  vtkPoints* longRow = aLonger ? rowA : rowB;
  vtkPoints* shortRow = aLonger ? rowB : rowA;
  const vtkIdType n = longRow->GetNumberOfPoints();
  const vtkIdType e = shortRow->GetNumberOfPoints();
  if (e < 1 || n < 2) return false;

  std::vector<std::array<float, 3>> s(static_cast<size_t>(e));
  for (vtkIdType i = 0; i < e; ++i) s[i] = PointOf(shortRow, i);

  // Forward-only matching: each point of the long row looks at most 50 points of the short row
  // ahead of the current position; the first of equal minima wins.
  constexpr vtkIdType window = 50;
  // match[0] stays 0 because the search starts at k = 1, which ties the first points of both rows
  // together. The values never decrease, and the stitching below relies on that.
  std::vector<vtkIdType> match(static_cast<size_t>(n), 0);
  vtkIdType d = 0;
  vtkIdType previous = 0;
  for (vtkIdType k = 1; k < n; ++k) {
    const std::array<float, 3> l = PointOf(longRow, k);
    float best = FLT_MAX;
    vtkIdType m = previous;
    // The window starts at the last match and is cut at the end of the short row: with d = 30 it
    // covers 30 to 79 when e = 200, but 30 to 39 when e = 40.
    for (vtkIdType i = d; i < std::min(d + window, e); ++i) {
      const float d2 = Distance2(l, s[i]);
      if (d2 < best) {
        best = d2;
        m = i;
      }
    }
    match[k] = m;
    previous = m;
    if (m > d) d = m;
  }

  // Numbering while building: the short row 0 .. e-1, the long row e .. e+n-1.
  auto S = [](vtkIdType i) { return i; };
  auto L = [e](vtkIdType k) { return e + k; };
  TriangleList triangles;
  triangles.reserve(static_cast<size_t>(n + e + 2));
  vtkIdType h = 0;
  for (vtkIdType k = 1; k < n; ++k) {
    const vtkIdType j = match[k];
    // One triangle per step of the long row, then a fan from L(k - 1) over the short points passed
    // since the last match. With n = 3, e = 2 and matches 0, 0, 1 this gives (L0, L1, S0), (L1,
    // L2, S1) and (S1, S0, L1), which leaves no gap.
    triangles.push_back({L(k - 1), L(k), S(j)});
    for (; h < j; ++h) triangles.push_back({S(h + 1), S(h), L(k - 1)});
  }
  // Short points beyond the last match are fanned from the last long point, so an open band has (n
  // - 1) + (e - 1) triangles.
  for (; h < e - 1; ++h) triangles.push_back({S(h + 1), S(h), L(n - 1)});
  if (closeBand) {
    triangles.push_back({S(0), S(e - 1), L(n - 1)});
    triangles.push_back({L(n - 1), L(0), S(0)});
  }

  if (aLonger) {
    // Back to the real order (row A first, then row B), each triangle turned over so that it
    // faces as it would had row B been the longer one.
    vtkSMPTools::For(0, static_cast<vtkIdType>(triangles.size()),
                     [&triangles, e, countA](vtkIdType begin, vtkIdType end) {
                       for (vtkIdType t = begin; t < end; ++t) {
                         Triangle& tri = triangles[t];
                         std::swap(tri[0], tri[2]);
                         // Ids below e belong to the short row, here row B, and move behind row
                         // A's points; the others drop to the front. With countA = 5 and e = 3, id
                         // 2 becomes 7 and id 3 becomes 0.
                         for (vtkIdType& id : tri) id = id < e ? id + countA : id - e;
                       }
                     });
  }

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(countA + countB);
  for (vtkIdType i = 0; i < countA; ++i) points->SetPoint(i, rowA->GetPoint(i));
  for (vtkIdType i = 0; i < countB; ++i) points->SetPoint(countA + i, rowB->GetPoint(i));
  SetPointsAndTriangles(target, points, triangles);
  return aLonger;
}

void BuildRuledBand(vtkPoints* rowA, vtkPoints* rowB, vtkPolyData* target, bool closeBand,
                    int rows) {
  if (!rowA || !rowB || !target || rows < 1) return;
  const vtkIdType n = rowA->GetNumberOfPoints();
  if (n < 2 || rowB->GetNumberOfPoints() != n) return;
  // Points per column. Level j of column i has id f * i + j, so with rows = 2 column 1 holds ids
  // 3, 4 and 5.
  const vtkIdType f = rows + 1;

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n * f);
  for (vtkIdType i = 0; i < n; ++i) {
    const std::array<float, 3> a = PointOf(rowA, i);
    const std::array<float, 3> b = PointOf(rowB, i);
    points->SetPoint(f * i, a[0], a[1], a[2]);
    for (vtkIdType j = 1; j < rows; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(rows);
      points->SetPoint(f * i + j, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                       a[2] + t * (b[2] - a[2]));
    }
    // The last level is taken from row B itself rather than blended, so it carries no
    // interpolation rounding.
    points->SetPoint(f * i + rows, b[0], b[1], b[2]);
  }

  TriangleList triangles;
  triangles.reserve(static_cast<size_t>(2 * n * rows));
  // An open band starts at column 1, the first with a predecessor; a closed one also takes column
  // 0, whose predecessor is the last column.
  for (vtkIdType i = closeBand ? 0 : 1; i < n; ++i) {
    const vtkIdType p = i == 0 ? n - 1 : i - 1;
    for (vtkIdType b = 1; b <= rows; ++b) {
      // Both triangles of a quad share its diagonal and run the same way round. For rows = 1 and i
      // = 1 they are (0, 2, 3) and (3, 1, 0).
      triangles.push_back({f * p + b - 1, f * i + b - 1, f * i + b});
      triangles.push_back({f * i + b, f * p + b, f * p + b - 1});
    }
  }
  SetPointsAndTriangles(target, points, triangles);
}

void SweepProfileAroundAxis(vtkPolyData* profile, vtkPolyData* target, unsigned resolution,
                            double angle) {
  if (!profile || !target || profile == target || profile->GetNumberOfLines() == 0 ||
      resolution == 0) {
    return;
  }
  vtkNew<vtkRotationalExtrusionFilter> sweep;
  sweep->SetInputData(profile);
  // Clamped before the cast, since a large unsigned value would not fit into an int.
  sweep->SetResolution(static_cast<int>(std::min(resolution, 1u << 24)));
  sweep->SetAngle(angle);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sweep->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  // The tolerance is a fraction of the bounding box diagonal, not a length: with a diagonal of
  // 100, points within 0.0001 of each other merge.
  clean->SetTolerance(1e-6);
  clean->Update();
  CopyMesh(clean->GetOutput(), target, false, false);
}
