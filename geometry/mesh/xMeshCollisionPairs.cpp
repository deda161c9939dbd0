/*
 * Finds touching meshes by building one Bullet collision object per entry and running a single
 * detection pass over all of them. The constructor does the geometric work: it takes points to
 * world coordinates, drops triangles far from the other entries, and registers what remains.
 * FindPairs then runs the detection and translates contact manifolds back to list positions. The
 * Bullet objects refer to one another by raw pointer, so their order of declaration and removal
 * matters.
 */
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
#include <array>
#include <set>

namespace {

struct Box {
  // Starts inverted, so the first point added sets both ends. Until then the box counts as empty
  // and meets no ordinary box.
  double lo[3] = {1e300, 1e300, 1e300};
  double hi[3] = {-1e300, -1e300, -1e300};
  void Add(const double p[3]) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  // The limits are inclusive: x ranges 0 to 1 and 1.5 to 2 meet at margin 0.5 but not at 0.4.
  bool Meets(const Box& other, double margin) const {
    for (int a = 0; a < 3; ++a)
      if (lo[a] > other.hi[a] + margin || other.lo[a] > hi[a] + margin) return false;
    return true;
  }
  bool Empty() const { return lo[0] > hi[0]; }
};

// An entry's points in world coordinates and their box.
struct WorldPoints {
  // Stays null for an entry without points or polygons; not owned.
  vtkPolyData* mesh = nullptr;
  std::vector<double> xyz;
  Box all;
};

WorldPoints ToWorld(vtkPolyData* mesh, vtkMatrix4x4* transform) {
  WorldPoints out;
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0) return out;
  out.mesh = mesh;
  vtkPoints* points = mesh->GetPoints();
  out.xyz.resize(size_t(3 * points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    // The fourth component of 1 makes the matrix's translation count. The result is not divided by
    // it, so the matrix has to be affine.
    double p[4] = {0, 0, 0, 1};
    points->GetPoint(i, p);
    if (transform) transform->MultiplyPoint(p, p);
    std::copy(p, p + 3, out.xyz.begin() + 3 * i);
    out.all.Add(p);
  }
  return out;
}

btVector3 Bt(const double* p) { return btVector3(btScalar(p[0]), btScalar(p[1]), btScalar(p[2])); }

}  // namespace

struct xMeshCollisionPairs::World {
  // The object points to the shape and the shape to the triangles, so reverse destruction releases
  // each user before what it uses. Being held on the heap, they keep their addresses when a Body
  // moves or the vector grows.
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

  // Without this registration the dispatcher has no algorithm for a pair of GImpact shapes, and
  // their contacts would go unnoticed.
  World() { btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher); }
  ~World() {
    // The world refers to the objects: take them out before they go.
    for (Body& body : bodies) world.removeCollisionObject(body.object.get());
  }
};

xMeshCollisionPairs::xMeshCollisionPairs(const std::vector<Entry>& entries, double margin)
    : world(std::make_unique<World>()) {
  std::vector<WorldPoints> meshes;
  // Every box must be known before the first entry is filtered, as each is compared with all the
  // others.
  for (const Entry& entry : entries) meshes.push_back(ToWorld(entry.mesh, entry.transform));
  for (size_t index = 0; index < entries.size(); ++index) {
    // Only triangles within reach of another entry's box can touch it: the rest stay out of the
    // collision shapes, which then cost what the overlapping regions cost.
    std::vector<const Box*> others;
    for (size_t other = 0; other < meshes.size(); ++other)
      if (other != index && !meshes[other].all.Empty() && meshes[other].all.Meets(meshes[index].all, margin))
        others.push_back(&meshes[other].all);
    // Entries without geometry also leave here, since their inverted box meets nothing; the null
    // mesh is therefore not dereferenced below.
    if (others.empty()) continue;
    World::Body body;
    body.triangles = std::make_unique<btTriangleMesh>(true, false);
    const WorldPoints& mesh = meshes[index];
    const double* xyz = mesh.xyz.data();
    vtkNew<vtkIdList> cell;
    vtkCellArray* polys = mesh.mesh->GetPolys();
    for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
      polys->GetCellAtId(c, cell);
      // Splits a polygon into a fan around its first corner: a quad 0 1 2 3 gives 0 1 2 and 0 2 3.
      // Cells with fewer than three corners give nothing.
      for (vtkIdType k = 2; k < cell->GetNumberOfIds(); ++k) {
        const double* corners[3] = {xyz + 3 * cell->GetId(0), xyz + 3 * cell->GetId(k - 1), xyz + 3 * cell->GetId(k)};
        Box box;
        for (const double* corner : corners) box.Add(corner);
        if (std::any_of(others.begin(), others.end(), [&](const Box* near) { return box.Meets(*near, margin); }))
          body.triangles->addTriangle(Bt(corners[0]), Bt(corners[1]), Bt(corners[2]), false);
      }
    }
    if (body.triangles->getNumTriangles() == 0) continue;
    body.shape = std::make_unique<btGImpactMeshShape>(body.triangles.get());
    // GImpact adds the margin on every side of each triangle, so half of it per shape.
    body.shape->setMargin(btScalar(margin / 2));
    // The broadphase works from the shape's bounds, so they are refreshed once the triangles and
    // margin are final.
    body.shape->updateBound();
    body.object = std::make_unique<btCollisionObject>();
    body.object->setCollisionShape(body.shape.get());
    // The list position, not the place in bodies, because skipped entries make the two differ.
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
    // A manifold may exist for objects that are merely near each other; contact points decide.
    if (manifold->getNumContacts() == 0) continue;
    const int a = manifold->getBody0()->getUserIndex();
    const int b = manifold->getBody1()->getUserIndex();
    if (a == b) continue;
    // Bullet may report a pair in either order and through several manifolds: 3 and 1 is stored as
    // 1 and 3, and the set drops repeats and sorts.
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  return {pairs.begin(), pairs.end()};
}
