#pragma once
// Point loops and open meshes the crown-and-bridge geometry tests share: circles about the z axis
// (open, or closed with the first point repeated), and discs (a fan round a centre point) whose
// open rim is such a circle.

#include "xPointSequences.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace stitchtest {

inline vtkSmartPointer<vtkPoints> Circle(int count, float radius, float z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  const float centre[3] = {0, 0, z};
  MakeCirclePoints(points, centre, radius, false, count);
  return points;
}

inline vtkSmartPointer<vtkPoints> ClosedCircle(int count, float radius, float z) {
  auto points = Circle(count, radius, z);
  ClosePointLoop(points);
  return points;
}

// A disc of count rim points at height z, its centre lifted by bulge (so that it is not flat).
inline vtkSmartPointer<vtkPolyData> Disc(int count, float radius, float z, float bulge = 0.0f) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  const float centre[3] = {0, 0, z};
  MakeCirclePoints(points, centre, radius, true, count);
  points->SetPoint(0, 0, 0, z + bulge);
  vtkNew<vtkCellArray> polys;
  for (vtkIdType i = 1; i <= count; ++i) {
    const vtkIdType tri[3] = {0, i, i % count + 1};
    polys->InsertNextCell(3, tri);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace stitchtest
