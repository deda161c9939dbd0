#include "xInsideFlags.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Triangle {
  std::array<double, 9> p;  // x, y, z of the three corners
};

// The x where the line {y, z} crosses the triangle, or false.  Edge functions in the y-z plane;
// the caller's line is shifted off every exact vertex and edge, so zero needs no tie rule.
bool CrossingX(const Triangle& t, double y, double z, double& x) {
  const double* a = &t.p[0];
  const double* b = &t.p[3];
  const double* c = &t.p[6];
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

}  // namespace

void ComputeInsideFlags(vtkImageData* grid, vtkPolyData* mesh, std::vector<std::uint8_t>& flags) {
  if (!grid) return;
  int dims[3];
  grid->GetDimensions(dims);
  const double* origin = grid->GetOrigin();
  const double* spacing = grid->GetSpacing();
  const size_t nx = static_cast<size_t>(std::max(dims[0], 0));
  const size_t ny = static_cast<size_t>(std::max(dims[1], 0));
  const size_t nz = static_cast<size_t>(std::max(dims[2], 0));
  flags.assign(nx * ny * nz, 0);
  if (spacing[0] <= 0.0 || spacing[1] <= 0.0 || spacing[2] <= 0.0) return;
  if (flags.empty() || !mesh || !mesh->GetPolys() || mesh->GetNumberOfPolys() == 0) return;

  // Lines run at y_j + dy, z_l + dz: irrational fractions of the spacing, far below any
  // meaningful geometric detail, so no line meets a vertex or an edge of a mesh on the grid.
  const double dy = spacing[1] * 1.2345678e-7 * std::sqrt(2.0);
  const double dz = spacing[2] * 1.3579246e-7 * std::sqrt(3.0);

  std::vector<Triangle> triangles;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() != 3) continue;
    Triangle t;
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids->GetId(k), &t.p[3 * k]);
    triangles.push_back(t);
  }
  // Triangles by the z rows of lines they may cross.
  std::vector<std::vector<std::int32_t>> rows(nz);
  auto toIndex = [](double v, double o, double s) { return (v - o) / s; };
  for (size_t i = 0; i < triangles.size(); ++i) {
    const auto& p = triangles[i].p;
    const double zmin = std::min({p[2], p[5], p[8]}), zmax = std::max({p[2], p[5], p[8]});
    const long lo = static_cast<long>(std::floor(toIndex(zmin - dz, origin[2], spacing[2])));
    const long hi = static_cast<long>(std::ceil(toIndex(zmax - dz, origin[2], spacing[2])));
    for (long l = std::max(lo, 0L); l <= std::min(hi, static_cast<long>(nz) - 1); ++l)
      rows[static_cast<size_t>(l)].push_back(static_cast<std::int32_t>(i));
  }
  vtkSMPTools::For(0, static_cast<vtkIdType>(nz), 1, [&](vtkIdType first, vtkIdType last) {
    std::vector<std::vector<double>> crossings(ny);
    for (vtkIdType l = first; l < last; ++l) {
      for (auto& c : crossings) c.clear();
      const double z = origin[2] + static_cast<double>(l) * spacing[2] + dz;
      for (std::int32_t ti : rows[static_cast<size_t>(l)]) {
        const Triangle& t = triangles[static_cast<size_t>(ti)];
        const double ymin = std::min({t.p[1], t.p[4], t.p[7]});
        const double ymax = std::max({t.p[1], t.p[4], t.p[7]});
        const long lo = static_cast<long>(std::floor(toIndex(ymin - dy, origin[1], spacing[1])));
        const long hi = static_cast<long>(std::ceil(toIndex(ymax - dy, origin[1], spacing[1])));
        for (long j = std::max(lo, 0L); j <= std::min(hi, static_cast<long>(ny) - 1); ++j) {
          double x;
          const double y = origin[1] + static_cast<double>(j) * spacing[1] + dy;
          if (CrossingX(t, y, z, x)) crossings[static_cast<size_t>(j)].push_back(x);
        }
      }
      for (size_t j = 0; j < ny; ++j) {
        auto& c = crossings[j];
        if (c.empty()) continue;
        std::sort(c.begin(), c.end());
        size_t passed = 0;
        std::uint8_t* row = flags.data() + (static_cast<size_t>(l) * ny + j) * nx;
        for (size_t i = 0; i < nx; ++i) {
          const double x = origin[0] + static_cast<double>(i) * spacing[0];
          while (passed < c.size() && c[passed] < x) ++passed;
          row[i] = static_cast<std::uint8_t>(passed & 1u);
        }
      }
    }
  });
}
