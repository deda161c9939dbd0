#include "xMeshRegions.h"

#include <vtkCellArray.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

#include "xMeshAccess.h"
#include "xMeshMerging.h"
#include "xMeshTopology.h"
#include "xPolyData.h"
#include "xTriangleCells.h"

namespace {

bool Lists(const xMeshTopology& topology, vtkIdType v, std::int32_t triangle) {
  for (std::int32_t k = topology.Begin(v); k < topology.End(v); ++k) {
    if (topology.CellIds[k] == triangle) return true;
  }
  return false;
}

}  // namespace

std::int32_t LabelRegions(vtkPolyData* mesh, std::vector<std::int64_t>& labels,
                          std::vector<RegionInfo>& regions, const float* position) {
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType n = cells.NumberOfTriangles();
  if (n == 0) return -1;
  labels.resize(static_cast<size_t>(n), -1);
  xMeshTopology topology;
  topology.Build(mesh);
  const float* p = GetPointsPointer(mesh);
  std::vector<vtkIdType> queue(static_cast<size_t>(n), -1);
  size_t read = 0, write = 0;
  float best = 1e38f;
  std::int32_t reported = -1;
  std::int32_t next = 0;
  auto consider = [&](vtkIdType t, std::int32_t r) {
    // Every corner of every triangle counts, so a lone triangle can be the nearest region too.
    if (!position) return;
    for (int c = 0; c < 3; ++c) {
      const float* q = p + 3 * cells.Id(t, c);
      const float dx = q[0] - position[0], dy = q[1] - position[1], dz = q[2] - position[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (d2 < best) {
        best = d2;
        reported = r;
      }
    }
  };
  for (vtkIdType i = 0; i < n; ++i) {
    if (labels[i] != -1) continue;
    const std::int32_t r = next++;
    labels[i] = r;
    queue[write++] = i;
    std::int64_t size = 1;
    consider(i, r);
    while (read < write) {
      const vtkIdType t = queue[read++];
      for (int e = 0; e < 3; ++e) {
        const vtkIdType a = cells.Id(t, e), b = cells.Id(t, (e + 1) % 3);
        for (std::int32_t k = topology.Begin(a); k < topology.End(a); ++k) {
          const std::int32_t u = topology.CellIds[k];
          if (u == t || !Lists(topology, b, u)) continue;
          if (labels[u] == -1) {
            labels[u] = r;
            queue[write++] = u;
            ++size;
            consider(u, r);
          }
          break;  // only the first other triangle on this edge is followed
        }
      }
    }
    regions.push_back({r, size});
  }
  std::stable_sort(regions.begin(), regions.end(),
                   [](const RegionInfo& x, const RegionInfo& y) { return x.size > y.size; });
  return reported;
}

namespace {

// The float-point case of ExtractLabelledCells without a point locator: the same points and ids
// as an exact merge (vtkMergePoints, tolerance 0, float points) gives.  A point is numbered when
// first used; a later point whose float coordinates equal an earlier one's (== on each axis, so
// -0 equals 0 and NaN equals nothing) takes that one's id.  Each source id is looked at once, and
// the equal coordinates are found by sorting the used ids, not by a search per corner.
void ExtractLabelledCellsOfFloats(vtkPolyData* mesh, const std::vector<std::int64_t>& labels, std::int32_t label,
                                  vtkPolyData* target) {
  const float* xyz = GetPointsPointer(mesh);
  xTriangleCells cells(mesh->GetPolys());
  const vtkIdType triangles = cells.NumberOfTriangles();
  // The used source ids in the order of first use.
  std::vector<vtkIdType> rank(static_cast<size_t>(mesh->GetNumberOfPoints()), -1);
  std::vector<vtkIdType> used;
  for (vtkIdType t = 0; t < triangles; ++t) {
    if (static_cast<size_t>(t) >= labels.size() || labels[t] != label) continue;
    for (int c = 0; c < 3; ++c) {
      const vtkIdType id = cells.Id(t, c);
      if (rank[size_t(id)] >= 0) continue;
      rank[size_t(id)] = static_cast<vtkIdType>(used.size());
      used.push_back(id);
    }
  }
  // The earliest used point of equal coordinates, per used point (NaN points stand alone).
  const auto key = [xyz](vtkIdType id, int a) { return xyz[3 * id + a] + 0.0f; };  // -0 as 0
  const auto finite = [xyz](vtkIdType id) {
    return !std::isnan(xyz[3 * id]) && !std::isnan(xyz[3 * id + 1]) && !std::isnan(xyz[3 * id + 2]);
  };
  std::vector<vtkIdType> order;
  order.reserve(used.size());
  for (size_t k = 0; k < used.size(); ++k)
    if (finite(used[k])) order.push_back(static_cast<vtkIdType>(k));
  std::sort(order.begin(), order.end(), [&](vtkIdType p, vtkIdType q) {
    for (int a = 0; a < 3; ++a) {
      const float u = key(used[size_t(p)], a), v = key(used[size_t(q)], a);
      if (u != v) return u < v;
    }
    return p < q;
  });
  std::vector<vtkIdType> first(used.size());
  for (size_t k = 0; k < used.size(); ++k) first[k] = static_cast<vtkIdType>(k);
  for (size_t g = 0; g < order.size();) {
    size_t h = g + 1;
    const vtkIdType head = used[size_t(order[g])];
    while (h < order.size() && key(used[size_t(order[h])], 0) == key(head, 0) &&
           key(used[size_t(order[h])], 1) == key(head, 1) && key(used[size_t(order[h])], 2) == key(head, 2)) {
      first[size_t(order[h])] = order[g];
      ++h;
    }
    g = h;
  }
  // New ids in the order of first use of each distinct point.
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  std::vector<vtkIdType> merged(used.size());
  vtkIdType next = 0;
  for (size_t k = 0; k < used.size(); ++k) {
    if (first[k] != static_cast<vtkIdType>(k)) {
      merged[k] = merged[size_t(first[k])];
      continue;
    }
    merged[k] = next++;
  }
  points->SetNumberOfPoints(next);
  float* out = static_cast<float*>(points->GetData()->GetVoidPointer(0));
  for (size_t k = 0; k < used.size(); ++k)
    if (first[k] == static_cast<vtkIdType>(k)) std::copy_n(xyz + 3 * used[k], 3, out + 3 * merged[k]);
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType t = 0; t < triangles; ++t) {
    if (static_cast<size_t>(t) >= labels.size() || labels[t] != label) continue;
    vtkIdType ids[3];
    for (int c = 0; c < 3; ++c) ids[c] = merged[size_t(rank[size_t(cells.Id(t, c))])];
    if (ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]) polys->InsertNextCell(3, ids);
  }
  polys->Squeeze();
  ResetMesh(target);
  target->SetPoints(points);
  target->SetPolys(polys);
}

}  // namespace

void ExtractLabelledCells(vtkPolyData* mesh, const std::vector<std::int64_t>& labels,
                          std::int32_t label, vtkPolyData* target) {
  if (mesh->GetPoints() && mesh->GetPoints()->GetDataType() == VTK_FLOAT) {
    ExtractLabelledCellsOfFloats(mesh, labels, label, target);
    return;
  }
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  vtkNew<vtkMergePoints> merge;
  merge->SetTolerance(0);
  double bounds[6];
  mesh->GetBounds(bounds);
  merge->InitPointInsertion(points, bounds, mesh->GetNumberOfPoints());
  xTriangleCells cells(mesh->GetPolys());
  for (vtkIdType t = 0; t < cells.NumberOfTriangles(); ++t) {
    if (static_cast<size_t>(t) >= labels.size() || labels[t] != label) continue;
    vtkIdType ids[3];
    for (int c = 0; c < 3; ++c) {
      merge->InsertUniquePoint(mesh->GetPoint(cells.Id(t, c)), ids[c]);
    }
    if (ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]) {
      polys->InsertNextCell(3, ids);
    }
  }
  points->Squeeze();
  polys->Squeeze();
  ResetMesh(target);
  target->SetPoints(points);
  target->SetPolys(polys);
}

void ExtractLargestRegion(vtkPolyData* mesh, vtkPolyData* target) {
  if (!mesh || !target || mesh->GetNumberOfPolys() == 0) return;
  std::vector<std::int64_t> labels(static_cast<size_t>(mesh->GetNumberOfPolys()), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  ExtractLabelledCells(mesh, labels, regions.front().label, target);
}

void ExtractRegionNearestPoint(vtkPolyData* mesh, vtkPolyData* target, const float position[3]) {
  if (!mesh || !target || mesh->GetNumberOfPolys() == 0) return;
  std::vector<std::int64_t> labels(static_cast<size_t>(mesh->GetNumberOfPolys()), -1);
  std::vector<RegionInfo> regions;
  const std::int32_t label = LabelRegions(mesh, labels, regions, position);
  ExtractLabelledCells(mesh, labels, label, target);
}

void SplitRegionsShared(vtkPolyData* mesh, std::vector<vtkSmartPointer<xPolyData>>& out) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  std::vector<std::int64_t> labels(static_cast<size_t>(mesh->GetNumberOfPolys()), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  for (const RegionInfo& r : regions) {
    auto piece = vtkSmartPointer<xPolyData>::New();
    ExtractLabelledCells(mesh, labels, r.label, piece);
    out.push_back(piece);
  }
}

void SplitRegions(vtkPolyData* mesh, std::vector<xPolyData*>& out) {
  std::vector<vtkSmartPointer<xPolyData>> shared;
  SplitRegionsShared(mesh, shared);
  for (auto& piece : shared) {
    piece->Register(nullptr);  // the caller releases it
    out.push_back(piece);
  }
}

void RemoveCellsUsingPoint(vtkPolyData* mesh, vtkIdType point) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  xTriangleCells cells(mesh->GetPolys());
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType t = 0; t < cells.NumberOfTriangles(); ++t) {
    const vtkIdType* tri = cells.Triangle(t);
    if (tri[0] != point && tri[1] != point && tri[2] != point) {
      polys->InsertNextCell(3, tri);
    }
  }
  ResetMeshAttributes(mesh);
  // The mesh comes back as triangles alone, like any mesh copied without its lines: the points
  // are renumbered below, and lines or vertices kept would point at the old numbers.
  mesh->SetVerts(nullptr);
  mesh->SetLines(nullptr);
  mesh->SetStrips(nullptr);
  mesh->SetPolys(polys);
  RemoveUnusedPoints(mesh);
}
