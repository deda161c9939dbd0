#include "xInsideFlags.h"

#include "xTriangleCells.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>

namespace {

// The x where the line {y, z} crosses the triangle (corners a, b, c as x, y, z), or false.  Edge
// functions in the y-z plane; the caller's line is shifted off every exact vertex and edge, so
// zero needs no tie rule.
bool CrossingX(const double* a, const double* b, const double* c, double y, double z, double& x) {
  const double w0 = (b[1] - y) * (c[2] - z) - (b[2] - z) * (c[1] - y);
  const double w1 = (c[1] - y) * (a[2] - z) - (c[2] - z) * (a[1] - y);
  const double w2 = (a[1] - y) * (b[2] - z) - (a[2] - z) * (b[1] - y);
  const bool positive = w0 > 0 && w1 > 0 && w2 > 0;
  const bool negative = w0 < 0 && w1 < 0 && w2 < 0;
  if (!positive && !negative) return false;
  const double sum = w0 + w1 + w2;
  x = (w0 * a[0] + w1 * b[0] + w2 * c[0]) / sum;
  return true;
}

// The mesh's triangles as flat corner ids, whatever else the polygon array holds.
std::vector<vtkIdType> TriangleIds(vtkPolyData* mesh) {
  std::vector<vtkIdType> ids;
  xTriangleCells cells(mesh->GetPolys());
  if (cells.IsTriangles()) {
    ids.assign(cells.Data(), cells.Data() + 3 * cells.NumberOfTriangles());
    return ids;
  }
  vtkNew<vtkIdList> cell;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(cell);)
    if (cell->GetNumberOfIds() == 3)
      for (int k = 0; k < 3; ++k) ids.push_back(cell->GetId(k));
  return ids;
}

}  // namespace

void ComputeInsideFlags(vtkImageData* grid, vtkPolyData* mesh, std::vector<std::uint8_t>& flags) {
  if (!grid) return;
  int dims[3];
  grid->GetDimensions(dims);
  const double* origin = grid->GetOrigin();
  const double* spacing = grid->GetSpacing();
  const vtkIdType nx = std::max(dims[0], 0);
  const vtkIdType ny = std::max(dims[1], 0);
  const vtkIdType nz = std::max(dims[2], 0);
  flags.assign(static_cast<size_t>(nx * ny * nz), 0);
  if (spacing[0] <= 0.0 || spacing[1] <= 0.0 || spacing[2] <= 0.0) return;
  if (flags.empty() || !mesh || !mesh->GetPoints() || !mesh->GetPolys() || mesh->GetNumberOfPolys() == 0) return;

  // Lines run at y_j + dy, z_l + dz: irrational fractions of the spacing, far below any
  // meaningful geometric detail, so no line meets a vertex or an edge of a mesh on the grid.
  const double dy = 1.2345678e-7 * std::sqrt(2.0);
  const double dz = 1.3579246e-7 * std::sqrt(3.0);

  // Corners in voxel units.
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType np = points->GetNumberOfPoints();
  std::vector<double> p(static_cast<size_t>(3 * np));
  vtkDataArray* data = points->GetData();
  auto* floats = vtkFloatArray::FastDownCast(data);
  auto* doubles = vtkDoubleArray::FastDownCast(data);
  vtkSMPTools::For(0, np, [&](vtkIdType b, vtkIdType e) {
    double q[3];
    for (vtkIdType i = b; i < e; ++i) {
      if (floats) {
        for (int a = 0; a < 3; ++a) q[a] = floats->GetValue(3 * i + a);
      } else if (doubles) {
        for (int a = 0; a < 3; ++a) q[a] = doubles->GetValue(3 * i + a);
      } else {
        data->GetTuple(i, q);
      }
      for (int a = 0; a < 3; ++a) p[static_cast<size_t>(3 * i + a)] = (q[a] - origin[a]) / spacing[a];
    }
  });
  const std::vector<vtkIdType> ids = TriangleIds(mesh);
  const vtkIdType nt = static_cast<vtkIdType>(ids.size() / 3);

  // Each crossing toggles the parity of the first sample past it in +x (one before the grid
  // toggles sample 0, so the whole row behind it starts inside); a prefix parity along each row
  // then gives the flags.  Toggles are atomic, so triangles may be handled in any order.
  std::uint8_t* toggles = flags.data();
  vtkSMPTools::For(0, nt, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType t = b; t < e; ++t) {
      const vtkIdType* corner = &ids[static_cast<size_t>(3 * t)];
      if (corner[0] < 0 || corner[1] < 0 || corner[2] < 0 || corner[0] >= np || corner[1] >= np || corner[2] >= np)
        continue;
      const double* a = &p[static_cast<size_t>(3 * corner[0])];
      const double* bb = &p[static_cast<size_t>(3 * corner[1])];
      const double* c = &p[static_cast<size_t>(3 * corner[2])];
      const double ylo = std::min({a[1], bb[1], c[1]}) - dy, yhi = std::max({a[1], bb[1], c[1]}) - dy;
      const double zlo = std::min({a[2], bb[2], c[2]}) - dz, zhi = std::max({a[2], bb[2], c[2]}) - dz;
      const vtkIdType j0 = std::max<vtkIdType>(0, static_cast<vtkIdType>(std::ceil(ylo)));
      const vtkIdType j1 = std::min<vtkIdType>(ny - 1, static_cast<vtkIdType>(std::floor(yhi)));
      const vtkIdType l0 = std::max<vtkIdType>(0, static_cast<vtkIdType>(std::ceil(zlo)));
      const vtkIdType l1 = std::min<vtkIdType>(nz - 1, static_cast<vtkIdType>(std::floor(zhi)));
      if (!(ylo <= yhi) || !(zlo <= zhi)) continue;  // not finite
      for (vtkIdType l = l0; l <= l1; ++l) {
        for (vtkIdType j = j0; j <= j1; ++j) {
          double x;
          if (!CrossingX(a, bb, c, static_cast<double>(j) + dy, static_cast<double>(l) + dz, x)) continue;
          // The first sample i with i > x.
          const double first = std::floor(x) + 1.0;
          if (first >= static_cast<double>(nx)) continue;
          const vtkIdType i = first < 0.0 ? 0 : static_cast<vtkIdType>(first);
          __atomic_fetch_xor(&toggles[(l * ny + j) * nx + i], std::uint8_t{1}, __ATOMIC_RELAXED);
        }
      }
    }
  });
  vtkSMPTools::For(0, ny * nz, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType r = b; r < e; ++r) {
      std::uint8_t* row = toggles + r * nx;
      std::uint8_t parity = 0;
      for (vtkIdType i = 0; i < nx; ++i) {
        parity ^= row[i];
        row[i] = parity;
      }
    }
  });
}
