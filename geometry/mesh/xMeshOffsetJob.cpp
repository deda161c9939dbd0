#include "xMeshOffsetJob.h"

#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xLoopProjector.h"
#include "xMeshCleaning.h"
#include "xMeshNormals.h"
#include "xPointSearches.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// The smoothing of the surface normals along the loop and of the moved loop: passes, and the
// window of points each side.
constexpr int kSmoothPasses = 3;
constexpr int kSmoothWindow = 5;

// The points of line `index` in order, a closing repeat of the first point dropped.
vtkSmartPointer<vtkPoints> LoopPoints(vtkPolyData* lines, vtkIdType index) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  vtkNew<vtkIdList> ids;
  lines->GetCellPoints(index, ids);
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
  for (vtkIdType i = 0; i < count; ++i) loop->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
  return loop;
}

float* Raw(vtkPoints* points) { return static_cast<float*>(points->GetData()->GetVoidPointer(0)); }

// The unit point normals of the mesh at the given ids, smoothed along the loop; the caller's
// mesh and its data stay as they are (the normals are computed on a shell sharing its cells).
std::vector<float> LoopNormals(vtkPolyData* mesh, vtkIdList* ids) {
  vtkNew<vtkPolyData> shell;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->DeepCopy(mesh->GetPoints());
  shell->SetPoints(points);
  shell->SetPolys(mesh->GetPolys());
  ComputeMeshNormals(shell);
  vtkDataArray* normals = shell->GetPointData()->GetNormals();
  const vtkIdType u = ids->GetNumberOfIds();
  std::vector<float> out(3 * static_cast<std::size_t>(u), 0.0f);
  for (vtkIdType i = 0; normals && i < u; ++i) {
    double n[3];
    normals->GetTuple(ids->GetId(i), n);
    for (int k = 0; k < 3; ++k) out[3 * static_cast<std::size_t>(i) + k] = static_cast<float>(n[k]);
  }
  SmoothPointArray(out.data(), u, kSmoothWindow, kSmoothPasses, false);
  return out;
}

// v turned by angle about the unit axis (Rodrigues).
void Turn(const double axis[3], double angle, const double v[3], double out[3]) {
  const double c = std::cos(angle), s = std::sin(angle), along = vtkMath::Dot(axis, v);
  double cross[3];
  vtkMath::Cross(axis, v, cross);
  for (int k = 0; k < 3; ++k) out[k] = v[k] * c + cross[k] * s + axis[k] * along * (1.0 - c);
}

// Whether the mesh's triangles hold the loop's edges from point i - 1 to point i at least as
// often as from i back to i - 1.
bool MeshRunsAlongLoop(vtkPolyData* mesh, vtkIdList* ids) {
  vtkNew<vtkPolyData> shell;
  shell->SetPoints(mesh->GetPoints());
  shell->SetPolys(mesh->GetPolys());
  shell->BuildLinks();
  const vtkIdType u = ids->GetNumberOfIds();
  long votes = 0;
  vtkNew<vtkIdList> cells;
  for (vtkIdType i = 0; i < u; ++i) {
    const vtkIdType a = ids->GetId(i == 0 ? u - 1 : i - 1), b = ids->GetId(i);
    if (a == b) continue;
    shell->GetPointCells(a, cells);
    for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
      vtkIdType count = 0;
      const vtkIdType* pts = nullptr;
      shell->GetCellPoints(cells->GetId(c), count, pts);
      for (vtkIdType k = 0; k < count; ++k) {
        if (pts[k] != a) continue;
        if (pts[(k + 1) % count] == b) ++votes;
        if (pts[(k + count - 1) % count] == b) --votes;
      }
    }
  }
  return votes >= 0;
}

}  // namespace

xMeshOffsetJob::xMeshOffsetJob(vtkPolyData* target, const float dir[3], float length, bool inPlane, int choice,
                               int layerCount)
    : projected(inPlane),
      loopChoice(choice),
      mesh(target),
      distance(length),
      layers(std::max(1, layerCount)) {
  for (int a = 0; a < 3; ++a) direction[a] = dir[a];
}

void xMeshOffsetJob::SetBoundary(vtkPolyData* lines) {
  boundary = lines;
  loopChoice = GivenBoundary;
}

void xMeshOffsetJob::SetChoicePoint(const float point[3]) {
  for (int a = 0; a < 3; ++a) choicePoint[a] = point[a];
}

bool xMeshOffsetJob::MoveLoop(vtkPoints* loop, vtkIdList* ids, vtkPoints* moved) const {
  const vtkIdType u = loop->GetNumberOfPoints();
  moved->SetDataTypeToFloat();
  moved->SetNumberOfPoints(u);
  if (!projected) {
    for (vtkIdType i = 0; i < u; ++i) {
      double p[3];
      loop->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) p[k] -= distance * direction[k];
      moved->SetPoint(i, p);
    }
    return true;
  }
  const xLoopProjector projector(loop, -distance, direction.data(), static_cast<int>(3 * u));
  if (!projector.Run(moved) || moved->GetNumberOfPoints() < 3) return false;
  std::vector<vtkPoints*> alone{moved};
  OrientLoopsInPlane(alone, nullptr, direction.data(), nullptr, false, false);
  // The offset starts where the projector's frame says: start it beside the loop's first point,
  // so the re-sampling pairs each loop point with the offset point across from it.
  float first[3];
  {
    double p[3];
    loop->GetPoint(0, p);
    for (int k = 0; k < 3; ++k) first[k] = static_cast<float>(p[k]);
  }
  RotatePointOrder(moved, FindClosestPointIndex(moved, first, nullptr));
  ResampleLoopLikeLoop(loop, moved, false, direction.data(), nullptr);
  if (moved->GetNumberOfPoints() != u) return false;

  float centre[3];
  ComputePointsCentroid(loop, centre);
  const std::vector<float> normals = LoopNormals(mesh, ids);
  double dir[3] = {direction[0], direction[1], direction[2]};
  vtkMath::Normalize(dir);
  for (vtkIdType i = 0; i < u; ++i) {
    double p[3], m[3];
    loop->GetPoint(i, p);
    moved->GetPoint(i, m);
    double s[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    vtkMath::Normalize(s);
    double a[3];
    vtkMath::Cross(dir, s, a);
    if (vtkMath::Normalize(a) == 0.0) continue;
    const float* nf = &normals[3 * static_cast<std::size_t>(i)];
    double o[3] = {nf[0], nf[1], nf[2]};
    const double off = vtkMath::Dot(o, a);
    for (int k = 0; k < 3; ++k) o[k] = -(o[k] - off * a[k]);
    if (vtkMath::Normalize(o) == 0.0) continue;
    // The step across the direction leans half way towards the surface's own continuation.
    const double phi = vtkMath::AngleBetweenVectors(dir, o);
    double axis[3];
    vtkMath::Cross(dir, o, axis);
    if (phi == 0.0 || vtkMath::Normalize(axis) == 0.0) continue;
    const double step[3] = {m[0] - p[0], m[1] - p[1], m[2] - p[2]};
    double turned[3];
    Turn(axis, 0.5 * phi, step, turned);
    for (int k = 0; k < 3; ++k) m[k] = p[k] + turned[k];
    moved->SetPoint(i, m);
  }
  SmoothPointArray(Raw(moved), u, kSmoothWindow, kSmoothPasses, false);
  moved->Modified();
  return true;
}

bool xMeshOffsetJob::Run(bool cap) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return false;
  vtkNew<xPolyData> lines;
  if (loopChoice == GivenBoundary) {
    if (!boundary) return false;
    lines->DeepCopy(boundary);
  } else {
    ExtractBoundaryLoops(mesh, lines);
    if (loopChoice == ShortestLoop || loopChoice == LongestLoop)
      KeepLongestOrShortestLine(lines, loopChoice == ShortestLoop);
    else if (loopChoice == NearestLoop)
      KeepLineNearestPoint(lines, choicePoint.data());
  }
  if (lines->GetNumberOfLines() == 0) return false;

  bool grown = false;
  for (vtkIdType line = 0; line < lines->GetNumberOfCells(); ++line) {
    vtkSmartPointer<vtkPoints> loop = LoopPoints(lines, line);
    const vtkIdType u = loop->GetNumberOfPoints();
    if (u < 3) continue;
    std::vector<vtkPoints*> loops{loop.Get()};
    OrientLoopsInPlane(loops, nullptr, direction.data(), nullptr, false, false);
    vtkNew<vtkIdList> ids;
    FindClosestPointIds(mesh, loop, ids);
    if (ids->GetNumberOfIds() != u) continue;
    vtkNew<vtkPoints> moved;
    if (!MoveLoop(loop, ids, moved)) continue;
    Grow(loop, ids, moved, cap);
    grown = true;
  }
  return grown;
}

void xMeshOffsetJob::Grow(vtkPoints* loop, vtkIdList* ids, vtkPoints* moved, bool cap) {
  const vtkIdType u = loop->GetNumberOfPoints(), n = mesh->GetNumberOfPoints(), L = layers;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n + u * L + (cap ? 1 : 0));
  for (vtkIdType i = 0; i < n; ++i) points->SetPoint(i, mesh->GetPoint(i));
  // Layer j of loop point i is point n + i L + j - 1; layer 0 is the mesh point under the loop.
  for (vtkIdType i = 0; i < u; ++i) {
    double p[3], m[3];
    loop->GetPoint(i, p);
    moved->GetPoint(i, m);
    for (vtkIdType j = 1; j <= L; ++j) {
      const double f = static_cast<double>(j) / static_cast<double>(L);
      points->SetPoint(n + i * L + j - 1, p[0] + f * (m[0] - p[0]), p[1] + f * (m[1] - p[1]), p[2] + f * (m[2] - p[2]));
    }
  }
  const auto At = [&](vtkIdType i, vtkIdType j) { return j == 0 ? ids->GetId(i) : n + i * L + j - 1; };
  // The band's first layer holds each loop edge from i back to its predecessor w; where the mesh
  // holds the edges that way too, every new triangle is turned, so that the grown mesh (and its
  // cap) faces as the mesh does.
  const bool along = MeshRunsAlongLoop(mesh, ids);
  const auto Insert = [&](vtkCellArray* cells, vtkIdType p, vtkIdType q, vtkIdType r) {
    const vtkIdType t[3] = {p, along ? q : r, along ? r : q};
    cells->InsertNextCell(3, t);
  };
  vtkNew<vtkCellArray> polys;
  if (mesh->GetPolys()) polys->DeepCopy(mesh->GetPolys());
  for (vtkIdType i = 0; i < u; ++i) {
    const vtkIdType w = i == 0 ? u - 1 : i - 1;
    for (vtkIdType j = 1; j <= L; ++j) {
      Insert(polys, At(w, j - 1), At(w, j), At(i, j - 1));
      Insert(polys, At(w, j), At(i, j), At(i, j - 1));
    }
  }
  if (cap) {
    // The apex: the loop's centroid, moved along the direction to the lowest moved point.
    double centre[3] = {0, 0, 0}, lowest = std::numeric_limits<double>::max();
    for (vtkIdType i = 0; i < u; ++i) {
      double p[3], m[3];
      loop->GetPoint(i, p);
      moved->GetPoint(i, m);
      for (int k = 0; k < 3; ++k) centre[k] += p[k] / static_cast<double>(u);
      lowest = std::min(lowest, m[0] * direction[0] + m[1] * direction[1] + m[2] * direction[2]);
    }
    const double level = lowest - (centre[0] * direction[0] + centre[1] * direction[1] + centre[2] * direction[2]);
    const vtkIdType apex = n + u * L;
    points->SetPoint(apex, centre[0] + level * direction[0], centre[1] + level * direction[1],
                     centre[2] + level * direction[2]);
    for (vtkIdType i = 0; i < u; ++i) {
      const vtkIdType w = i == 0 ? u - 1 : i - 1;
      // Against the band's last edge from w to i, so the fan closes the band consistently.
      Insert(polys, At(i, L), At(w, L), apex);
    }
  }
  mesh->Initialize();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  mesh->Modified();
}
