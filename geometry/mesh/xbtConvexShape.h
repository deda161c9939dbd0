#pragma once
// xbtConvexShape: the convex hull of a mesh's points with its world transform, the convex type
// handed to Bullet's GJK/EPA queries (which ask for the world transform and for the hull's
// supporting vertex in a direction given in the hull's own frame).  The hull has collision
// margin 0; Bullet copies the points, so the mesh may change or go afterwards.
//
// Threads: separate shapes may be built on separate threads.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

class vtkLinearTransform;
class vtkPointSet;

class xbtConvexShape {
 public:
  // A null or empty mesh gives an empty hull; a null transform the identity.
  xbtConvexShape(vtkPointSet* mesh, vtkLinearTransform* transform);
  xbtConvexShape(const xbtConvexShape&) = delete;
  xbtConvexShape& operator=(const xbtConvexShape&) = delete;

  // Back to the identity, then the transform when one is given.
  void SetTransform(vtkLinearTransform* transform);
  btTransform GetWorldTransform() const { return worldTransform; }
  // The hull's supporting vertex for a direction in the hull's frame.
  btVector3 GetSupport(const btVector3& direction) const;
  const btConvexHullShape* GetHull() const { return hull.get(); }
  btConvexHullShape* GetHull() { return hull.get(); }

 private:
  std::unique_ptr<btConvexHullShape> hull;
  btTransform worldTransform;
};
