#pragma once
// xContactShape: one placed triangle mesh in the two Bullet forms contact tests need: its convex
// hull with a world transform (GJK/EPA penetration and distance queries between two objects,
// closest points) and its GImpact triangle shape inside a collision object (the collision world
// that finds all touching objects at once, xMeshCollisionWorld).  Moving the object means
// calling SetTransform with its new placement; the shape never reads the object again.
//
// Bullet's transforms are rigid: a caller with a scaling placement builds the shape from the
// mesh already moved into the world (see IsRigidTransform).
//
// Threads: separate shapes may be built on separate threads.

#include "xbtConvexShape.h"
#include "xbtGImpactShape.h"

#include <memory>

class vtkLinearTransform;
class vtkPolyData;

class xContactShape {
 public:
  xContactShape(vtkPolyData* mesh, vtkLinearTransform* transform);
  ~xContactShape();
  xContactShape(const xContactShape&) = delete;
  xContactShape& operator=(const xContactShape&) = delete;

  void SetTransform(vtkLinearTransform* transform);
  xbtConvexShape& GetConvexPart() { return *convexPart; }
  const std::shared_ptr<xbtConvexShape>& GetSharedConvexPart() const { return convexPart; }
  xbtGImpactShape& GetMeshPart() { return *meshPart; }

 private:
  std::shared_ptr<xbtConvexShape> convexPart;
  std::unique_ptr<xbtGImpactShape> meshPart;
};
