#include "xMarginDisplayMeshes.h"

#include "xMarginLine.h"
#include "xMarkerRegistration.h"
#include "xMeshRotations.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

void BuildLoopTube(const std::vector<Vec3f>& points, double radius, vtkPolyData* out) {
  if (!out) return;
  out->Initialize();
  if (points.size() < 2) return;
  vtkNew<vtkPoints> vertices;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(static_cast<vtkIdType>(points.size() + 1));
  for (size_t i = 0; i < points.size(); ++i) {
    vertices->InsertNextPoint(points[i][0], points[i][1], points[i][2]);
    line->InsertCellPoint(static_cast<vtkIdType>(i));
  }
  line->InsertCellPoint(0);
  vtkNew<vtkPolyData> loop;
  loop->SetPoints(vertices);
  loop->SetLines(line);
  vtkNew<vtkTubeFilter> tube;
  tube->SetInputData(loop);
  tube->SetRadius(radius);
  tube->SetNumberOfSides(8);
  tube->CappingOff();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(tube->GetOutputPort());
  triangles->Update();
  out->ShallowCopy(triangles->GetOutput());
}

void BuildMarginMesh(const xMarginLine& line, vtkPolyData* out) {
  std::vector<Vec3f> loop = line.GetLinePoints();
  // A margin marked finished by its points alone (a spacer's rim) shows those.
  if (loop.empty()) loop = line.GetMarginMeshPoints();
  BuildLoopTube(loop, kMarginTubeRadius, out);
}

void BuildMarkerMesh(vtkPolyData* out) {
  if (!out) return;
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(2.0);
  cylinder->SetHeight(6.0);
  cylinder->SetResolution(24);
  // The source stands along +Y around the origin: lay it along +Z with its base at the origin.
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  upright->RotateX(90.0);
  upright->Translate(0.0, 0.0, 3.0);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputConnection(cylinder->GetOutputPort());
  place->SetTransform(upright);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(place->GetOutputPort());
  triangles->Update();
  out->ShallowCopy(triangles->GetOutput());
}

void BuildMarkerMesh(const xMarkerRegistration& registration, vtkPolyData* out) {
  if (!out) return;
  vtkPolyData* fitted = registration.GetMarkerMesh();
  if (fitted && fitted->GetNumberOfPoints() > 0) {
    // A copy of its own: the display adds normals and must not touch the record's arrays.
    out->DeepCopy(fitted);
    return;
  }
  // A site not registered yet has no pose: the body would stand at the world origin, in the
  // middle of the arch, away from every marker.  It shows nothing until it is registered.
  if (!registration.IsRegistered()) {
    out->Initialize();
    return;
  }
  BuildMarkerMesh(out);
}

void SetMarkerTransform(const xMarkerRegistration& registration, vtkTransform* transform) {
  if (!transform) return;
  transform->Identity();
  transform->PostMultiply();
  if (registration.GetMarkerMesh() && registration.GetMarkerMesh()->GetNumberOfPoints() > 0) {
    transform->SetMatrix(registration.GetTransform()->GetMatrix());
    transform->Update();
    return;
  }
  const float z[3] = {0.f, 0.f, 1.f};
  RotationBetweenVectorsF(z, registration.GetDirection().data(), transform);
  const Vec3f& p = registration.GetPosition();
  transform->Translate(p[0], p[1], p[2]);
  transform->Update();
}

vtkSmartPointer<vtkActor> MakePreviewActor(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(mesh);
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(0.95, 0.35, 0.1);
  actor->SetPickable(false);
  return actor;
}
