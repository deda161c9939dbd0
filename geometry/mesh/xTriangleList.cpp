/*
 * Flattens the triangle list into one 64-bit id array and installs it as the polygons of the
 * emptied mesh.
 */
#include "xTriangleList.h"

#include "xMeshAccess.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTypeInt64Array.h>

void SetPointsAndTriangles(vtkPolyData* mesh, vtkPoints* points, const TriangleList& triangles) {
  vtkNew<vtkTypeInt64Array> connectivity;
  connectivity->SetNumberOfValues(static_cast<vtkIdType>(3 * triangles.size()));
  vtkTypeInt64* out = connectivity->GetPointer(0);
  for (const auto& t : triangles) {
    *out++ = t[0];
    *out++ = t[1];
    *out++ = t[2];
  }
  vtkNew<vtkCellArray> polys;
  // The fixed cell size of 3 lets VTK derive the offsets: 6 ids become two cells with offsets 0,
  // 3, 6.
  polys->SetData(3, connectivity);
  ResetMesh(mesh);
  mesh->SetVerts(nullptr);
  mesh->SetLines(nullptr);
  mesh->SetStrips(nullptr);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  mesh->Modified();
}
