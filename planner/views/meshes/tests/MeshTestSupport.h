#pragma once
// Small meshes and helpers shared by the mesh object tests.

#include "TImplantVTK.h"
#include "TRingSurface.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkCutter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <memory>

namespace meshtest {

// The source's output as triangles, copied out of the pipeline; with `mergePoints` the points
// that coincide (a cube source repeats each corner per face) become one, so the mesh is closed.
inline vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source, bool mergePoints = false) {
  vtkNew<vtkCleanPolyData> merge;
  vtkNew<vtkTriangleFilter> triangles;
  if (mergePoints) {
    merge->SetInputConnection(source->GetOutputPort());
    triangles->SetInputConnection(merge->GetOutputPort());
  } else {
    triangles->SetInputConnection(source->GetOutputPort());
  }
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// A triangulated axis-aligned cube of the edge length, centred on the origin.
inline vtkSmartPointer<vtkPolyData> Cube(double edge = 1.0) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(edge);
  cube->SetYLength(edge);
  cube->SetZLength(edge);
  return Triangulated(cube);
}

// VTK's own section of the placed object through the plane, made independently of the object's
// section code: the mesh placed by a transform filter, cut in world space, the segments strung
// into polylines (joined across their ends too with `joinSegments`).
inline vtkSmartPointer<vtkPolyData> ReferenceCut(TPolyObjectVTK* object, const double origin[3],
                                                 const double normal[3], bool joinSegments = false) {
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(object->GetActor()->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(object->GetPolyData());
  place->SetTransform(transform);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(origin[0], origin[1], origin[2]);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputConnection(place->GetOutputPort());
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->SetJoinContiguousSegments(joinSegments);
  stripper->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(stripper->GetOutput());
  return out;
}

// A mesh object (without renderer) showing the mesh at the position.
inline std::unique_ptr<TImplantVTK> Object(vtkPolyData* mesh, double x = 0, double y = 0, double z = 0) {
  auto object = std::make_unique<TImplantVTK>(nullptr);
  object->SetPolyData(mesh);
  const double p[3] = {x, y, z};
  object->SetPosition(p);
  return object;
}

// A closed cylinder mesh object (its top at the object origin, apex at -length along z).
inline std::unique_ptr<TImplantVTK> Cylinder(double diameter, double length) {
  // A plain mesh (not the parametric implant, whose body runs along y): axis z, from z = -length
  // to 0, so the placement puts its top at the position.
  auto object = std::make_unique<TImplantVTK>(nullptr);
  object->SetPolyData(TRingSurface::Build({{-length, diameter / 2}, {0.0, diameter / 2}}, 128, true, true));
  return object;
}

// World coordinates of an object-space point under the actor's current matrix.
inline void ToWorld(TPolyObjectVTK* object, const double p[3], double out[3]) {
  const double in[4] = {p[0], p[1], p[2], 1};
  double w[4];
  object->GetActor()->GetMatrix()->MultiplyPoint(in, w);
  for (int i = 0; i < 3; ++i) out[i] = w[i];
}

}  // namespace meshtest
