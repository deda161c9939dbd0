#include "xPreparedCarveBody.h"

#include "xMeshRotations.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// Whether every point of the mesh lies in the box in the transform's frame.  The oriented box of
// a flat mesh (a sheet) has no thickness axis, and its frame is then arbitrary about the others.
bool BoxHoldsMesh(vtkTransform* transform, const double box[6], vtkPolyData* mesh) {
  const double slack = 1e-6 * (1.0 + std::fabs(box[1] - box[0]) + std::fabs(box[3] - box[2]) +
                               std::fabs(box[5] - box[4]));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    transform->TransformPoint(mesh->GetPoint(i), p);
    for (int axis = 0; axis < 3; ++axis)
      if (!(p[axis] >= box[2 * axis] - slack && p[axis] <= box[2 * axis + 1] + slack)) return false;
  }
  return true;
}

bool HasTriangles(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfPoints() > 0 &&
         (mesh->GetNumberOfPolys() > 0 || mesh->GetNumberOfStrips() > 0);
}

}  // namespace

bool xPreparedCarveBody::PlaceInBox(vtkPolyData* body, double margin, vtkTransform* transform, double box[6]) {
  AlignToPrincipalAxes(body, transform, box, margin, false);
  return BoxHoldsMesh(transform, box, body);
}

xPreparedCarveBody::xPreparedCarveBody(vtkPolyData* body, double margin)
    : mesh(body), margin(margin), frame(vtkSmartPointer<vtkMatrix4x4>::New()) {
  // An empty body cuts nothing: the booleans copy the other operand without reading it.
  if (!HasTriangles(body)) return;
  vtkNew<vtkTransform> placement;
  holdsBody = PlaceInBox(body, margin, placement, box.data());
  frame->DeepCopy(placement->GetMatrix());
  operand = TMeshBoolean::Prepare(body);
}

xPreparedCarveBody::~xPreparedCarveBody() = default;

vtkMatrix4x4* xPreparedCarveBody::GetFrame() const { return frame; }
