#include "xMeshCollisionPairs.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <set>

namespace {

btVector3 WorldPoint(vtkPoints* points, vtkIdType id, vtkMatrix4x4* transform) {
  double p[4] = {0, 0, 0, 1};
  points->GetPoint(id, p);
  if (transform) transform->MultiplyPoint(p, p);
  return btVector3(btScalar(p[0]), btScalar(p[1]), btScalar(p[2]));
}

// The mesh's polygons as world triangles (larger polygons as fans); null without any.
std::unique_ptr<btTriangleMesh> WorldTriangles(vtkPolyData* mesh, vtkMatrix4x4* transform) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0) return nullptr;
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  vtkPoints* points = mesh->GetPoints();
  vtkNew<vtkIdList> cell;
  vtkCellArray* polys = mesh->GetPolys();
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, cell);
    for (vtkIdType k = 2; k < cell->GetNumberOfIds(); ++k)
      triangles->addTriangle(WorldPoint(points, cell->GetId(0), transform),
                             WorldPoint(points, cell->GetId(k - 1), transform),
                             WorldPoint(points, cell->GetId(k), transform), false);
  }
  if (triangles->getNumTriangles() == 0) return nullptr;
  return triangles;
}

}  // namespace

struct xMeshCollisionPairs::World {
  struct Body {
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btGImpactMeshShape> shape;
    std::unique_ptr<btCollisionObject> object;
  };

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<Body> bodies;

  World() { btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher); }
  ~World() {
    // The world refers to the objects: take them out before they go.
    for (Body& body : bodies) world.removeCollisionObject(body.object.get());
  }
};

xMeshCollisionPairs::xMeshCollisionPairs(const std::vector<Entry>& entries, double margin)
    : world(std::make_unique<World>()) {
  for (size_t index = 0; index < entries.size(); ++index) {
    World::Body body;
    body.triangles = WorldTriangles(entries[index].mesh, entries[index].transform);
    if (!body.triangles) continue;
    body.shape = std::make_unique<btGImpactMeshShape>(body.triangles.get());
    // GImpact adds the margin on every side of each triangle, so half of it per shape.
    body.shape->setMargin(btScalar(margin / 2));
    body.shape->updateBound();
    body.object = std::make_unique<btCollisionObject>();
    body.object->setCollisionShape(body.shape.get());
    body.object->setUserIndex(int(index));
    world->world.addCollisionObject(body.object.get());
    world->bodies.push_back(std::move(body));
  }
}

xMeshCollisionPairs::~xMeshCollisionPairs() = default;

std::vector<std::pair<int, int>> xMeshCollisionPairs::FindPairs() {
  world->world.performDiscreteCollisionDetection();
  std::set<std::pair<int, int>> pairs;
  btDispatcher* dispatcher = world->world.getDispatcher();
  for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    if (manifold->getNumContacts() == 0) continue;
    const int a = manifold->getBody0()->getUserIndex();
    const int b = manifold->getBody1()->getUserIndex();
    if (a == b) continue;
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  return {pairs.begin(), pairs.end()};
}
