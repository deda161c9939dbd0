#pragma once
// SurfaceMeshToPolyData: a CGAL surface mesh's vertices and triangles as a vtkPolyData, for the
// few translation units that hold CGAL code (header only, so that only they pay for CGAL).
// The mesh's garbage is collected first, so point i is vertex i.

#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

// Replaces output's content; doublePoints chooses the points' precision.  Faces that are not
// triangles are left out.
template <class SurfaceMesh>
void SurfaceMeshToPolyData(SurfaceMesh& mesh, vtkPolyData* output, bool doublePoints) {
  mesh.collect_garbage();
  vtkNew<vtkPoints> points;
  if (doublePoints) {
    points->SetDataTypeToDouble();
  } else {
    points->SetDataTypeToFloat();
  }
  points->SetNumberOfPoints(static_cast<vtkIdType>(mesh.number_of_vertices()));
  for (auto v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    points->SetPoint(static_cast<vtkIdType>(v.idx()), CGAL::to_double(p.x()), CGAL::to_double(p.y()),
                     CGAL::to_double(p.z()));
  }
  vtkNew<vtkCellArray> triangles;
  triangles->AllocateExact(static_cast<vtkIdType>(mesh.number_of_faces()),
                           3 * static_cast<vtkIdType>(mesh.number_of_faces()));
  for (auto f : mesh.faces()) {
    vtkIdType ids[3];
    int k = 0;
    for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
      if (k < 3) ids[k] = static_cast<vtkIdType>(v.idx());
      ++k;
    }
    if (k == 3) triangles->InsertNextCell(3, ids);
  }
  output->Initialize();
  output->SetPoints(points);
  output->SetPolys(triangles);
}
