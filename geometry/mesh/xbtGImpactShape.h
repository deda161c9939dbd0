#pragma once
// xbtGImpactShape: a triangle mesh as a Bullet GImpact shape inside a kinematic collision object
// (collision flags 2), for the collision world that finds all touching objects at once.  The
// first three points of every polygon make its triangle.  The shape keeps its own float copy of
// the points, so the mesh may change or go while the shape lives (a double-precision mesh
// works too).  The shape's margin is 0: only triangles that meet make contacts.
//
// Threads: separate shapes may be built on separate threads.

#include <memory>
#include <vector>

class btCollisionObject;
class btGImpactMeshShape;
class btTriangleIndexVertexArray;
class vtkLinearTransform;
class vtkPolyData;

class xbtGImpactShape {
 public:
  // A null mesh gives a shape without triangles; a null transform the identity.
  xbtGImpactShape(vtkPolyData* mesh, vtkLinearTransform* transform);
  ~xbtGImpactShape();
  xbtGImpactShape(const xbtGImpactShape&) = delete;
  xbtGImpactShape& operator=(const xbtGImpactShape&) = delete;

  // The collision object's world transform (identity, then the transform when one is given).
  void SetTransform(vtkLinearTransform* transform);
  btCollisionObject* GetCollisionObject() const { return object.get(); }
  int GetNumberOfTriangles() const { return int(indices.size() / 3); }

 private:
  std::vector<int> indices;
  std::vector<float> points;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btGImpactMeshShape> shape;
  std::unique_ptr<btCollisionObject> object;
};
