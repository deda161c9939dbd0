#pragma once
// xMeshCollisionPairs: which meshes of a list touch one another, found in one collision pass of
// Bullet over concave triangle shapes (btGImpactMeshShape).  Each entry is a mesh with an
// optional local-to-world matrix; its triangles are taken into world coordinates once, when the
// finder is built, so a scaling or shearing placement is honoured too.  An entry without a mesh
// or without triangles takes part in nothing, but keeps its list position as its index.
//
// Two entries touch when some triangle of one comes within the contact margin of a triangle of
// the other (crossing surfaces always do).  A mesh lying wholly inside another without their
// surfaces meeting does not touch it.
//
// Threads: the finder keeps its own copies; separate finders may run on separate threads.
//
// @sa vl::vtkCollisionDetectionFilter (the exact test of one pair)

#include <memory>
#include <utility>
#include <vector>

class vtkMatrix4x4;
class vtkPolyData;

class xMeshCollisionPairs {
 public:
  struct Entry {
    vtkPolyData* mesh = nullptr;          // may be null: touches nothing
    vtkMatrix4x4* transform = nullptr;    // local to world; null for the identity
  };

  // margin: how close (world units) two surfaces may come before they count as touching.
  explicit xMeshCollisionPairs(const std::vector<Entry>& entries, double margin = 0.01);
  ~xMeshCollisionPairs();
  xMeshCollisionPairs(const xMeshCollisionPairs&) = delete;
  xMeshCollisionPairs& operator=(const xMeshCollisionPairs&) = delete;

  // Every pair of touching entries once, (first, second) with first < second, sorted by first
  // and then by second.
  std::vector<std::pair<int, int>> FindPairs();

 private:
  struct World;
  std::unique_ptr<World> world;
};
