/*
 * Splits a mesh into its connected regions, measures the volume each encloses and judges which of
 * them hold material. Both public functions rest on that one judgement, so counts taken before and
 * after a cut can be compared. Keeping the pieces writes the result back into the mesh it was
 * given.
 */
#include "xBarBodies.h"

#include "xMeshRegions.h"

#include <vtkCellArray.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Regions {
  std::vector<std::int64_t> labels;  // per triangle
  std::vector<RegionInfo> list;      // largest first
  std::vector<bool> material;        // per region label
  int pieces = 0;
};

Regions FindRegions(vtkPolyData* mesh) {
  constexpr double kMinimalVolume = 0.1;  // mm3
  constexpr double kMinimalShare = 1e-3;  // of the largest piece
  Regions out;
  const vtkIdType count = mesh ? mesh->GetNumberOfPolys() : 0;
  if (count == 0) return out;
  out.labels.assign(static_cast<size_t>(count), -1);
  LabelRegions(mesh, out.labels, out.list, nullptr);
  std::int32_t top = 0;
  for (const RegionInfo& region : out.list) top = std::max(top, region.label);
  out.material.assign(static_cast<size_t>(top) + 1, false);
  if (out.list.size() < 2) {
    for (const RegionInfo& region : out.list) out.material[static_cast<size_t>(region.label)] = true;
    out.pieces = int(out.list.size());
    return out;
  }
  std::vector<double> volume(static_cast<size_t>(top) + 1, 0.0);
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkIdType cell = 0;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids); ++cell) {
    const std::int64_t label = out.labels[static_cast<size_t>(cell)];
    if (n != 3 || label < 0) continue;
    double a[3], b[3], c[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    // The signed volume of the tetrahedron from the origin to the triangle; over a closed region
    // the parts outside cancel, wherever the origin lies.
    volume[static_cast<size_t>(label)] += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                                           a[2] * (b[0] * c[1] - b[1] * c[0])) /
                                          6.0;
  }
  double largest = 0.0;
  for (double& v : volume) largest = std::max(largest, v = std::fabs(v));
  for (size_t label = 0; label < volume.size(); ++label) {
    // Both limits must be met: beside a largest piece of 500 mm3 the share asks for 0.5, so a
    // region of 0.3 is dropped although it passes 0.1. Below 100 mm3 the fixed limit is the
    // stricter.
    out.material[label] = volume[label] >= kMinimalVolume && volume[label] >= kMinimalShare * largest;
    if (out.material[label]) ++out.pieces;
  }
  return out;
}

}  // namespace

int CountBarPieces(vtkPolyData* mesh) { return FindRegions(mesh).pieces; }

int KeepBarPieces(vtkPolyData* mesh) {
  Regions regions = FindRegions(mesh);
  if (regions.list.empty()) return 0;
  if (regions.pieces == 0) {
    ExtractLabelledCells(mesh, regions.labels, regions.list.front().label, mesh);
    return 1;
  }
  // Each region with material becomes label 0 and the rest -1, so one extraction keeps all pieces
  // together.
  for (std::int64_t& label : regions.labels)
    label = label >= 0 && regions.material[static_cast<size_t>(label)] ? 0 : -1;
  ExtractLabelledCells(mesh, regions.labels, 0, mesh);
  return regions.pieces;
}
