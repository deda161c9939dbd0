#include "xLoopSurfaces.h"

#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xLoopProjector.h"
#include "xMeshAppend.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshPlaneFit.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"
#include "xMeshTopology.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xProfileBands.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkContourTriangulator.h>
#include <vtkIdList.h>
#include <vtkKdTree.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkPoints> NewFloatPoints(vtkIdType n) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  return points;
}

vtkSmartPointer<vtkCellArray> TrianglesFrom(const std::vector<vtkIdType>& ids) {
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->AllocateExact(static_cast<vtkIdType>(ids.size() / 3), static_cast<vtkIdType>(ids.size()));
  for (size_t t = 0; t + 2 < ids.size(); t += 3) {
    cells->InsertNextCell(3, &ids[t]);
  }
  return cells;
}

// The mesh is rebuilt from new points and triangles, with no data arrays or other cells left.
void ReplaceMesh(vtkPolyData* mesh, vtkPoints* points, const std::vector<vtkIdType>& triangles) {
  ResetMesh(mesh);
  mesh->GetPointData()->Initialize();
  mesh->GetCellData()->Initialize();
  mesh->SetPoints(points);
  mesh->SetVerts(nullptr);
  mesh->SetLines(nullptr);
  mesh->SetStrips(nullptr);
  mesh->SetPolys(TrianglesFrom(triangles));
  mesh->Modified();
}

void AppendTriangles(vtkPolyData* mesh, std::vector<vtkIdType>& out) {
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) {
    return;
  }
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() == 3) {
      out.insert(out.end(), cell->begin(), cell->end());
    }
  }
}

// The points of one polyline in its order; a repeated closing point is dropped.
void LinePoints(vtkPolyData* lines, vtkIdType line, vtkPoints* out) {
  vtkNew<vtkIdList> ids;
  lines->GetLines()->GetCellAtId(line, ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) {
    --n;
  }
  out->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) {
    out->SetPoint(i, lines->GetPoint(ids->GetId(i)));
  }
}

// count points evenly along the closed loop through source, kept open: the rows of a wall are
// open loops, so rotating their start and closing their bands leaves no repeated point.
void ResampleOpenLoop(vtkPoints* source, int count, vtkPoints* target) {
  ResamplePolyline(source, count + 1, target, true);
  OpenPointLoop(target);
}

}  // namespace

bool BuildLoopWall(vtkPolyData* loopMesh, vtkPolyData* out, float shift, float lowerDepth,
                   float upperHeight, float extrusion, const float direction[3], int count,
                   bool noCap, int samples) {
  if (!loopMesh || !out || !direction || !loopMesh->GetPoints() ||
      loopMesh->GetNumberOfPoints() < 3 || count < 3 || samples < 3)
    return false;
  if (direction[0] == 0 && direction[1] == 0 && direction[2] == 0) return false;

  // A float copy, whatever the precision of the loop mesh's points.
  const vtkIdType loopCount = loopMesh->GetNumberOfPoints();
  auto source = NewFloatPoints(loopCount);
  for (vtkIdType i = 0; i < loopCount; ++i) source->SetPoint(i, loopMesh->GetPoint(i));
  auto L = NewFloatPoints(0);
  ResampleOpenLoop(source, count, L);
  float* l = static_cast<float*>(L->GetVoidPointer(0));
  vtkSMPTools::For(0, L->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i)
      for (int k = 0; k < 3; ++k) l[3 * i + k] += shift * direction[k];
  });
  L->Modified();

  // The two offsets read L only; each writes its own rows.
  auto U = NewFloatPoints(0);
  auto D = NewFloatPoints(0);
  bool upperOk = false, lowerOk = false;
  auto offsetRow = [&](float distance, vtkPoints* row, bool& ok) {
    vtkNew<vtkPoints> projected;
    projected->SetDataTypeToFloat();
    ok = xLoopProjector(L, distance, direction, samples).Run(projected);
    if (ok) ResampleOpenLoop(projected, count, row);
  };
  tbb::parallel_invoke([&] { offsetRow(upperHeight, U, upperOk); },
                       [&] { offsetRow(-lowerDepth, D, lowerOk); });
  if (!upperOk || !lowerOk) return false;

  std::vector<vtkPoints*> rows = {D, L, U};
  OrientLoopsInPlane(rows, nullptr, direction, nullptr, false, true);

  vtkNew<vtkPolyData> cap, upperBand, lowerBand;
  tbb::parallel_invoke([&] { if (!noCap) FillLoopToCentroid(D, cap, 1); },
                       [&] { LoftBetweenPolylines(U, L, upperBand, true); },
                       [&] { LoftBetweenPolylines(L, D, lowerBand, true); });
  std::vector<vtkPolyData*> parts;
  if (noCap) {
    parts = {lowerBand, upperBand};
  } else {
    parts = {lowerBand, cap, upperBand};
  }
  AppendMeshes(parts, out, false, false, false);
  if (extrusion != 0.0f) ExtrudeBoundary(out, extrusion, direction, true, noCap, 20);
  return true;
}

void FillLoopToCentroid(vtkPoints* loop, vtkPolyData* out, unsigned rings) {
  if (!loop || !out || loop->GetNumberOfPoints() < 3) {
    return;
  }
  const vtkIdType n = loop->GetNumberOfPoints();
  const vtkIdType m = rings == 0 ? 1 : static_cast<vtkIdType>(rings);
  float c[3];
  ComputePointsCentroid(loop, c);
  auto points = NewFloatPoints(1 + n * m);
  points->SetPoint(0, c[0], c[1], c[2]);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    const float q[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                        static_cast<float>(p[2])};
    for (vtkIdType j = 0; j < m; ++j) {
      float r[3] = {q[0], q[1], q[2]};
      if (j >= 1) {
        const float f = static_cast<float>(j + 1) / static_cast<float>(m);
        for (int k = 0; k < 3; ++k) r[k] = q[k] + (c[k] - q[k]) * f;
      }
      points->SetPoint(1 + i * m + j, r[0], r[1], r[2]);
    }
  }
  auto P = [m](vtkIdType i, vtkIdType j) { return 1 + i * m + j; };
  std::vector<vtkIdType> triangles;
  triangles.reserve(static_cast<size_t>(3 * n * (2 * m - 1)));
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType p = i == 0 ? n - 1 : i - 1;
    for (vtkIdType j = 0; j < m - 1; ++j) {
      triangles.insert(triangles.end(), {P(i, j + 1), P(i, j), P(p, j)});
      triangles.insert(triangles.end(), {P(p, j + 1), P(i, j + 1), P(p, j)});
    }
    triangles.insert(triangles.end(), {0, P(i, m - 1), P(p, m - 1)});
  }
  ClearMesh(out);
  out->SetPoints(points);
  out->SetPolys(TrianglesFrom(triangles));
}

namespace {

// The closed polylines of mesh triangulated as seen along normal, the triangles put back on the
// loops' own 3D points.
void TriangulateLoopsSeenAlong(vtkPolyData* mesh, const float normal[3], vtkPolyData* out) {
  vtkNew<xPolyData> work;
  CopyMesh(mesh, work, true, false);
  float c[3];
  ComputePointsCentroid(work->GetPoints(), c);
  vtkNew<vtkTransform> toPlane;
  toPlane->PostMultiply();
  toPlane->Translate(-c[0], -c[1], -c[2]);
  const float z[3] = {0.f, 0.f, 1.f};
  RotationBetweenVectorsF(normal, z, toPlane);
  TransformMesh(work, toPlane, false);
  vtkPoints* wp = work->GetPoints();
  for (vtkIdType i = 0; i < wp->GetNumberOfPoints(); ++i) {
    double p[3];
    wp->GetPoint(i, p);
    wp->SetPoint(i, p[0], p[1], 0.0);
  }
  vtkNew<vtkContourTriangulator> triangulate;
  triangulate->SetInputData(work);
  triangulate->Update();
  CopyMesh(triangulate->GetOutput(), out, false, false);
  const vtkIdType k = std::min(out->GetNumberOfPoints(), mesh->GetNumberOfPoints());
  vtkPoints* op = out->GetPoints();
  for (vtkIdType i = 0; op && i < k; ++i) {
    op->SetPoint(i, mesh->GetPoint(i));
  }
  if (op) op->Modified();
}

}  // namespace

void TriangulateLoopsInBestPlane(vtkPolyData* mesh, vtkPolyData* out) {
  if (!mesh || !out || mesh->GetNumberOfLines() == 0 || mesh->GetNumberOfPoints() < 3) {
    return;
  }
  float normal[3], origin[3];
  FitPlaneRansac(mesh->GetPoints(), normal, origin);
  TriangulateLoopsSeenAlong(mesh, normal, out);
}

namespace {

// A point seen along a direction: its coordinates across it.
using Across = std::array<double, 2>;

// Twice the signed area of the triangle abc: positive when it turns counterclockwise.
double Turn(const Across& a, const Across& b, const Across& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Ears clipped off the simple polygon q, wound counterclockwise when sense is 1 (clockwise when
// -1), no tolerance: a corner is clipped only when no other corner lies in or on its triangle.
// False when some corners are left that give no such ear (the polygon was not simple).
bool ClipEars(const std::vector<Across>& q, double sense, std::vector<vtkIdType>& corners) {
  const size_t n = q.size();
  std::vector<size_t> next(n), prev(n);
  for (size_t i = 0; i < n; ++i) next[i] = (i + 1) % n, prev[i] = (i + n - 1) % n;
  auto isEar = [&](size_t b) {
    const size_t a = prev[b], c = next[b];
    if (sense * Turn(q[a], q[b], q[c]) <= 0.0) return false;
    for (size_t p = next[c]; p != a; p = next[p]) {
      if (sense * Turn(q[a], q[b], q[p]) >= 0.0 && sense * Turn(q[b], q[c], q[p]) >= 0.0 &&
          sense * Turn(q[c], q[a], q[p]) >= 0.0)
        return false;
    }
    return true;
  };
  size_t left = n, at = 0, misses = 0;
  while (left > 3) {
    if (isEar(at)) {
      corners.insert(corners.end(), {vtkIdType(prev[at]), vtkIdType(at), vtkIdType(next[at])});
      next[prev[at]] = next[at];
      prev[next[at]] = prev[at];
      --left;
      at = prev[at];
      misses = 0;
    } else {
      if (++misses > left) return false;
      at = next[at];
    }
  }
  corners.insert(corners.end(), {vtkIdType(prev[at]), vtkIdType(at), vtkIdType(next[at])});
  return true;
}

}  // namespace

void TriangulateLoopAcross(vtkPolyData* mesh, const float direction[3], vtkPolyData* out) {
  if (!mesh || !out || !direction || mesh->GetNumberOfLines() != 1) return;
  double e[3] = {direction[0], direction[1], direction[2]};
  if (vtkMath::Normalize(e) == 0.0) return;
  vtkNew<vtkIdList> ids;
  mesh->GetLines()->GetCellAtId(0, ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
  if (n < 3) return;
  double u[3], v[3];
  vtkMath::Perpendiculars(e, u, v, 0.0);
  std::vector<Across> q(static_cast<size_t>(n));
  double area = 0.0;
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = mesh->GetPoint(ids->GetId(i));
    q[size_t(i)] = {vtkMath::Dot(p, u), vtkMath::Dot(p, v)};
  }
  for (size_t i = 0; i < q.size(); ++i) {
    const Across& a = q[i];
    const Across& b = q[(i + 1) % q.size()];
    area += a[0] * b[1] - a[1] * b[0];
  }
  if (area == 0.0) return;
  std::vector<vtkIdType> corners;
  if (!ClipEars(q, area > 0.0 ? 1.0 : -1.0, corners)) return;
  for (vtkIdType& corner : corners) corner = ids->GetId(corner);
  vtkNew<vtkPoints> points;
  points->DeepCopy(mesh->GetPoints());
  ClearMesh(out);
  out->SetPoints(points);
  out->SetPolys(TrianglesFrom(corners));
}

namespace {

// Runs of consecutive rim points that lie on one line along the extrusion (a rim edge running
// along it, as where a cut rim zigzags between two rows of a mesh).  Columns of their own would
// coincide and every wall triangle between them would have no area; a run shares one column,
// from its point farthest along the extrusion.  Each run lists positions into rim, in loop order.
std::vector<std::vector<size_t>> RunsAlongDirection(vtkPolyData* mesh, const std::vector<vtkIdType>& rim,
                                                    const double e[3]) {
  const size_t n = rim.size();
  std::vector<std::array<double, 3>> across(n);
  for (size_t i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(rim[i], p);
    const double h = vtkMath::Dot(p, e);
    for (int k = 0; k < 3; ++k) across[i][k] = p[k] - h * e[k];
  }
  // Float points: a run's points share their coordinates across the direction up to rounding.
  constexpr double kSame2 = 1e-10;
  auto same = [&](size_t i, size_t j) {
    return vtkMath::Distance2BetweenPoints(across[i].data(), across[j].data()) < kSame2;
  };
  size_t first = 0;
  while (first < n && same(first, (first + n - 1) % n)) ++first;
  std::vector<std::vector<size_t>> runs;
  if (first == n) {
    // The whole loop on one line: nothing to share, every point keeps its own column.
    for (size_t i = 0; i < n; ++i) runs.push_back({i});
    return runs;
  }
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (first + k) % n;
    if (k == 0 || !same(i, (i + n - 1) % n)) runs.emplace_back();
    runs.back().push_back(i);
  }
  return runs;
}

// One column of the wall: the rim points it rises from (positions into rim, in loop order), the
// one farthest along the extrusion, and where the column starts.
struct WallColumn {
  std::vector<size_t> rim;
  size_t base = 0;
  std::array<double, 3> start{};
};

// True, with the crossing point, when segment ab crosses segment cd at one point inside both.
bool SegmentsCross(const Across& a, const Across& b, const Across& c, const Across& d, Across& at) {
  const double t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
  if (!((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) || !((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0))) return false;
  const double f = t3 / (t3 - t4);
  at = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])};
  return true;
}

// The columns from first to last (cyclic, inclusive) become one column at the given place
// across the extrusion; it starts level with its rim point farthest along the extrusion.
void MergeColumns(std::vector<WallColumn>& columns, size_t first, size_t last, const Across& at, vtkPolyData* mesh,
                  const std::vector<vtkIdType>& rim, const double e[3], const double u[3], const double v[3]) {
  const size_t g = columns.size();
  WallColumn merged;
  for (size_t k = first;; k = (k + 1) % g) {
    merged.rim.insert(merged.rim.end(), columns[k].rim.begin(), columns[k].rim.end());
    if (k == last) break;
  }
  double best = -VTK_DOUBLE_MAX;
  for (size_t i = 0; i < merged.rim.size(); ++i) {
    const double h = vtkMath::Dot(mesh->GetPoint(rim[merged.rim[i]]), e);
    if (h > best) best = h, merged.base = i;
  }
  for (int c = 0; c < 3; ++c) merged.start[size_t(c)] = at[0] * u[c] + at[1] * v[c] + best * e[c];
  std::vector<WallColumn> kept;
  kept.push_back(std::move(merged));
  for (size_t k = (last + 1) % g; k != first; k = (k + 1) % g) kept.push_back(std::move(columns[k]));
  columns.swap(kept);
}

// Where the rim doubles back seen along the extrusion, straight columns from its points would
// give a wall that folds through itself.  Each place where the columns' outline crosses itself
// takes the shorter side of the crossing, by columns, into one column at the crossing point; a
// column where the outline turns straight back joins its nearer neighbour.  The outline seen
// along the extrusion is then simple, and so is the wall over it.
void UntangleColumns(std::vector<WallColumn>& columns, vtkPolyData* mesh, const std::vector<vtkIdType>& rim,
                     const double e[3]) {
  double u[3], v[3];
  vtkMath::Perpendiculars(e, u, v, 0.0);
  while (columns.size() > 3) {
    const size_t g = columns.size();
    std::vector<Across> q(g);
    for (size_t k = 0; k < g; ++k)
      q[k] = {vtkMath::Dot(columns[k].start.data(), u), vtkMath::Dot(columns[k].start.data(), v)};
    bool changed = false;
    for (size_t k = 0; k < g && !changed; ++k) {
      const size_t before = (k + g - 1) % g, after = (k + 1) % g;
      const Across in{q[k][0] - q[before][0], q[k][1] - q[before][1]};
      const Across out{q[after][0] - q[k][0], q[after][1] - q[k][1]};
      const double lengths = std::hypot(in[0], in[1]) * std::hypot(out[0], out[1]);
      if (lengths == 0.0 || in[0] * out[0] + in[1] * out[1] >= 0.0 ||
          std::abs(in[0] * out[1] - in[1] * out[0]) > 1e-9 * lengths)
        continue;
      const bool toBefore = std::hypot(in[0], in[1]) < std::hypot(out[0], out[1]);
      const size_t other = toBefore ? before : after;
      MergeColumns(columns, toBefore ? before : k, toBefore ? k : after, q[other], mesh, rim, e, u, v);
      changed = true;
    }
    for (size_t a = 0; a < g && !changed; ++a)
      for (size_t c = a + 2; c < g && !changed; ++c) {
        if (a == 0 && c == g - 1) continue;
        Across at{};
        if (!SegmentsCross(q[a], q[a + 1], q[c], q[(c + 1) % g], at)) continue;
        if (c - a <= g - (c - a)) MergeColumns(columns, a + 1, c, at, mesh, rim, e, u, v);
        else MergeColumns(columns, (c + 1) % g, a, at, mesh, rim, e, u, v);
        changed = true;
      }
    if (!changed) break;
  }
}

}  // namespace

void ExtrudeLoop(vtkPolyData* mesh, vtkPoints* loop, float distance, const float direction[3],
                 bool negate, int rings, bool followOutline) {
  if (!mesh || !loop || rings < 1) {
    return;
  }
  const vtkIdType m = mesh->GetNumberOfPoints();
  const vtkIdType n = loop->GetNumberOfPoints();
  if (m == 0 || n == 0) {
    return;
  }
  std::vector<vtkIdType> b;
  FindClosestPointIdsToVector(mesh, loop, b);
  const float s = negate ? -1.f : 1.f;
  double e[3] = {s * direction[0], s * direction[1], s * direction[2]};
  if (vtkMath::Normalize(e) == 0.0) e[0] = e[1] = e[2] = 0.0;
  // Each run's column starts at its point farthest along the extrusion.
  std::vector<WallColumn> columns;
  for (std::vector<size_t>& run : RunsAlongDirection(mesh, b, e)) {
    WallColumn column;
    column.rim = std::move(run);
    double best = -VTK_DOUBLE_MAX;
    for (size_t at = 0; at < column.rim.size(); ++at) {
      const double h = vtkMath::Dot(mesh->GetPoint(b[column.rim[at]]), e);
      if (h > best) best = h, column.base = at;
    }
    mesh->GetPoint(b[column.rim[column.base]], column.start.data());
    columns.push_back(std::move(column));
  }
  if (followOutline && vtkMath::Norm(e) > 0.0) UntangleColumns(columns, mesh, b, e);
  const vtkIdType g = static_cast<vtkIdType>(columns.size());
  const vtkIdType r = rings;
  auto points = NewFloatPoints(m + g * r);
  for (vtkIdType i = 0; i < m; ++i) {
    points->SetPoint(i, mesh->GetPoint(i));
  }
  for (vtkIdType k = 0; k < g; ++k) {
    const std::array<double, 3>& p = columns[static_cast<size_t>(k)].start;
    for (vtkIdType j = 0; j < r; ++j) {
      const float f = s * static_cast<float>(j + 1) * distance / static_cast<float>(r);
      float q[3];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<float>(p[size_t(c)]) + direction[c] * f;
      points->SetPoint(m + k * r + j, q[0], q[1], q[2]);
    }
  }
  std::vector<vtkIdType> triangles;
  AppendTriangles(mesh, triangles);
  for (vtkIdType k = 0; k < g; ++k) {
    const vtkIdType h = k == 0 ? g - 1 : k - 1;
    auto L = [&](vtkIdType j) { return m + r * h + j; };
    auto C = [&](vtkIdType j) { return m + r * k + j; };
    // The strip between column h and column k under the rim: column h's top, then the rim from
    // h's base through to k's base, then column k's top.  Along each column its rim points lie
    // on one line (or close round a small fold merged into it), so each side is fanned from the
    // other side's far corner.
    const WallColumn& before = columns[static_cast<size_t>(h)];
    const WallColumn& after = columns[static_cast<size_t>(k)];
    std::vector<vtkIdType> left{L(0)}, right;
    for (size_t at = before.base; at < before.rim.size(); ++at) left.push_back(b[before.rim[at]]);
    for (size_t at = 0; at <= after.base; ++at) right.push_back(b[after.rim[at]]);
    right.push_back(C(0));
    for (size_t i = 0; i + 1 < left.size(); ++i) triangles.insert(triangles.end(), {left[i + 1], left[i], right.back()});
    for (size_t i = 0; i + 1 < right.size(); ++i) triangles.insert(triangles.end(), {right[i + 1], right[i], left.back()});
    for (vtkIdType j = 1; j < r; ++j) {
      triangles.insert(triangles.end(), {L(j - 1), L(j), C(j - 1)});
      triangles.insert(triangles.end(), {L(j), C(j), C(j - 1)});
    }
  }
  ReplaceMesh(mesh, points, triangles);
}

void ExtrudeBoundary(vtkPolyData* mesh, float distance, const float direction[3], bool negate,
                     bool shortest, int rings, bool followOutline) {
  if (!mesh) {
    return;
  }
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (rims->GetNumberOfLines() == 0) {
    return;
  }
  KeepLongestOrShortestLine(rims, shortest);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  LinePoints(rims, 0, loop);
  ExtrudeLoop(mesh, loop, distance, direction, negate, rings, followOutline);
  MakeOrientationConsistent(mesh, mesh, false);
}

void RefineMeshAlongLoop(vtkPoints* loop, vtkPolyData* mesh, float maxLength) {
  if (!loop || !mesh || loop->GetNumberOfPoints() < 2 || mesh->GetNumberOfPolys() == 0 ||
      !(maxLength > 0.f)) {
    return;
  }
  const vtkIdType n = loop->GetNumberOfPoints();
  std::vector<int> e(static_cast<size_t>(n), 0);
  bool anyLong = false;
  for (vtkIdType k = 1; k < n; ++k) {
    double a[3], b[3];
    loop->GetPoint(k - 1, a);
    loop->GetPoint(k, b);
    e[static_cast<size_t>(k)] =
        static_cast<int>(static_cast<float>(std::sqrt(vtkMath::Distance2BetweenPoints(a, b))) /
                         maxLength);
    anyLong = anyLong || e[static_cast<size_t>(k)] > 1;
  }
  if (!anyLong) {
    return;
  }
  vtkNew<xPolyData> work;
  CopyMesh(mesh, work, false, false);
  xMeshTopology topology;
  topology.Build(work);
  vtkNew<vtkKdTree> tree;
  tree->BuildLocatorFromPoints(work->GetPoints());
  auto nearest = [&](vtkIdType k) {
    double p[3], d2 = 0.0;
    loop->GetPoint(k, p);
    return tree->FindClosestPoint(p, d2);
  };

  // The arrays grow by what is really added: a segment whose end points share no triangle
  // adds nothing, so no entry is ever left unset.
  std::vector<float> points;
  points.reserve(static_cast<size_t>(3 * work->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < work->GetNumberOfPoints(); ++i) {
    double p[3];
    work->GetPoint(i, p);
    points.insert(points.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                 static_cast<float>(p[2])});
  }
  std::vector<vtkIdType> triangles;
  AppendTriangles(work, triangles);
  bool added = false;
  vtkIdType prev = nearest(0);
  std::vector<vtkIdType> shared;
  for (vtkIdType k = 1; k < n; ++k) {
    const vtkIdType cur = nearest(k);
    const int ek = e[static_cast<size_t>(k)];
    shared.clear();
    if (ek > 1 && prev != cur) {
      GetEdgeTriangles(static_cast<std::int32_t>(prev), static_cast<std::int32_t>(cur), shared,
                       topology);
    }
    if (!shared.empty()) {
      vtkIdType* T = &triangles[static_cast<size_t>(3 * shared.front())];
      const vtkIdType first = static_cast<vtkIdType>(points.size() / 3);
      vtkIdType Z = -1;
      for (int c = 0; c < 3; ++c) {
        if (T[c] != prev && T[c] != cur) Z = T[c];
      }
      for (int c = 0; c < 3; ++c) {
        if (T[c] == cur) T[c] = first;
      }
      double a[3], b[3];
      loop->GetPoint(k - 1, a);
      loop->GetPoint(k, b);
      for (int l = 1; l < ek; ++l) {
        const double f = static_cast<double>(l) / ek;
        for (int c = 0; c < 3; ++c) points.push_back(static_cast<float>(a[c] + f * (b[c] - a[c])));
      }
      for (int l = 1; l < ek - 1; ++l) {
        triangles.insert(triangles.end(), {first + l - 1, Z, first + l});
      }
      triangles.insert(triangles.end(), {first + ek - 2, Z, cur});
      added = true;
    }
    prev = cur;
  }
  if (!added) {
    return;
  }
  auto newPoints = NewFloatPoints(static_cast<vtkIdType>(points.size() / 3));
  std::copy(points.begin(), points.end(),
            static_cast<float*>(newPoints->GetVoidPointer(0)));
  vtkNew<xPolyData> refined;
  refined->SetPoints(newPoints);
  refined->SetPolys(TrianglesFrom(triangles));
  vtkNew<vtkPolyDataNormals> orient;
  orient->SetInputData(refined);
  orient->SplittingOff();
  orient->ComputePointNormalsOn();
  orient->ComputeCellNormalsOn();
  orient->ConsistencyOn();
  orient->Update();
  vtkNew<xPolyData> oriented;
  CopyMesh(orient->GetOutput(), oriented, false, false);
  ExtractLargestRegion(oriented, mesh);
}
