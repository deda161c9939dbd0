// The touching pairs of a row of meshes, found by Bullet, judged by CGAL's exact surface
// intersection test (PMP::do_intersect) on the same meshes in world coordinates.

#include "xArchivedMeshes.h"
#include "xCgalMeshes.h"
#include "xMeshCollisionPairs.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <CGAL/Polygon_mesh_processing/intersection.h>

#include <array>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius, double x, double y = 0.0) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(x, y, 0.2);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(30);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkMatrix4x4* matrix) {
  if (!matrix) return mesh;
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(matrix);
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
  return vltest::ToCgalMesh(clean->GetOutput());
}

vtkSmartPointer<vtkMatrix4x4> Placement(double x, double scale) {
  vtkNew<vtkTransform> transform;
  transform->Translate(x, 0, 0);
  transform->Scale(scale, scale, scale);
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(transform->GetMatrix());
  return matrix;
}

}  // namespace

TEST(MeshCollisionPairsPeer, PairsAreTheSurfacesCgalFindsIntersecting) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> bunny = vltest::ReadArchivedOffScaled(dir, "bunny00.off", 4.0);
  ASSERT_TRUE(bunny) << "libcgal-demo's bunny00.off";
  double bounds[6];
  bunny->GetBounds(bounds);

  // 0-1 overlap; 2 lies 0.3 beyond 1; 3 sits wholly inside 2 (no surface contact); 4 is an
  // empty entry; 5 is placed by its matrix (scaled) to cross 2; 6 is the real mesh, placed to
  // cross 0; 7 stands far off.
  auto far = Sphere(1.0, 60.0);
  auto placed = Sphere(1.0, 0.0);
  auto placement = Placement(11.0, 1.5);
  auto bunnyPlacement = vtkSmartPointer<vtkMatrix4x4>::New();
  bunnyPlacement->SetElement(0, 3, -2.0 - 0.5 * (bounds[0] + bounds[1]));
  bunnyPlacement->SetElement(1, 3, -0.5 * (bounds[2] + bounds[3]));
  bunnyPlacement->SetElement(2, 3, 0.2 - 0.5 * (bounds[4] + bounds[5]));
  struct Item {
    vtkSmartPointer<vtkPolyData> mesh;
    vtkSmartPointer<vtkMatrix4x4> matrix;
  };
  const std::vector<Item> items = {
      {Sphere(2.0, 0.0), nullptr},   {Sphere(2.0, 3.5), nullptr}, {Sphere(2.0, 7.8), nullptr},
      {Sphere(1.0, 7.8), nullptr},   {nullptr, nullptr},          {placed, placement},
      {bunny, bunnyPlacement},       {far, nullptr},
  };
  std::vector<xMeshCollisionPairs::Entry> entries;
  for (const Item& item : items) entries.push_back({item.mesh, item.matrix});
  const std::vector<std::pair<int, int>> ours = xMeshCollisionPairs(entries).FindPairs();

  std::vector<std::pair<int, int>> peer;
  for (int i = 0; i < int(items.size()); ++i)
    for (int j = i + 1; j < int(items.size()); ++j) {
      if (!items[size_t(i)].mesh || !items[size_t(j)].mesh) continue;
      vltest::CgalMesh a = ToCgal(Moved(items[size_t(i)].mesh, items[size_t(i)].matrix));
      vltest::CgalMesh b = ToCgal(Moved(items[size_t(j)].mesh, items[size_t(j)].matrix));
      if (CGAL::Polygon_mesh_processing::do_intersect(a, b)) peer.emplace_back(i, j);
    }
  EXPECT_EQ(ours, peer);
  // The layout is meant to hold these; a change of the fixture must not make the check empty.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 6}, {2, 5}};
  EXPECT_EQ(peer, expected);
}

TEST(MeshCollisionPairsPeer, NoListNoMeshOrOneMeshTouchNothing) {
  auto sphere = Sphere(1.0, 0.0);
  vtkNew<vtkPolyData> empty;
  const std::vector<std::vector<xMeshCollisionPairs::Entry>> cases = {
      {}, {{nullptr, nullptr}, {nullptr, nullptr}}, {{sphere, nullptr}}, {{sphere, nullptr}, {empty, nullptr}},
  };
  for (const auto& entries : cases) EXPECT_TRUE(xMeshCollisionPairs(entries).FindPairs().empty());
  // The same mesh twice at the same place touches itself; the pair carries both positions.
  const std::vector<xMeshCollisionPairs::Entry> twice = {{nullptr, nullptr}, {sphere, nullptr}, {sphere, nullptr}};
  EXPECT_EQ(xMeshCollisionPairs(twice).FindPairs(), (std::vector<std::pair<int, int>>{{1, 2}}));
}
