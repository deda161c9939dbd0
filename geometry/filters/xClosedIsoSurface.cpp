#include "xClosedIsoSurface.h"

#include "xTriangleSoupCheck.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_mesh_to_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkImageConstantPad.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkType.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace {

using Triangles = std::vector<std::array<std::size_t, 3>>;

// Half way between integers for integer voxels, so that no voxel lies on the level and the
// voxels inside are those at or above the threshold.
double ContourLevel(vtkImageData* image, double threshold) {
  const int type = image->GetScalarType();
  if (type == VTK_FLOAT || type == VTK_DOUBLE) return threshold;
  return std::ceil(threshold) - 0.5;
}

// Whether a voxel on one of the six faces of the volume reaches the level.
bool RegionTouchesBorder(vtkImageData* image, double level) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  int d[3];
  image->GetDimensions(d);
  const auto at = [&](int i, int j, int k) {
    return scalars->GetComponent(i + static_cast<vtkIdType>(d[0]) * (j + static_cast<vtkIdType>(d[1]) * k), 0) >= level;
  };
  for (int k = 0; k < d[2]; ++k) {
    const bool face = k == 0 || k == d[2] - 1;
    for (int j = 0; j < d[1]; ++j) {
      if (face || j == 0 || j == d[1] - 1) {
        for (int i = 0; i < d[0]; ++i)
          if (at(i, j, k)) return true;
      } else if (at(0, j, k) || at(d[0] - 1, j, k)) {
        return true;
      }
    }
  }
  return false;
}

// The volume with one voxel more on every side, as low as the volume's lowest value (air for a
// CBCT) and below the level in any case.
vtkSmartPointer<vtkImageData> Padded(vtkImageData* image, double level) {
  double range[2];
  image->GetPointData()->GetScalars()->GetRange(range, 0);
  double low = std::min(range[0], std::floor(level) - 1.0);
  low = std::max(low, image->GetScalarTypeMin());
  int e[6];
  image->GetExtent(e);
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(image);
  pad->SetOutputWholeExtent(e[0] - 1, e[1] + 1, e[2] - 1, e[3] + 1, e[4] - 1, e[5] + 1);
  pad->SetConstant(low);
  pad->Update();
  return pad->GetOutput();
}

Triangles ReadTriangles(vtkCellArray* polys) {
  const vtkIdType count = polys->GetNumberOfCells();
  Triangles triangles(static_cast<std::size_t>(count));
  vtkDataArray* connectivity = polys->GetConnectivityArray();
  // The contour makes triangles only: cell c is corners 3c, 3c + 1, 3c + 2.
  vtkSMPTools::For(0, count, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType c = begin; c < end; ++c)
      for (vtkIdType k = 0; k < 3; ++k)
        triangles[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] =
            static_cast<std::size_t>(connectivity->GetComponent(3 * c + k, 0));
  });
  return triangles;
}

vtkSmartPointer<vtkCellArray> CellsOf(const Triangles& triangles) {
  const vtkIdType count = static_cast<vtkIdType>(triangles.size());
  vtkNew<vtkIdTypeArray> offsets, connectivity;
  offsets->SetNumberOfValues(count + 1);
  connectivity->SetNumberOfValues(3 * count);
  vtkSMPTools::For(0, count, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType c = begin; c < end; ++c) {
      offsets->SetValue(c, 3 * c);
      for (vtkIdType k = 0; k < 3; ++k)
        connectivity->SetValue(3 * c + k, static_cast<vtkIdType>(triangles[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]));
    }
  });
  offsets->SetValue(count, 3 * count);
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->SetData(offsets, connectivity);
  return cells;
}

// CGAL's orientation of a soup that is no oriented manifold: points are duplicated where the
// triangles around them form more than one fan, and each closed shell is turned to bound its
// volume.  The points come back as floats; duplicated ones coincide until separated.
void OrientWithCgal(std::vector<float>& xyz, Triangles& triangles) {
  namespace PMP = CGAL::Polygon_mesh_processing;
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
  std::vector<Kernel::Point_3> points;
  points.reserve(xyz.size() / 3);
  for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) points.emplace_back(xyz[i], xyz[i + 1], xyz[i + 2]);
  std::vector<std::vector<std::size_t>> polygons;
  polygons.reserve(triangles.size());
  for (const auto& t : triangles) polygons.push_back({t[0], t[1], t[2]});
  PMP::orient_polygon_soup(points, polygons);
  Mesh mesh;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
  if (CGAL::is_closed(mesh)) PMP::orient_to_bound_a_volume(mesh);
  points.clear();
  polygons.clear();
  PMP::polygon_mesh_to_polygon_soup(mesh, points, polygons);
  xyz.clear();
  for (const auto& p : points) {
    xyz.push_back(static_cast<float>(p.x()));
    xyz.push_back(static_cast<float>(p.y()));
    xyz.push_back(static_cast<float>(p.z()));
  }
  triangles.clear();
  for (const auto& polygon : polygons)
    if (polygon.size() == 3) triangles.push_back({polygon[0], polygon[1], polygon[2]});
}

float Scaled(float value, double scale) { return static_cast<float>(static_cast<double>(value) * scale); }

// Moves points that would coincide once scaled and stored as floats apart: each further point of
// a group steps up in x until its scaled x is the next float above the group's last one.
// Returns how many points moved.
long long SeparateCoincidentPoints(std::vector<float>& xyz, double scale) {
  const std::size_t count = xyz.size() / 3;
  using Key = std::array<float, 3>;
  std::vector<Key> keys(count);
  std::vector<std::size_t> order(count);
  long long moved = 0;
  for (int pass = 0; pass < 8; ++pass) {
    vtkSMPTools::For(0, static_cast<vtkIdType>(count), [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i)
        for (int a = 0; a < 3; ++a)
          keys[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)] =
              Scaled(xyz[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(a)], scale);
    });
    std::iota(order.begin(), order.end(), std::size_t{0});
    vtkSMPTools::Sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
      return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
    });
    long long movedNow = 0;
    for (std::size_t r = 0; r < count;) {
      std::size_t end = r + 1;
      while (end < count && keys[order[end]] == keys[order[r]]) ++end;
      float last = keys[order[r]][0];
      for (std::size_t m = r + 1; m < end; ++m) {
        float& x = xyz[3 * order[m]];
        // A few hundred steps at most: a unit of the scaled value spans at most 1 / scale units.
        for (int step = 0; step < 4096 && Scaled(x, scale) <= last; ++step) x = std::nextafter(x, HUGE_VALF);
        last = Scaled(x, scale);
        ++movedNow;
      }
      r = end;
    }
    moved += movedNow;
    if (movedNow == 0) break;
  }
  return moved;
}

}  // namespace

bool ExtractClosedIsoSurface(vtkImageData* image, double threshold, double fileScale, vtkPolyData* target,
                             xClosedIsoSurfaceReport* report) {
  xClosedIsoSurfaceReport local;
  xClosedIsoSurfaceReport& r = report ? *report : local;
  r = {};
  if (!target) return false;
  target->Initialize();
  if (!image || image->GetNumberOfPoints() == 0 || !image->GetPointData()->GetScalars() || !std::isfinite(threshold))
    return false;
  if (!(fileScale > 0.0) || !std::isfinite(fileScale)) fileScale = 1.0;

  const double level = ContourLevel(image, threshold);
  vtkSmartPointer<vtkImageData> volume = image;
  if (RegionTouchesBorder(image, level)) {
    volume = Padded(image, level);
    r.padded = true;
  }
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(volume);
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  contour->SetValue(0, level);
  contour->Update();
  vtkPolyData* surface = contour->GetOutput();
  if (surface->GetNumberOfPolys() == 0 || !surface->GetPoints()) return false;

  vtkSmartPointer<vtkCellArray> cells = surface->GetPolys();
  Triangles triangles = ReadTriangles(cells);
  const std::size_t pointCount = static_cast<std::size_t>(surface->GetNumberOfPoints());
  std::vector<float> xyz(3 * pointCount);
  vtkDataArray* coordinates = surface->GetPoints()->GetData();
  vtkSMPTools::For(0, static_cast<vtkIdType>(pointCount), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i)
      for (int a = 0; a < 3; ++a)
        xyz[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(a)] =
            static_cast<float>(coordinates->GetComponent(i, a));
  });
  contour->GetOutput()->Initialize();  // the contour's copy is no longer needed

  r.closedManifold = IsClosedOrientedTriangleMesh(pointCount, triangles);
  if (!r.closedManifold) {
    OrientWithCgal(xyz, triangles);
    r.reoriented = true;
    r.closedManifold = IsClosedOrientedTriangleMesh(xyz.size() / 3, triangles);
    cells = CellsOf(triangles);
  }
  r.separatedPoints = SeparateCoincidentPoints(xyz, fileScale);

  vtkNew<vtkFloatArray> data;
  data->SetNumberOfComponents(3);
  data->SetNumberOfTuples(static_cast<vtkIdType>(xyz.size() / 3));
  std::copy(xyz.begin(), xyz.end(), data->GetPointer(0));
  vtkNew<vtkPoints> points;
  points->SetData(data);
  target->SetPoints(points);
  target->SetPolys(cells);
  return true;
}
