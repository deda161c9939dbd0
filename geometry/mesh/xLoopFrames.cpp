/*
 * ComputeLoopFrames ties each loop point to a mesh vertex, refreshes the mesh normals, turns the
 * loop against the triangle winding, and only then derives tangents and normals, since turning
 * reverses the tangents. Positions and normals are read from the mesh vertices, so the loop's own
 * coordinates matter only for finding those vertices. ChainLineCells is independent of this: it
 * works on point ids alone and never looks at coordinates. Both change their input in place.
 */
#include "xLoopFrames.h"

#include "xClosestPoints.h"
#include "xMeshAccess.h"
#include "xMeshGeometry.h"
#include "xMeshNormals.h"
#include "xMeshSmoothing.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xVertexRings.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

// Takes the first triangle on the edge and looks for a followed by b among its three directed
// sides, including the one from the last corner back to the first. For triangle 4, 7, 9 the edge 9
// to 4 runs along the winding and 4 to 9 against it.
bool IsEdgeAlongWinding(vtkPolyData* mesh, vtkIdList* ids, const xMeshTopology& topology) {
  if (!mesh || !ids || mesh->GetNumberOfPolys() == 0 || ids->GetNumberOfIds() < 2) return false;
  const vtkIdType a = ids->GetId(0), b = ids->GetId(1);
  if (a < 0 || b < 0 || a >= mesh->GetNumberOfPoints() || b >= mesh->GetNumberOfPoints()) return false;
  std::vector<vtkIdType> triangles;
  GetEdgeTriangles(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), triangles, topology);
  if (triangles.empty()) return false;
  const vtkIdType* polys = GetPolysPointer(mesh);
  if (!polys) return false;
  // Triangle t starts at entry 3 * t, so the polygons must all be triangles.
  const vtkIdType* corner = polys + 3 * triangles.front();
  for (int i = 0; i < 3; ++i)
    if (corner[i] == a && corner[(i + 1) % 3] == b) return true;
  return false;
}

void ComputeLoopFrames(vtkPolyData* mesh, vtkPoints* loop, vtkIdList* ids,
                       std::vector<float>& tangents, std::vector<float>& normals,
                       bool smoothNormals) {
  if (!mesh || !loop || loop->GetDataType() != VTK_FLOAT || !HasPointsAndPolys(mesh) ||
      mesh->GetPoints()->GetDataType() != VTK_FLOAT)
    return;
  const vtkIdType n = loop->GetNumberOfPoints();
  if (n < 3) return;
  vtkNew<vtkIdList> nearest;
  vtkIdList* loopIds = ids;
  if (!loopIds) {
    FindClosestPointIds(mesh, loop, nearest);
    loopIds = nearest;
  }
  if (loopIds->GetNumberOfIds() != n) return;
  // The ids index raw arrays below without further checks, so one id out of range ends the call
  // before the mesh or the outputs are touched.
  for (vtkIdType i = 0; i < n; ++i)
    if (loopIds->GetId(i) < 0 || loopIds->GetId(i) >= mesh->GetNumberOfPoints()) return;

  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  if (smoothNormals) {
    xRingList rings;
    InitVertexRings(rings, mesh);
    BuildVertexRings(rings, mesh, topology, 3);
    if (!HasPointAndCellNormals(mesh)) UpdateMeshNormalsWithTopology(mesh, *topology);
    vtkDataArray* existing = mesh->GetPointData()->GetNormals();
    // The smoothing works on raw float normals, so point normals that are absent or of another
    // type are recomputed first.
    if (!existing || existing->GetDataType() != VTK_FLOAT) UpdateMeshNormalsWithTopology(mesh, *topology);
    SmoothPointNormals(GetPointsPointer(mesh), GetPointNormalsPointer(mesh), rings, nullptr,
                       mesh->GetNumberOfPoints(), 5, true);
  } else {
    UpdateMeshNormalsWithTopology(mesh, *topology);
  }

  // The first edge alone decides for the whole loop.
  if (IsEdgeAlongWinding(mesh, loopIds, *topology)) {
    // Swapping from both ends while skipping entry 0 turns ids 10, 11, 12, 13 into 10, 13, 12, 11.
    // The loop points are reversed as well so that ids and points still match by index.
    for (vtkIdType lo = 1, hi = n - 1; lo < hi; ++lo, --hi) {
      const vtkIdType t = loopIds->GetId(lo);
      loopIds->SetId(lo, loopIds->GetId(hi));
      loopIds->SetId(hi, t);
    }
    ReversePoints(loop, true);
  }

  // The normals are fetched only here because the steps above may have replaced the array.
  vtkDataArray* pointNormals = mesh->GetPointData()->GetNormals();
  if (!pointNormals || pointNormals->GetDataType() != VTK_FLOAT) return;
  const float* P = GetPointsPointer(mesh);
  const float* N = GetPointNormalsPointer(mesh);
  tangents.assign(3 * static_cast<std::size_t>(n), 0.0f);
  normals.assign(3 * static_cast<std::size_t>(n), 0.0f);
  const float origin[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    // The neighbours wrap round, which closes the loop without a repeated point.
    const vtkIdType prev = i == 0 ? n - 1 : i - 1, next = i == n - 1 ? 0 : i + 1;
    const float* p = P + 3 * loopIds->GetId(i);
    const float* q = P + 3 * loopIds->GetId(prev);
    const float* r = P + 3 * loopIds->GetId(next);
    float* t = &tangents[3 * static_cast<std::size_t>(i)];
    // The two edge vectors add up to next minus previous, so the tangent at a corner lies between
    // the directions of its edges.
    for (int k = 0; k < 3; ++k) t[k] = (p[k] - q[k]) + (r[k] - p[k]);
    NormalizeVectorF(t);
    float* m = &normals[3 * static_cast<std::size_t>(i)];
    // Projecting on the plane through the origin perpendicular to t removes the part of the vertex
    // normal that runs along the loop.
    ProjectPointOnPlaneF(N + 3 * loopIds->GetId(i), origin, t, m);
    NormalizeVectorF(m);
  }
  SmoothPointArray(tangents.data(), n, 5, 10, false);
  SmoothPointArray(normals.data(), n, 5, 10, false);
  // Smoothing need not keep unit length, so both sets are normalized again.
  for (vtkIdType i = 0; i < n; ++i) {
    NormalizeVectorF(&tangents[3 * static_cast<std::size_t>(i)]);
    NormalizeVectorF(&normals[3 * static_cast<std::size_t>(i)]);
  }
}

namespace {

struct ChainRecord {
  bool reversed = false;
  std::int32_t cell = 0;
  vtkIdType last = 0;
  vtkIdType first = 0;
};

}  // namespace

// Greedy chaining: from the open end of the last cell, take the remaining cell whose first or last
// id differs least from that end's id. With the end at 9, a cell running from 20 to 10 has
// differences 11 and 1, so it follows reversed.
void ChainLineCells(vtkPolyData* lines) {
  if (!lines || lines->GetNumberOfPoints() == 0 || !lines->GetLines()) return;
  vtkCellArray* cells = lines->GetLines();
  const vtkIdType count = cells->GetNumberOfCells();
  if (count <= 1) return;
  std::vector<std::vector<vtkIdType>> ids(static_cast<std::size_t>(count));
  std::vector<ChainRecord> list;
  vtkNew<vtkIdList> cell;
  vtkIdType c = 0;
  for (cells->InitTraversal(); cells->GetNextCell(cell); ++c) {
    auto& own = ids[static_cast<std::size_t>(c)];
    own.assign(cell->begin(), cell->end());
    ChainRecord record;
    record.cell = static_cast<std::int32_t>(c);
    record.first = own.empty() ? 0 : own.front();
    record.last = own.empty() ? 0 : own.back();
    // A cell starting at point 0 goes to the front of the list and so opens the chain.
    if (!own.empty() && own.front() == 0) {
      list.insert(list.begin(), record);
    } else {
      list.push_back(record);
    }
  }
  std::vector<ChainRecord> chain = {list.front()};
  list.erase(list.begin());
  while (!list.empty()) {
    const ChainRecord& end = chain.back();
    // A reversed cell is left through its first id.
    const vtkIdType e = end.reversed ? end.first : end.last;
    std::size_t best = 0;
    bool reversed = false;
    vtkIdType bestDistance = std::numeric_limits<vtkIdType>::max();
    for (std::size_t k = 0; k < list.size(); ++k) {
      const vtkIdType dF = std::llabs(e - list[k].first), dL = std::llabs(e - list[k].last);
      if (dF < dL && dF < bestDistance) {
        best = k, reversed = false, bestDistance = dF;
      } else if (dL < dF && dL < bestDistance) {
        best = k, reversed = true, bestDistance = dL;
      }
    }
    ChainRecord next = list[best];
    next.reversed = reversed;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
    chain.push_back(next);
  }
  vtkNew<vtkCellArray> rewritten;
  for (const ChainRecord& record : chain) {
    const auto& own = ids[static_cast<std::size_t>(record.cell)];
    rewritten->InsertNextCell(static_cast<vtkIdType>(own.size()));
    if (record.reversed) {
      for (auto it = own.rbegin(); it != own.rend(); ++it) rewritten->InsertCellPoint(*it);
    } else {
      for (vtkIdType id : own) rewritten->InsertCellPoint(id);
    }
  }
  lines->SetLines(rewritten);
}
