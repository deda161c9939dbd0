#pragma once
// xMeshCollisionWorld: which objects of a list touch one another, as Bullet's narrow phase sees
// them after one discrete collision pass.  The world is Bullet's default collision
// configuration, a dispatcher with the GImpact algorithm registered and a dynamic-AABB-tree
// broadphase.  Built from mesh objects, it owns one contact shape (xContactShape: the convex hull
// and the GImpact triangle shape) per object, made in parallel from the object's mesh and
// placement; the world holds the triangle shapes, whose user index is the object's position in
// the list.  Built from Bullet collision objects, it adds them and owns none of them (the caller
// sets their user indices).
//
// A pair touches when its manifold holds a contact at distance <= 0: the broadphase keeps a
// manifold for every pair whose boxes overlap, and a manifold without such a contact does not
// make crowns touch.  Surfaces that only come close do not touch; a mesh wholly inside another
// without their surfaces meeting does not touch it.
//
// Threads: the world keeps its own copies of the meshes; use it on one thread at a time.

#include <memory>
#include <utility>
#include <vector>

class btCollisionObject;
class xContactShape;
class xVisualObject;

class xMeshCollisionWorld {
 public:
  // Null objects and objects without a mesh take part in nothing but keep their index.
  explicit xMeshCollisionWorld(const std::vector<xVisualObject*>& objects);
  explicit xMeshCollisionWorld(const std::vector<btCollisionObject*>& external);
  ~xMeshCollisionWorld();
  xMeshCollisionWorld(const xMeshCollisionWorld&) = delete;
  xMeshCollisionWorld& operator=(const xMeshCollisionWorld&) = delete;

  // Every touching pair once, as (smaller user index, larger user index), sorted by the first
  // index and then by the second.
  std::vector<std::pair<int, int>> GetCollidingPairs();

  const std::vector<xVisualObject*>& GetObjects() const { return objects; }

 private:
  struct Bullet;
  std::vector<xVisualObject*> objects;
  std::unique_ptr<Bullet> bullet;
  std::vector<std::unique_ptr<xContactShape>> holders;
  std::vector<btCollisionObject*> externals;
};
