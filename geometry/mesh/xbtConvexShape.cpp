#include "xbtConvexShape.h"

#include "xBulletTransform.h"

#include <vtkPointSet.h>
#include <vtkPoints.h>

#include <vector>

xbtConvexShape::xbtConvexShape(vtkPointSet* mesh, vtkLinearTransform* transform) {
  std::vector<btScalar> xyz;
  if (mesh && mesh->GetPoints()) {
    vtkPoints* points = mesh->GetPoints();
    xyz.resize(size_t(3 * points->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) xyz[size_t(3 * i + a)] = btScalar(p[a]);
    }
  }
  hull = std::make_unique<btConvexHullShape>(xyz.data(), int(xyz.size() / 3), int(3 * sizeof(btScalar)));
  hull->setMargin(0);
  SetTransform(transform);
}

void xbtConvexShape::SetTransform(vtkLinearTransform* transform) { worldTransform = ToBulletTransform(transform); }

btVector3 xbtConvexShape::GetSupport(const btVector3& direction) const {
  return hull->localGetSupportingVertex(direction);
}
