/*
 * Flattens polygon data into an index array and a coordinate array, then stacks Bullet objects on
 * them: the mesh interface points into the arrays, the GImpact shape at the interface, and the
 * collision object at the shape. These links are raw pointers that own nothing, so the class keeps
 * all the pieces alive together. The two arrays must not be resized once the constructor has
 * handed out their addresses.
 */
#include "xbtGImpactShape.h"

#include "xBulletTransform.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <btBulletCollisionCommon.h>

xbtGImpactShape::xbtGImpactShape(vtkPolyData* mesh, vtkLinearTransform* transform) {
  if (mesh && mesh->GetPoints() && mesh->GetPolys()) {
    vtkPoints* source = mesh->GetPoints();
    points.resize(size_t(3 * source->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) {
      double p[3];
      source->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) points[size_t(3 * i + a)] = float(p[a]);
    }
    vtkNew<vtkIdList> cell;
    vtkCellArray* polys = mesh->GetPolys();
    indices.reserve(size_t(3 * polys->GetNumberOfCells()));
    for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
      polys->GetCellAtId(c, cell);
      // Skipping cells without three ids keeps the length of indices a multiple of three.
      if (cell->GetNumberOfIds() < 3) continue;
      for (int k = 0; k < 3; ++k) indices.push_back(int(cell->GetId(k)));
    }
  }
  // Bullet reads through the pointers it is given: an empty mesh still needs valid ones.
  static const int noIndex[3] = {0, 0, 0};
  static const float noPoint[3] = {0, 0, 0};
  // Points without a usable polygon count as empty too; Bullet then gets the static arrays and a
  // triangle count of 0.
  const bool empty = indices.empty();
  meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      int(indices.size() / 3), const_cast<int*>(empty ? noIndex : indices.data()), int(3 * sizeof(int)),
      int(empty ? 1 : points.size() / 3), const_cast<float*>(empty ? noPoint : points.data()), int(3 * sizeof(float)));
  shape = std::make_unique<btGImpactMeshShape>(meshInterface.get());
  shape->setMargin(0);
  // A GImpact shape's bounds are refreshed on request, so this follows the margin change.
  shape->updateBound();
  object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(shape.get());
  object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  SetTransform(transform);
}

xbtGImpactShape::~xbtGImpactShape() {
  object.reset();
  meshInterface.reset();
  shape.reset();
}

void xbtGImpactShape::SetTransform(vtkLinearTransform* transform) {
  object->setWorldTransform(ToBulletTransform(transform));
}
