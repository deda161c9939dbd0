#pragma once
// xbtConvexShape: the convex hull of a mesh's points with its world transform, the convex type
// handed to Bullet's GJK/EPA queries (which ask for the world transform and for the hull's
// supporting vertex in a direction given in the hull's own frame).  The hull has collision
// margin 0; Bullet copies the points, so the mesh may change or go afterwards.
//
// The supporting vertex is found by climbing the hull's vertex graph from the last answer (a
// local maximum of a linear function over a convex polytope's vertices is the global one), so a
// query on a hull of tens of thousands of vertices looks at a few dozen of them instead of all.
// Where no hull graph could be built (fewer than four points, all on one line) every vertex is
// scanned.
//
// Threads: separate shapes may be built on separate threads; one shape may be asked from several
// threads (the climb's starting vertex is the only state it keeps, and any start is right).

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btTransform.h>

#include <atomic>
#include <memory>
#include <vector>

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
  void BuildVertexGraph(const std::vector<btScalar>& xyz);

  std::unique_ptr<btConvexHullShape> hull;
  btTransform worldTransform;
  // The hull's vertices (at the input points' own coordinates) and their neighbours, in
  // compressed rows: the neighbours of vertex v are adjacency[offsets[v] .. offsets[v + 1]).
  std::vector<btVector3> vertices;
  std::vector<int> offsets;
  std::vector<int> adjacency;
  mutable std::atomic<int> lastSupport{0};
};
