// The touching pairs of a row of mesh objects, found by the collision world, judged by CGAL's
// exact surface intersection test (PMP::do_intersect) on the same meshes in world coordinates.
// Several rows hold meshes whose boxes overlap while their surfaces stay apart: those pairs
// keep a manifold in Bullet and must not count.

#include "MeshFixtures.h"
#include "xArchivedMeshes.h"
#include "xCgalJudges.h"
#include "xMeshCollisionWorld.h"
#include "xMeshLabel.h"
#include "xbtConvexShape.h"
#include "xbtGImpactShape.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <btBulletCollisionCommon.h>

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius, double x, double y = 0.0, double z = 0.2) {
  const double centre[3] = {x, y, z};
  return vltest::SphereMesh(40, 30, radius, centre);
}

// A dome open at its rim, like a crown's outer surface.
vtkSmartPointer<vtkPolyData> Cup(double radius, double x) {
  const double centre[3] = {x, 0, 0};
  return vltest::DomeMesh(40, 30, radius, centre);
}

vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkTransform* transform) {
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(mesh);
  moved->SetTransform(transform);
  moved->Update();
  return moved->GetOutput();
}

vltest::CgalMesh ToCgal(vtkPolyData* mesh) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(mesh);
  clean->Update();
  return cgaljudge::ToMesh(clean->GetOutput());
}

struct Item {
  vtkSmartPointer<vtkPolyData> mesh;
  // Applied to the object's transform: translate, then rotate about z (degrees), then scale.
  double offset[3] = {0, 0, 0};
  double degrees = 0;
  double scale = 1;
};

Item Place(vtkSmartPointer<vtkPolyData> mesh, double x = 0, double degrees = 0, double scale = 1) {
  Item item;
  item.mesh = std::move(mesh);
  item.offset[0] = x;
  item.degrees = degrees;
  item.scale = scale;
  return item;
}

struct Row {
  std::string name;
  std::vector<Item> items;
  std::vector<std::pair<int, int>> expected;
};

std::vector<std::pair<int, int>> PeerPairs(const std::vector<std::shared_ptr<xMeshLabel>>& labels) {
  std::vector<std::pair<int, int>> peer;
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (!labels[i]->GetMesh() || !labels[j]->GetMesh()) continue;
      vltest::CgalMesh a = ToCgal(Moved(labels[i]->GetMesh(), labels[i]->GetTransform()));
      vltest::CgalMesh b = ToCgal(Moved(labels[j]->GetMesh(), labels[j]->GetTransform()));
      if (cgaljudge::DoIntersect(a, b)) peer.emplace_back(int(i), int(j));
    }
  return peer;
}

}  // namespace

TEST(MeshCollisionWorldPeer, PairsAreTheSurfacesCgalFindsIntersecting) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> bunny = vltest::ReadArchivedOffScaled(dir, "bunny00.off", 4.0);
  ASSERT_TRUE(bunny) << "libcgal-demo's bunny00.off";
  double bounds[6];
  bunny->GetBounds(bounds);
  vtkNew<vtkTransform> centre;
  centre->Translate(-2.0 - 0.5 * (bounds[0] + bounds[1]), -0.5 * (bounds[2] + bounds[3]), 0.2 - 0.5 * (bounds[4] + bounds[5]));
  vtkSmartPointer<vtkPolyData> centredBunny = Moved(bunny, centre);

  const std::vector<Row> rows = {
      // 0-1 overlap; 2 lies 0.3 beyond 1; 3 sits wholly inside 2; 4 has no mesh; 5 is scaled by
      // its placement to cross 2; 6 is a real mesh crossing 0; 7 stands far off.
      {"mixed",
       {Place(Sphere(2.0, 0.0)), Place(Sphere(2.0, 3.5)), Place(Sphere(2.0, 7.8)), Place(Sphere(1.0, 7.8)), Item{},
        Place(Sphere(1.0, 0.0), 11.0, 0, 1.5), Place(centredBunny), Place(Sphere(1.0, 60.0))},
       {{0, 1}, {0, 6}, {2, 5}}},
      // Boxes overlapping while apart: two balls on a diagonal whose corners overlap, a gap of
      // 0.05 between two balls, two domes side by side whose rims lie 0.1 apart.
      {"boxes overlap, surfaces apart",
       {Place(Sphere(1.0, 0.0, 0.0, 0.0)), Place(Sphere(1.0, 1.6, 1.6, 0.0)), Place(Sphere(1.0, 10.0)),
        Place(Sphere(1.0, 12.05)), Place(Cup(2.0, 20.0)), Place(Cup(2.0, 24.1))},
       {}},
      // The same layouts pushed into contact: every neighbour pair touches.
      {"touching",
       {Place(Sphere(1.0, 0.0, 0.0, 0.0)), Place(Sphere(1.0, 1.3, 1.3, 0.0)), Place(Cup(2.0, 3.2), 0, 35.0)},
       {{0, 1}, {1, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<xMeshLabel>> labels;
    std::vector<xVisualObject*> objects;
    for (size_t k = 0; k < row.items.size(); ++k) {
      const Item& item = row.items[k];
      auto label = std::make_shared<xMeshLabel>(QString::number(k), 5, int(k), item.mesh, false);
      label->GetTransform()->Translate(item.offset);
      label->GetTransform()->RotateZ(item.degrees);
      label->GetTransform()->Scale(item.scale, item.scale, item.scale);
      labels.push_back(label);
      objects.push_back(label.get());
    }
    const std::vector<std::pair<int, int>> ours = xMeshCollisionWorld(objects).GetCollidingPairs();
    const std::vector<std::pair<int, int>> peer = PeerPairs(labels);
    EXPECT_EQ(ours, peer);
    // The layout is meant to hold these; a change of the fixture must not make the check empty.
    EXPECT_EQ(peer, row.expected);
  }
}

TEST(MeshCollisionWorldPeer, NoListNoMeshOrOneMeshTouchNothing) {
  auto sphere = Sphere(1.0, 0.0);
  auto one = std::make_shared<xMeshLabel>("a", 5, 1, sphere, false);
  auto twin = std::make_shared<xMeshLabel>("b", 5, 2, sphere, false);
  auto empty = std::make_shared<xMeshLabel>("c", 5, 3, vtkSmartPointer<vtkPolyData>::New(), false);
  const std::vector<std::vector<xVisualObject*>> cases = {{}, {nullptr, nullptr}, {one.get()}, {one.get(), empty.get()}};
  for (const auto& objects : cases) EXPECT_TRUE(xMeshCollisionWorld(objects).GetCollidingPairs().empty());
  // The same mesh twice at the same place touches itself; the pair carries both positions,
  // smaller first whichever object the manifold lists first.
  EXPECT_EQ(xMeshCollisionWorld(std::vector<xVisualObject*>{nullptr, twin.get(), one.get()}).GetCollidingPairs(),
            (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST(MeshCollisionWorldPeer, ExternalObjectsKeepTheirIndicesAndStayTheCallers) {
  auto near = Sphere(1.0, 0.0);
  auto crossing = Sphere(1.0, 1.5);
  auto far = Sphere(1.0, 9.0);
  std::vector<std::unique_ptr<xbtGImpactShape>> shapes;
  std::vector<btCollisionObject*> objects;
  for (vtkPolyData* mesh : {far.GetPointer(), crossing.GetPointer(), near.GetPointer()}) {
    shapes.push_back(std::make_unique<xbtGImpactShape>(mesh, nullptr));
    shapes.back()->GetCollisionObject()->setUserIndex(int(40 - objects.size()));
    objects.push_back(shapes.back()->GetCollisionObject());
  }
  {
    xMeshCollisionWorld world(objects);
    EXPECT_EQ(world.GetCollidingPairs(), (std::vector<std::pair<int, int>>{{38, 39}}));
  }
  // The world let go of them: they can join another.
  xMeshCollisionWorld again(objects);
  EXPECT_EQ(again.GetCollidingPairs().size(), 1u);
}

TEST(MeshCollisionWorldPeer, HullsWhoseBoxesOnlyOverlapDoNotTouch) {
  // Convex objects keep a manifold for every pair the broadphase reports, contacts or not.
  struct Hull {
    std::unique_ptr<xbtConvexShape> shape;
    btCollisionObject object;
  };
  const std::vector<std::array<double, 3>> centres = {{0, 0, 0}, {1.6, 1.6, 0}, {3.0, 2.2, 0}};
  std::vector<std::unique_ptr<Hull>> hulls;
  std::vector<btCollisionObject*> objects;
  for (const auto& centre : centres) {
    auto hull = std::make_unique<Hull>();
    hull->shape = std::make_unique<xbtConvexShape>(Sphere(1.0, centre[0], centre[1], centre[2]), nullptr);
    hull->object.setCollisionShape(hull->shape->GetHull());
    hull->object.setUserIndex(int(objects.size()));
    objects.push_back(&hull->object);
    hulls.push_back(std::move(hull));
  }
  // 0 and 1 lie 0.26 apart with overlapping boxes; 1 and 2 overlap.
  EXPECT_EQ(xMeshCollisionWorld(objects).GetCollidingPairs(), (std::vector<std::pair<int, int>>{{1, 2}}));
}
