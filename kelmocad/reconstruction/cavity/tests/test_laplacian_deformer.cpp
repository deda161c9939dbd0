// The Laplacian deformer on a sphere's cap: a translation of every handle carries the region
// along, targets at the handles' own places reproduce it, a bend keeps the fixed band, and the
// unsolvable or invalid cases keep the input instead of writing NaN.

#include "CavityMeshes.h"
#include "xLaplacianDeformer.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <cmath>
#include <thread>

namespace {

// The lists split a mesh's vertex indices by height. The tests pass them on as the anchors and the
// free vertices of a deformation, and what they leave out of both is expected to come back bit for
// bit.
struct CapRegion {
  std::vector<std::int32_t> handles, fixed, free, outside;
};

// Rings of a sphere of radius 10 by height: z > 8 free, 7 < z <= 8 handles, 5 < z <= 7 fixed.
CapRegion Cap(vtkPolyData* mesh) {
  CapRegion region;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double z = mesh->GetPoint(i)[2];
    // The strict comparisons run downwards, so a vertex lands in exactly one list: z = 7.5 fails
    // the first test and passes the second, a handle, while z = 7 falls through to fixed. No index
    // can then appear twice in a region built from these lists.
    auto& list = z > 8 ? region.free : z > 7 ? region.handles : z > 5 ? region.fixed : region.outside;
    list.push_back(std::int32_t(i));
  }
  return region;
}

// Handles must come first: the deformer is told how many leading anchors are handles and pairs
// them with the targets by position. The fixed vertices after them have no target.
std::vector<std::int32_t> Anchors(const CapRegion& region) {
  std::vector<std::int32_t> anchors(region.handles);
  anchors.insert(anchors.end(), region.fixed.begin(), region.fixed.end());
  return anchors;
}

// Target k belongs to ids[k], so ids must be in the order of the handles given to the deformer. A
// new vtkPoints stores floats, so targets are rounded to single precision.
vtkSmartPointer<vtkPoints> Shifted(vtkPolyData* mesh, const std::vector<std::int32_t>& ids, const double t[3]) {
  auto targets = vtkSmartPointer<vtkPoints>::New();
  for (std::int32_t id : ids) {
    const double* p = mesh->GetPoint(id);
    targets->InsertNextPoint(p[0] + t[0], p[1] + t[1], p[2] + t[2]);
  }
  return targets;
}

// Compares corner by corner, so the same triangle starting at another corner counts as different.
// A failing ASSERT leaves only this helper; the calling test runs on.
void ExpectSameTriangles(vtkPolyData* a, vtkPolyData* b) {
  ASSERT_EQ(a->GetNumberOfPolys(), b->GetNumberOfPolys());
  vtkNew<vtkIdList> x, y;
  for (vtkIdType c = 0; c < a->GetNumberOfPolys(); ++c) {
    a->GetPolys()->GetCellAtId(c, x);
    b->GetPolys()->GetCellAtId(c, y);
    ASSERT_EQ(x->GetNumberOfIds(), y->GetNumberOfIds());
    for (vtkIdType k = 0; k < x->GetNumberOfIds(); ++k) ASSERT_EQ(x->GetId(k), y->GetId(k));
  }
}

// No tolerance is used, and a NaN fails too, since it equals nothing.
void ExpectPointsIdentical(vtkPolyData* a, vtkPolyData* b) {
  ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(a->GetPoint(i)[k], b->GetPoint(i)[k]) << i;
}

}  // namespace

TEST(LaplacianDeformer, MovingEveryHandleByTMovesTheRegionByT) {
  auto sphere = cavitytest::Sphere(10.0, 40);
  const CapRegion cap = Cap(sphere);
  // With an empty list the loops below would pass without checking anything.
  ASSERT_FALSE(cap.handles.empty());
  ASSERT_FALSE(cap.free.empty());
  const double t[3] = {0.8, -0.3, 0.5};
  xLaplacianDeformer deformer(sphere);
  vtkNew<vtkPolyData> out;
  // Every anchor is a handle here, so nothing holds the region back and a pure translation fits
  // all its differences between neighbours.
  ASSERT_TRUE(deformer.Deform(out, cap.handles, cap.free, int(cap.handles.size()), Shifted(sphere, cap.handles, t)));
  std::vector<std::int32_t> region(cap.handles);
  region.insert(region.end(), cap.free.begin(), cap.free.end());
  for (std::int32_t v : region)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out->GetPoint(v)[k], sphere->GetPoint(v)[k] + t[k], 1e-4) << v;
  // The fixed ring was given neither as anchor nor as free, so it must keep its exact coordinates
  // although it borders the moved handles.
  for (std::int32_t v : cap.fixed)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out->GetPoint(v)[k], sphere->GetPoint(v)[k]);
  ExpectSameTriangles(sphere, out);
}

TEST(LaplacianDeformer, TargetsInPlaceReproduceAndABendKeepsTheBand) {
  auto sphere = cavitytest::Sphere(10.0, 40);
  const CapRegion cap = Cap(sphere);
  const auto anchors = Anchors(cap);
  const double zero[3] = {0, 0, 0};
  {
    xLaplacianDeformer deformer(sphere);
    vtkNew<vtkPolyData> out;
    // The handle count is smaller than the anchor count; the remaining anchors are the fixed band.
    ASSERT_TRUE(deformer.Deform(out, anchors, cap.free, int(cap.handles.size()), Shifted(sphere, cap.handles, zero)));
    for (vtkIdType v = 0; v < sphere->GetNumberOfPoints(); ++v)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(out->GetPoint(v)[k], sphere->GetPoint(v)[k], 1e-4) << v;
    for (std::int32_t v : cap.outside)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out->GetPoint(v)[k], sphere->GetPoint(v)[k]);
  }
  // Lift the handle ring by 0.5: the cap above it rises with it (more at the apex, which follows
  // the stretched ring's slope), the fixed band stays near.
  const double lift[3] = {0, 0, 0.5};
  xLaplacianDeformer deformer(sphere);
  vtkNew<vtkPolyData> out;
  ASSERT_TRUE(deformer.Deform(out, anchors, cap.free, int(cap.handles.size()), Shifted(sphere, cap.handles, lift)));
  // The errors are the worst single vertex, the cap's rise is a mean. A handle going from z = 7.5
  // to 7.9 rose 0.4 and has an error of 0.1.
  double handleError = 0.0, bandError = 0.0, capRise = 0.0;
  for (std::int32_t v : cap.handles) handleError = std::max(handleError, std::abs(out->GetPoint(v)[2] - sphere->GetPoint(v)[2] - 0.5));
  for (std::int32_t v : cap.fixed) bandError = std::max(bandError, std::abs(out->GetPoint(v)[2] - sphere->GetPoint(v)[2]));
  for (std::int32_t v : cap.free) capRise += (out->GetPoint(v)[2] - sphere->GetPoint(v)[2]) / double(cap.free.size());
  // Both limits are half the lift of 0.5, so every handle rises by more than 0.25 and every band
  // vertex moves by less.
  EXPECT_LT(handleError, 0.25);
  EXPECT_LT(bandError, 0.25);
  EXPECT_GT(capRise, 0.3);
  EXPECT_LT(capRise, 1.5);
}

TEST(LaplacianDeformer, UnsolvableOrInvalidRegionsKeepTheInput) {
  auto sphere = cavitytest::Sphere(10.0, 24);
  const CapRegion cap = Cap(sphere);
  const double t[3] = {1, 0, 0};
  std::vector<std::int32_t> bottom;
  // These vertices lie far below the cap and share no edge with it, so no anchor determines where
  // they go.
  for (std::int32_t v : cap.outside)
    if (sphere->GetPoint(v)[2] < -5) bottom.push_back(v);
  struct Case {
    const char* name;
    std::vector<std::int32_t> anchors, free;
    int handles;
  };
  std::vector<std::int32_t> freeWithBottom(cap.free);
  freeWithBottom.insert(freeWithBottom.end(), bottom.begin(), bottom.end());
  std::vector<std::int32_t> duplicated(cap.free);
  duplicated.push_back(cap.free.front());
  const int h = int(cap.handles.size());
  // Each case spoils one argument and keeps the same h targets. Valid indices end at the number of
  // points minus one, so the number itself is the first one outside.
  const std::vector<Case> cases = {
      {"a region part without any anchor", cap.handles, freeWithBottom, h},
      {"a vertex listed twice", cap.handles, duplicated, h},
      {"an index outside the mesh", cap.handles, {std::int32_t(sphere->GetNumberOfPoints())}, h},
      {"more handles than targets", cap.handles, cap.free, h + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xLaplacianDeformer deformer(sphere);
    vtkNew<vtkPolyData> out;
    EXPECT_FALSE(deformer.Deform(out, c.anchors, c.free, c.handles, Shifted(sphere, cap.handles, t)));
    // The output starts empty, so a refused call must still fill it with the input mesh.
    ExpectPointsIdentical(sphere, out);
    ExpectSameTriangles(sphere, out);
  }
}

TEST(LaplacianDeformer, SmallRingsAndAVanishedLaplacianStayFinite) {
  // A fan of four triangles around vertex 0 at the origin, plus vertex 6 on no triangle.  Region:
  // vertex 6 (no neighbours: an identity row, a zero Laplacian at the origin) and vertices 0 and
  // 1, each the other's only restricted neighbour (rings of two points: no similarity to fit).
  auto fan = cavitytest::RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {5, 5, 0}, {0, 0, 0}},
                                 {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
  xLaplacianDeformer deformer(fan);
  vtkNew<vtkPolyData> out;
  vtkNew<vtkPoints> targets;
  targets->InsertNextPoint(0, 0, 0);
  targets->InsertNextPoint(0, 0, 0.2);
  // The anchor order matches the targets: vertex 6 stays at the origin and vertex 0 is pulled up
  // to 0.2. They share coordinates but are separate vertices.
  ASSERT_TRUE(deformer.Deform(out, {6, 0}, {1}, 2, targets));
  for (vtkIdType v = 0; v < out->GetNumberOfPoints(); ++v)
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(out->GetPoint(v)[k])) << v;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(out->GetPoint(6)[k], 0.0, 1e-9);
  // Only the direction is checked for vertex 0, as its pull is shared with the free vertex 1.
  EXPECT_GT(out->GetPoint(0)[2], 0.0);
  EXPECT_NEAR(out->GetPoint(1)[0], 1.0, 0.2);
}

TEST(LaplacianDeformer, SolversOnSeveralThreadsAgreeWithOne) {
  auto sphere = cavitytest::Sphere(10.0, 30);
  const CapRegion cap = Cap(sphere);
  const auto anchors = Anchors(cap);
  const double lift[3] = {0.2, 0.0, 0.4};
  const auto targets = Shifted(sphere, cap.handles, lift);
  // Each call builds its own deformer; the sphere, the anchors and the targets are shared by all
  // runs.
  const auto run = [&](vtkPolyData* out) {
    xLaplacianDeformer deformer(sphere);
    return deformer.Deform(out, anchors, cap.free, int(cap.handles.size()), targets);
  };
  vtkNew<vtkPolyData> single;
  ASSERT_TRUE(run(single));
  constexpr int Count = 4;
  std::vector<vtkSmartPointer<vtkPolyData>> outs;
  for (int i = 0; i < Count; ++i) outs.push_back(vtkSmartPointer<vtkPolyData>::New());
  // Ints, not bools: std::vector<bool> packs its elements into bits, so threads writing
  // neighbouring entries would race.
  std::vector<int> solved(Count, 0);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes it while threads run. The outputs
  // already exist, so no vector the threads use grows under them.
  for (int i = 0; i < Count; ++i) threads.emplace_back([&, i] { solved[std::size_t(i)] = run(outs[std::size_t(i)]); });
  // The results may be read only after the joins, and destroying a thread that is still joinable
  // would end the program.
  for (auto& t : threads) t.join();
  for (int i = 0; i < Count; ++i) {
    ASSERT_TRUE(solved[std::size_t(i)]) << i;
    ExpectPointsIdentical(single, outs[std::size_t(i)]);
  }
}
