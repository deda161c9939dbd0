#pragma once
// Our triangle meshes as CGAL surface meshes, for the peer tests and benchmarks that judge or
// time our geometry against CGAL's own: the points as they are, the triangles (other cells
// left out) as a polygon soup turned into a surface mesh.  A soup that is no polygon mesh
// (non-manifold edges or vertices, clashing orientations) is oriented first, which splits its
// points where needed, so that every triangle reaches CGAL: dropping the ones it cannot place
// would let a judge pass a mesh on the triangles it never saw.  The kernel is the inexact one
// unless a judge asks for another (the exact kernel, for Nef polyhedra).

#include "xCgalMeshTypes.h"

#include <vtkPolyData.h>

#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>

#include <array>
#include <vector>

namespace vltest {

template <class Kernel = CgalKernel>
CGAL::Surface_mesh<typename Kernel::Point_3> ToCgalMesh(vtkPolyData* mesh) {
  std::vector<typename Kernel::Point_3> points;
  std::vector<std::array<std::size_t, 3>> faces;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    mesh->GetCellPoints(c, n, ids);
    if (n == 3)
      faces.push_back({static_cast<std::size_t>(ids[0]), static_cast<std::size_t>(ids[1]),
                       static_cast<std::size_t>(ids[2])});
  }
  namespace PMP = CGAL::Polygon_mesh_processing;
  if (!PMP::is_polygon_soup_a_polygon_mesh(faces)) PMP::orient_polygon_soup(points, faces);
  CGAL::Surface_mesh<typename Kernel::Point_3> out;
  PMP::polygon_soup_to_polygon_mesh(points, faces, out);
  return out;
}

}  // namespace vltest
