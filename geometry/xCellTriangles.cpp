/*
 * Get looks up a cell's type and returns its corner coordinates from one of three stores: Single
 * for a triangle, Scratch for a strip, and the Polygons cache for quads and polygons, which
 * Triangulate fills on first use. Single and Scratch are overwritten by later calls, so a caller
 * that compares two cells must copy the first result or use two objects.
 */
#include "xCellTriangles.h"

#include <vtkCellArray.h>
#include <vtkCellType.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolygon.h>

#include <algorithm>

xCellTriangles::xCellTriangles(vtkPolyData* mesh) : Mesh(mesh) {
  if (!mesh) return;
  vtkCellArray* polys = mesh->GetPolys();
  // Decided once, here: equal counts rule out vertices, lines and strips, and a homogeneous size
  // of 3 rules out larger polygons, so Get can skip the type lookup.
  OnlyTriangles = mesh->GetNumberOfCells() == mesh->GetNumberOfPolys() && polys &&
                  polys->IsHomogeneous() == 3;
}

xCellTriangles::~xCellTriangles() = default;

const double* xCellTriangles::Get(vtkIdType cell, int& count) {
  // Cleared first so that each null return below goes with a count of 0.
  count = 0;
  if (!Mesh || cell < 0 || cell >= Mesh->GetNumberOfCells()) return nullptr;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  Mesh->GetCellPoints(cell, n, ids);
  auto corner = [this](vtkIdType id, double* xyz) { Mesh->GetPoint(id, xyz); };
  if (OnlyTriangles) {
    for (int k = 0; k < 3; ++k) corner(ids[k], Single + 3 * k);
    count = 1;
    return Single;
  }
  switch (Mesh->GetCellType(cell)) {
    case VTK_TRIANGLE:
      if (n < 3) return nullptr;
      for (int k = 0; k < 3; ++k) corner(ids[k], Single + 3 * k);
      count = 1;
      return Single;
    case VTK_TRIANGLE_STRIP:
      Scratch.clear();
      for (vtkIdType i = 0; i + 2 < n; ++i) {
        // The ids 1, 2, 3, 3, 4 give only the triangle (1, 2, 3); (2, 3, 3) and (3, 3, 4) have no
        // area.
        if (ids[i] == ids[i + 1] || ids[i + 1] == ids[i + 2] || ids[i] == ids[i + 2]) continue;
        const size_t at = Scratch.size();
        Scratch.resize(at + 9);
        for (int k = 0; k < 3; ++k) corner(ids[i + k], Scratch.data() + at + 3 * k);
      }
      count = static_cast<int>(Scratch.size() / 9);
      return count ? Scratch.data() : nullptr;
    case VTK_QUAD:
    case VTK_POLYGON: {
      if (n < 3) return nullptr;
      auto found = Polygons.find(cell);
      if (found == Polygons.end()) {
        // The entry is kept even if it ends up empty, and a growing unordered_map does not move
        // its vectors, so cached coordinates stay in place.
        found = Polygons.emplace(cell, std::vector<double>()).first;
        Triangulate(n, ids, found->second);
      }
      count = static_cast<int>(found->second.size() / 9);
      return count ? found->second.data() : nullptr;
    }
    default:
      return nullptr;
  }
}

void xCellTriangles::Triangulate(vtkIdType n, const vtkIdType* ids, std::vector<double>& out) {
  out.clear();
  vtkPoints* corners = Polygon->GetPoints();
  corners->SetNumberOfPoints(n);
  Polygon->GetPointIds()->SetNumberOfIds(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double xyz[3];
    Mesh->GetPoint(ids[i], xyz);
    corners->SetPoint(i, xyz);
    // The polygon works on its own copy of the corners, so its ids are 0 to n - 1 and not mesh
    // ids.
    Polygon->GetPointIds()->SetId(i, i);
  }
  // The ear cut returns corner indices of the polygon; a degenerate polygon it cannot cut is
  // taken as the fan around its first corner.
  Corners->Reset();
  if (n == 3 || !Polygon->Triangulate(Corners) || Corners->GetNumberOfIds() < 3) {
    Corners->Reset();
    // A quad gives (0, 1, 2) and (0, 2, 3); n corners give n - 2 triangles.
    for (vtkIdType i = 1; i + 1 < n; ++i) {
      Corners->InsertNextId(0);
      Corners->InsertNextId(i);
      Corners->InsertNextId(i + 1);
    }
  }
  // Three coordinates per corner id: a quad's 6 ids become 18 doubles.
  out.reserve(static_cast<size_t>(Corners->GetNumberOfIds()) * 3);
  for (vtkIdType i = 0; i < Corners->GetNumberOfIds(); ++i) {
    double xyz[3];
    corners->GetPoint(Corners->GetId(i), xyz);
    out.insert(out.end(), xyz, xyz + 3);
  }
}
