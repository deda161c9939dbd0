// TBB first: Qt's keyword macros must not stand before its headers.
#include <tbb/parallel_for.h>

#include "xMeshCollisionWorld.h"

#include "xBulletTransform.h"
#include "xContactShape.h"
#include "xVisualObject.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

// Members are built in declaration order and destroyed in reverse; the world holds pointers to the
// other three, so it must stay last.
struct xMeshCollisionWorld::Bullet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  Bullet() { btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher); }
  // Group 1 with mask -1 (all bits set) lets every pair through the broadphase filter, as 1 & -1
  // is not zero.
  void Add(btCollisionObject* object) { world.addCollisionObject(object, 1, -1); }
};

namespace {

// Returns null for an object that cannot collide, which leaves its slot empty. It runs on worker
// threads.
std::unique_ptr<xContactShape> MakeHolder(xVisualObject* object) {
  vtkPolyData* mesh = object ? object->GetMesh() : nullptr;
  if (!mesh || mesh->GetNumberOfPolys() == 0) return nullptr;
  vtkTransform* placement = object->GetTransform();
  if (IsRigidTransform(placement)) return std::make_unique<xContactShape>(mesh, placement);
  // Bullet's transforms are rigid: a scaled or sheared placement goes into the points.
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(mesh);
  moved->SetTransform(placement);
  moved->Update();
  // The placement is already in the points, so none is passed on.
  return std::make_unique<xContactShape>(moved->GetOutput(), nullptr);
}

}  // namespace

xMeshCollisionWorld::xMeshCollisionWorld(const std::vector<xVisualObject*>& list)
    : objects(list), bullet(std::make_unique<Bullet>()), holders(list.size()) {
  // Each task writes only its own slot.
  tbb::parallel_for(size_t(0), objects.size(), [this](size_t i) { holders[i] = MakeHolder(objects[i]); });
  // Adding changes the shared world and is therefore done serially after the parallel part.
  // Skipped slots keep their number: if the second of three objects is null, the others have
  // indices 0 and 2.
  for (size_t i = 0; i < holders.size(); ++i) {
    if (!holders[i] || holders[i]->GetMeshPart().GetNumberOfTriangles() == 0) continue;
    btCollisionObject* object = holders[i]->GetMeshPart().GetCollisionObject();
    object->setUserIndex(int(i));
    bullet->Add(object);
  }
}

// The object list stays empty here, so GetObjects returns nothing for a world built this way.
xMeshCollisionWorld::xMeshCollisionWorld(const std::vector<btCollisionObject*>& external)
    : bullet(std::make_unique<Bullet>()) {
  for (btCollisionObject* object : external)
    if (object) {
      externals.push_back(object);
      bullet->Add(object);
    }
}

// Collision objects leave the world before their holders are freed, since the world keeps only raw
// pointers. The triangle test matches the constructor's, so only objects that were added are
// removed; external ones are detached, not deleted.
xMeshCollisionWorld::~xMeshCollisionWorld() {
  for (const std::unique_ptr<xContactShape>& holder : holders)
    if (holder && holder->GetMeshPart().GetNumberOfTriangles() > 0)
      bullet->world.removeCollisionObject(holder->GetMeshPart().GetCollisionObject());
  for (btCollisionObject* object : externals) bullet->world.removeCollisionObject(object);
  holders.clear();
  bullet.reset();
}

std::vector<std::pair<int, int>> xMeshCollisionWorld::GetCollidingPairs() {
  bullet->world.performDiscreteCollisionDetection();
  std::vector<std::pair<int, int>> pairs;
  btDispatcher* dispatcher = bullet->world.getDispatcher();
  for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    bool touching = false;
    for (int c = 0; c < manifold->getNumContacts() && !touching; ++c)
      touching = manifold->getContactPoint(c).getDistance() <= 0;
    if (!touching) continue;
    const int a = manifold->getBody0()->getUserIndex();
    const int b = manifold->getBody1()->getUserIndex();
    // Bodies sharing a user index, as external ones may, cannot be told apart in the result and
    // are skipped.
    if (a == b) continue;
    pairs.emplace_back(std::min(a, b), std::max(a, b));
  }
  // Sorting puts equal pairs side by side, which unique needs: manifolds (2, 0), (1, 2) and (0, 2)
  // end as (0, 2) and (1, 2).
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}
