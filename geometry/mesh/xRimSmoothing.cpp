#include "xRimSmoothing.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using Triangle = std::array<vtkIdType, 3>;
using V3 = std::array<double, 3>;

// A triangle moved with the point keeps within about 60 degrees of the way it and the surface
// round the point face.
constexpr double kFacing = 0.5;

// Both rim neighbours of every point that has exactly one rim edge in and one out; -1 elsewhere.
// seen: the rim edges at every point.
void RimNeighbours(const std::vector<Triangle>& triangles, vtkIdType pointCount, std::vector<vtkIdType>& next,
                   std::vector<vtkIdType>& previous, std::vector<int>& seen) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++uses[std::minmax(t[k], t[(k + 1) % 3])];
  next.assign(static_cast<size_t>(pointCount), -1);
  previous.assign(static_cast<size_t>(pointCount), -1);
  seen.assign(static_cast<size_t>(pointCount), 0);
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = t[k], b = t[(k + 1) % 3];
      if (uses[std::minmax(a, b)] != 1) continue;
      next[static_cast<size_t>(a)] = b;
      previous[static_cast<size_t>(b)] = a;
      ++seen[static_cast<size_t>(a)];
      ++seen[static_cast<size_t>(b)];
    }
  for (vtkIdType i = 0; i < pointCount; ++i)
    if (seen[static_cast<size_t>(i)] != 2 || next[static_cast<size_t>(i)] == previous[static_cast<size_t>(i)])
      next[static_cast<size_t>(i)] = previous[static_cast<size_t>(i)] = -1;
}

V3 Normal(vtkPoints* points, const Triangle& t, vtkIdType moved, const V3& at) {
  V3 p[3];
  for (int k = 0; k < 3; ++k) {
    if (t[k] == moved)
      p[k] = at;
    else
      points->GetPoint(t[k], p[k].data());
  }
  V3 n;
  vtkTriangle::ComputeNormalDirection(p[0].data(), p[1].data(), p[2].data(), n.data());
  return n;
}

}  // namespace

double SmoothRimLoops(vtkPolyData* mesh, int passes, double reach, int rows) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0 || passes < 1) return 0.0;
  std::vector<Triangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count != 3) return 0.0;
    triangles.push_back({ids[0], ids[1], ids[2]});
  }
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType pointCount = points->GetNumberOfPoints();
  std::vector<vtkIdType> next, previous;
  std::vector<int> seen;
  RimNeighbours(triangles, pointCount, next, previous, seen);
  // The rim, then each row of points next to the one before, up to rows of them.
  // Points where the rim is pinched (or meets itself) stay where they are.
  std::vector<int> row(static_cast<size_t>(pointCount), -1);
  std::vector<vtkIdType> moving;
  for (vtkIdType i = 0; i < pointCount; ++i)
    if (next[static_cast<size_t>(i)] >= 0) {
      row[static_cast<size_t>(i)] = 0;
      moving.push_back(i);
    } else if (seen[static_cast<size_t>(i)] > 0) {
      row[static_cast<size_t>(i)] = rows + 1;
    }
  std::vector<std::vector<vtkIdType>> neighbours(static_cast<size_t>(pointCount));
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      neighbours[static_cast<size_t>(t[k])].push_back(t[(k + 1) % 3]);
      neighbours[static_cast<size_t>(t[k])].push_back(t[(k + 2) % 3]);
    }
  for (auto& list : neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  for (int r = 1, begin = 0; r <= rows; ++r) {
    const int end = int(moving.size());
    for (int m = begin; m < end; ++m)
      for (const vtkIdType n : neighbours[static_cast<size_t>(moving[size_t(m)])])
        if (row[static_cast<size_t>(n)] < 0) {
          row[static_cast<size_t>(n)] = r;
          moving.push_back(n);
        }
    begin = end;
  }
  std::vector<std::vector<size_t>> around(static_cast<size_t>(pointCount));
  for (size_t t = 0; t < triangles.size(); ++t)
    for (const vtkIdType c : triangles[t])
      if (row[static_cast<size_t>(c)] >= 0) around[static_cast<size_t>(c)].push_back(t);
  std::vector<V3> start(moving.size());
  for (size_t r = 0; r < moving.size(); ++r) points->GetPoint(moving[r], start[r].data());

  double farthest = 0.0;
  for (int pass = 0; pass < passes; ++pass)
    for (size_t r = 0; r < moving.size(); ++r) {
      const vtkIdType v = moving[r];
      V3 p;
      points->GetPoint(v, p.data());
      // A rim point moves along the rim, towards the middle of its two rim neighbours; a point
      // inside, towards the middle of all its neighbours, so that the triangles between the rim
      // and the rows inside it follow the rim.
      V3 middle{0.0, 0.0, 0.0};
      if (row[static_cast<size_t>(v)] == 0) {
        V3 a, b;
        points->GetPoint(previous[static_cast<size_t>(v)], a.data());
        points->GetPoint(next[static_cast<size_t>(v)], b.data());
        middle = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])};
      } else {
        const auto& list = neighbours[static_cast<size_t>(v)];
        if (list.empty()) continue;
        for (const vtkIdType n : list) {
          V3 q;
          points->GetPoint(n, q.data());
          for (int k = 0; k < 3; ++k) middle[k] += q[k] / double(list.size());
        }
      }
      V3 step{middle[0] - p[0], middle[1] - p[1], middle[2] - p[2]};
      // Along the surface only: the middle of a rim that runs up and down a curved surface lies
      // off it, and a point moved there would push its triangles through their neighbours.
      V3 normal{0.0, 0.0, 0.0};
      for (const size_t t : around[static_cast<size_t>(v)]) {
        const V3 n = Normal(points, triangles[t], v, p);
        for (int k = 0; k < 3; ++k) normal[k] += n[k];
      }
      if (vtkMath::Normalize(normal.data()) == 0.0) continue;
      const double off = vtkMath::Dot(step.data(), normal.data());
      for (int k = 0; k < 3; ++k) step[k] -= off * normal[k];
      for (int tries = 0; tries < 4; ++tries, step = {0.5 * step[0], 0.5 * step[1], 0.5 * step[2]}) {
        const V3 to{p[0] + step[0], p[1] + step[1], p[2] + step[2]};
        const double moved = std::sqrt(vtkMath::Distance2BetweenPoints(to.data(), start[r].data()));
        if (moved > reach) continue;
        // No triangle round the point may turn away from the way it faced, nor from the way the
        // surface round the point faces (the only way a sliver without a normal of its own has).
        bool sound = true;
        for (const size_t t : around[static_cast<size_t>(v)]) {
          const V3 was = Normal(points, triangles[t], v, p);
          const V3 is = Normal(points, triangles[t], v, to);
          const double isLength = vtkMath::Norm(is.data());
          if (isLength == 0.0 || vtkMath::Dot(normal.data(), is.data()) < kFacing * isLength ||
              vtkMath::Dot(was.data(), is.data()) < kFacing * vtkMath::Norm(was.data()) * isLength) {
            sound = false;
            break;
          }
        }
        if (!sound) continue;
        points->SetPoint(v, to.data());
        farthest = std::max(farthest, moved);
        break;
      }
    }
  points->Modified();
  mesh->Modified();
  return farthest;
}
