/*
 * Finds the mesh vertices that coincide with rim points, marks the boundary edges between two of
 * them, and then rewrites the triangle list with the marked edges cut. New points are appended to
 * the mesh's own vtkPoints, so the old ids stay valid, while the cell array is replaced as a
 * whole. Triangle numbers therefore shift, and point and cell data are dropped.
 */
#include "xBoundarySubdivision.h"

#include "xMeshCleaning.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// The key ignores direction: (3, 7) and (7, 3) both give 7 in the upper half and 3 in the lower.
// Ids must fit in 32 bits.
std::uint64_t EdgeKeyOf(vtkIdType a, vtkIdType b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b));
  const auto hi = static_cast<std::uint64_t>(std::max(a, b));
  return (hi << 32) | lo;
}

}  // namespace

int SubdivideBoundaryToSpacing(vtkPolyData* mesh, vtkPoints* rim, float spacing) {
  // Written as a negated comparison so that a NaN spacing is refused as well.
  if (!mesh || !rim || !(spacing > 0.0f) || rim->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0 ||
      !mesh->GetPoints())
    return 0;
  // The mesh points that lie on the rim.
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::unordered_set<vtkIdType> onRim;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    rim->GetPoint(i, p);
    const vtkIdType id = locator->FindClosestPoint(p);
    if (id < 0) continue;
    mesh->GetPoint(id, q);
    const double d2 = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
    // Squared distance, so 1e-12 stands for the 1e-6 tolerance.
    if (d2 <= 1e-12) onRim.insert(id);
  }
  std::vector<BoundaryEdge> boundary;
  CollectBoundaryEdges(mesh, boundary);
  std::unordered_set<std::uint64_t> split;
  for (const BoundaryEdge& e : boundary)
    if (onRim.count(e.A) && onRim.count(e.B)) split.insert(EdgeKeyOf(e.A, e.B));
  if (split.empty()) return 0;

  vtkPoints* points = mesh->GetPoints();
  const vtkIdType before = points->GetNumberOfPoints();
  vtkNew<vtkCellArray> polys;
  const auto length = [points](vtkIdType a, vtkIdType b) {
    double p[3], q[3];
    points->GetPoint(a, p);
    points->GetPoint(b, q);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
  };
  vtkCellArray* old = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (old->InitTraversal(); old->GetNextCell(n, ids);) {
    if (n != 3) {
      polys->InsertNextCell(n, ids);
      continue;
    }
    // Corner k stands for the edge from ids[k] to the next id; on equal lengths the first one
    // found wins, and -1 means no marked edge.
    int corner = -1;
    double longest = 0;
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids[k], b = ids[(k + 1) % 3];
      if (!split.count(EdgeKeyOf(a, b))) continue;
      const double l = length(a, b);
      if (corner < 0 || l > longest) corner = k, longest = l;
    }
    // A length of 2.5 at spacing 1 gives 3 pieces; a length of exactly 1 gives one piece and the
    // triangle is kept as it is.
    const int pieces = corner < 0 ? 1 : static_cast<int>(std::ceil(longest / spacing));
    if (pieces <= 1) {
      polys->InsertNextCell(3, ids);
      continue;
    }
    const vtkIdType a = ids[corner], b = ids[(corner + 1) % 3], c = ids[(corner + 2) % 3];
    double p[3], q[3];
    points->GetPoint(a, p);
    points->GetPoint(b, q);
    // Three pieces give (a, n1, c), (n1, n2, c), (n2, b, c), with the winding of the original. The
    // last piece ends at b itself, so no point is doubled.
    vtkIdType previous = a;
    for (int k = 1; k <= pieces; ++k) {
      vtkIdType next = b;
      if (k < pieces) {
        const double t = double(k) / pieces;
        next = points->InsertNextPoint(p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2]));
      }
      const vtkIdType fan[3] = {previous, next, c};
      polys->InsertNextCell(3, fan);
      previous = next;
    }
  }
  // Swapped in only after the loop, which is still reading the old array.
  mesh->SetPolys(polys);
  mesh->GetPointData()->Initialize();
  mesh->GetCellData()->Initialize();
  mesh->Modified();
  return static_cast<int>(points->GetNumberOfPoints() - before);
}
