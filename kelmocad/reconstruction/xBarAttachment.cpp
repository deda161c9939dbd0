#include "xBarAttachment.h"

#include "xPrimitiveMeshes.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

void xBarAttachment::GetMesh(vtkPolyData* out) const {
  double d[3] = {Direction[0], Direction[1], Direction[2]};
  if (vtkMath::Normalize(d) == 0.0) d[0] = 0, d[1] = 0, d[2] = 1;
  // The post is made along +z with its foot at the origin, then turned onto the direction.
  vtkNew<vtkPolyData> post;
  const float centre[3] = {0.f, 0.f, 0.5f * Height};
  MakeRoundedCylinderMesh(post, centre, 0.5f * Diameter, Height, 0.5f, 4, 24);
  vtkNew<vtkTransform> place;
  place->PostMultiply();
  const double z[3] = {0, 0, 1};
  double axis[3];
  vtkMath::Cross(z, d, axis);
  const double angle = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Norm(axis), vtkMath::Dot(z, d)));
  if (vtkMath::Normalize(axis) > 0.0)
    place->RotateWXYZ(angle, axis);
  else if (d[2] < 0)
    place->RotateX(180.0);
  place->Translate(Position[0], Position[1], Position[2]);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(post);
  move->SetTransform(place);
  move->Update();
  out->DeepCopy(move->GetOutput());
}
