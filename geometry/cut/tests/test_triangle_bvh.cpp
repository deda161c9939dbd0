/*
 * Builds bounding volume trees over small hand-made meshes and a large sphere, and checks what
 * rays traced through them report. The tree takes its geometry as raw pointers on both build and
 * trace, so each test keeps its mesh alive and passes a matching source every time. Exact cases on
 * a two-triangle square pin down the range, filter and edge rules. The sphere test then compares a
 * parallel and a serial tree with a one-leaf tree that tests each triangle, so a fault in
 * splitting or merging shows up as a differing hit.
 */
#include <gtest/gtest.h>

#include "xTriangleBVH.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct FlatMesh {
  std::vector<float> points;
  std::vector<std::uint32_t> triangles;
  // Lends pointers into the two vectors, so the source is valid until either vector reallocates or
  // the mesh goes away. The stride is in bytes: three packed floats make 12.
  xTriangleSource Source() const { return {points.data(), triangles.data(), 12}; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(triangles.size() / 3); }
};

FlatMesh Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetRadius(10.0);
  sphere->Update();
  FlatMesh mesh;
  vtkPolyData* out = sphere->GetOutput();
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    double p[3];
    out->GetPoint(i, p);
    for (double c : p) mesh.points.push_back(static_cast<float>(c));
  }
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  auto it = vtk::TakeSmartPointer(out->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    it->GetCurrentCell(n, ids);
    // Takes three ids per cell, which relies on the sphere source emitting triangles.
    for (int k = 0; k < 3; ++k) mesh.triangles.push_back(static_cast<std::uint32_t>(ids[k]));
  }
  return mesh;
}

// The two triangles of the unit square in z = 0, sharing the diagonal (0,0)-(1,1).
FlatMesh Square() {
  // Both triangles wind counter-clockwise seen from +z, so a ray going down meets their front
  // faces and a ray coming up their back faces.
  return {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 3}};
}

// The direction is stored as given, not normalised, and hit distances count in multiples of it:
// from (0, 0, 1) along (0.5, 0.25, -1) the plane z = 0 is reached at T = 1, although the path is
// about 1.15 long.
xRayQuery Ray(float ox, float oy, float oz, float dx, float dy, float dz, float minT = 0.0f,
              float maxT = 1e30f) {
  xRayQuery ray;
  ray.Origin[0] = ox;
  ray.Origin[1] = oy;
  ray.Origin[2] = oz;
  ray.Direction[0] = dx;
  ray.Direction[1] = dy;
  ray.Direction[2] = dz;
  ray.MinT = minT;
  ray.MaxT = maxT;
  return ray;
}

// A one-leaf tree: every ray tests all triangles in order, with the same triangle test.
void BuildBruteForce(const FlatMesh& mesh, xTriangleBVH& flat) {
  xBVHOptions oneLeaf;
  // A leaf that may hold the whole mesh leaves the root nothing to split; the node count below
  // confirms it, since the reference is exhaustive only with a single leaf.
  oneLeaf.LeafSize = mesh.Count();
  oneLeaf.ParallelBuildThreshold = mesh.Count();
  flat.Build(mesh.Count(), mesh.Source(), oneLeaf);
  EXPECT_EQ(flat.GetNodes().size(), 1u);
}

}  // namespace

TEST(TriangleBVH, EmptyTreeBuildsNothingAndTracesNoHit) {
  const FlatMesh mesh = Square();
  xTriangleBVH bvh;
  EXPECT_FALSE(bvh.Build(0, mesh.Source()));
  EXPECT_TRUE(bvh.Empty());
  xRayHit hit;
  EXPECT_FALSE(bvh.Trace(Ray(0.5f, 0.25f, 1, 0, 0, -1), mesh.Source(), hit));
  EXPECT_EQ(hit.Primitive, 0xffffffffu);
  // A rebuild with no triangles discards the previous tree.
  ASSERT_TRUE(bvh.Build(mesh.Count(), mesh.Source()));
  EXPECT_FALSE(bvh.Build(0, mesh.Source()));
  // This ray points at (0.5, 0.25) on the first triangle, so a tree left over from the earlier
  // build would give a hit.
  EXPECT_FALSE(bvh.Trace(Ray(0.5f, 0.25f, 1, 0, 0, -1), mesh.Source(), hit));
}

TEST(TriangleBVH, SquareRaysHonourRangeFilterAndWatertightEdges) {
  const FlatMesh mesh = Square();
  xTriangleBVH bvh;
  ASSERT_TRUE(bvh.Build(mesh.Count(), mesh.Source()));
  struct Case {
    const char* what;
    xRayQuery ray;
    xTraceFilter filter;
    bool hits;
    std::uint32_t triangle;
    float t;
  };
  xTraceFilter all;
  xTraceFilter skipFirst;
  skipFirst.SkipPrimitive = 0;
  xTraceFilter onlySecond;
  // Moves just the lower end of the range, so triangle 0 falls outside and triangle 1 stays
  // eligible.
  onlySecond.PrimitiveRange[0] = 1;
  xTraceFilter cull;
  cull.CullBackFaces = true;
  const Case cases[] = {
      {"down onto the first", Ray(0.75f, 0.25f, 2, 0, 0, -1), all, true, 0, 2.0f},
      {"up onto the second", Ray(0.25f, 0.75f, -3, 0, 0, 1), all, true, 1, 3.0f},
      {"beside the square", Ray(1.5f, 0.5f, 2, 0, 0, -1), all, false, 0, 0},
      {"hit exactly at MaxT is none", Ray(0.75f, 0.25f, 2, 0, 0, -1, 0, 2.0f), all, false, 0, 0},
      {"hit exactly at MinT counts", Ray(0.75f, 0.25f, 2, 0, 0, -1, 2.0f, 5.0f), all, true, 0,
       2.0f},
      {"behind MinT", Ray(0.75f, 0.25f, 2, 0, 0, -1, 2.5f, 5.0f), all, false, 0, 0},
      {"skipped triangle", Ray(0.75f, 0.25f, 2, 0, 0, -1), skipFirst, false, 0, 0},
      {"outside the range", Ray(0.75f, 0.25f, 2, 0, 0, -1), onlySecond, false, 0, 0},
      {"front face kept by culling", Ray(0.75f, 0.25f, 2, 0, 0, -1), cull, true, 0, 2.0f},
      {"back face culled", Ray(0.75f, 0.25f, -2, 0, 0, 1), cull, false, 0, 0},
      {"oblique", Ray(0.0f, 0.0f, 1, 0.5f, 0.25f, -1), all, true, 0, 1.0f},
      // In the plane of the square: no triangle is hit.
      {"parallel to the plane", Ray(-1.0f, 0.5f, 0, 1, 0, 0), all, false, 0, 0}};
  // The distance cases fix a half-open interval: a hit at T = 2 counts when MinT is 2 and does not
  // when MaxT is 2. For expected misses the triangle and distance in the table are fillers and go
  // unchecked.
  for (const Case& c : cases) {
    xRayHit hit;
    EXPECT_EQ(bvh.Trace(c.ray, mesh.Source(), hit, c.filter), c.hits) << c.what;
    if (c.hits) {
      EXPECT_EQ(hit.Primitive, c.triangle) << c.what;
      EXPECT_NEAR(hit.T, c.t, 1e-6) << c.what;
    }
  }
  // The weights rebuild the hit point: (0.75, 0.25) = u * (1, 0) + v * (1, 1) on the first.
  xRayHit hit;
  ASSERT_TRUE(bvh.Trace(Ray(0.75f, 0.25f, 2, 0, 0, -1), mesh.Source(), hit));
  EXPECT_NEAR(hit.U, 0.5f, 1e-6);
  EXPECT_NEAR(hit.V, 0.25f, 1e-6);
  // Rays through the shared diagonal and through the shared corners never slip through.
  for (int i = 0; i <= 20; ++i) {
    const float s = static_cast<float>(i) / 20.0f;
    xRayHit onEdge;
    EXPECT_TRUE(bvh.Trace(Ray(s, s, 1, 0, 0, -1), mesh.Source(), onEdge)) << s;
    // The origin is shifted by 0.3 and the direction leads back by 0.3, so at T = 1 the slanted
    // ray lands on the diagonal at (s, s). Either neighbour may own such a hit, so just its
    // existence is checked.
    EXPECT_TRUE(bvh.Trace(Ray(s + 0.3f, s + 0.3f, 1, -0.3f, -0.3f, -1), mesh.Source(), onEdge))
        << s;
  }
}

TEST(TriangleBVH, TrianglesSharingOneCentroidSplitAtTheMiddle) {
  // Twenty copies of one triangle: no split position separates them, so every branch halves its
  // range, and every copy is still reachable.
  FlatMesh mesh{{0, 0, 0, 2, 0, 0, 0, 2, 0}, {}};
  for (int i = 0; i < 20; ++i) mesh.triangles.insert(mesh.triangles.end(), {0, 1, 2});
  xTriangleBVH bvh;
  ASSERT_TRUE(bvh.Build(mesh.Count(), mesh.Source()));
  const auto& nodes = bvh.GetNodes();
  ASSERT_EQ(nodes.front().Kind, 0);
  // 20 -> 10 + 10 -> 5 + 5 -> 2 + 3: eight leaves under seven branches.
  EXPECT_EQ(nodes.size(), 15u);
  // Leaves keep their triangle count in Data[0]; the sum shows that halving loses no copy and
  // repeats none.
  std::uint32_t leafTriangles = 0;
  for (const auto& node : nodes) {
    if (node.Kind == 1) leafTriangles += node.Data[0];
    EXPECT_NE(node.Kind, -1);
  }
  EXPECT_EQ(leafTriangles, 20u);
  for (std::uint32_t skip = 0; skip < 20; ++skip) {
    xTraceFilter filter;
    // The range is half-open, so [skip, skip + 1) singles out one copy. The copies coincide, and
    // without the filter the ray could not tell which of them it reached.
    filter.PrimitiveRange[0] = skip;
    filter.PrimitiveRange[1] = skip + 1;
    xRayHit hit;
    ASSERT_TRUE(bvh.Trace(Ray(0.5f, 0.5f, 1, 0, 0, -1), mesh.Source(), hit, filter)) << skip;
    EXPECT_EQ(hit.Primitive, skip);
  }
}

TEST(TriangleBVH, SerialAndParallelTreesAgreeWithBruteForceOnSphere) {
  // 39200 triangles: above the parallel threshold.  A padded stride checks the point reads.
  const FlatMesh packed = Sphere(141);
  ASSERT_GT(packed.Count(), 8192u);
  FlatMesh padded = packed;
  padded.points.clear();
  for (std::size_t i = 0; i < packed.points.size(); i += 3) {
    // The fourth float is far outside the sphere, so reading it as a coordinate would distort the
    // mesh and the hits; the stride grows to 16 bytes to step over it.
    padded.points.insert(padded.points.end(),
                         {packed.points[i], packed.points[i + 1], packed.points[i + 2], -99.0f});
  }
  const xTriangleSource paddedSource{padded.points.data(), padded.triangles.data(), 16};

  xTriangleBVH parallel, serial;
  ASSERT_TRUE(parallel.Build(padded.Count(), paddedSource));
  xBVHOptions serialOptions;
  // A threshold far above the triangle count keeps this build serial.
  serialOptions.ParallelBuildThreshold = 1u << 30;
  serialOptions.CacheTriangleBoxes = true;
  ASSERT_TRUE(serial.Build(packed.Count(), packed.Source(), serialOptions));
  // The merge leaves no placeholder and covers every triangle once.
  std::vector<int> seen(packed.Count(), 0);
  for (const auto& node : parallel.GetNodes()) {
    ASSERT_NE(node.Kind, -1);
    if (node.Kind == 1) {
      for (std::uint32_t i = 0; i < node.Data[0]; ++i) {
        // A leaf's Data[1] is its start in the triangle order, and the entries there are the
        // original triangle numbers, so a correct tree leaves each counter at exactly 1.
        ++seen[parallel.GetTriangleOrder()[node.Data[1] + i]];
      }
    }
  }
  for (int s : seen) ASSERT_EQ(s, 1);

  xTriangleBVH bruteForce;
  BuildBruteForce(packed, bruteForce);
  // The fixed seed repeats the same rays from run to run, so a reported ray number can be traced
  // again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-15.0f, 15.0f);
  int hits = 0;
  for (int r = 0; r < 300; ++r) {
    const xRayQuery ray = Ray(coordinate(random), coordinate(random), coordinate(random),
                              coordinate(random), coordinate(random), coordinate(random));
    xRayHit expected, a, b;
    const bool reference = bruteForce.Trace(ray, packed.Source(), expected);
    ASSERT_EQ(parallel.Trace(ray, paddedSource, a), reference) << r;
    ASSERT_EQ(serial.Trace(ray, packed.Source(), b), reference) << r;
    if (!reference) continue;
    ++hits;
    // Distances are compared and triangle numbers are not: on a shared edge the trees may name
    // different neighbours at the same distance.
    EXPECT_FLOAT_EQ(a.T, expected.T);
    EXPECT_FLOAT_EQ(b.T, expected.T);
  }
  // Guards against an empty comparison, as trees that agreed on nothing but misses would pass the
  // loop too.
  EXPECT_GT(hits, 100);
  // Axis-parallel rays from the centre: an infinite inverse direction on two axes.
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      float d[3] = {0, 0, 0};
      d[a] = sign;
      xRayHit hit;
      ASSERT_TRUE(parallel.Trace(Ray(0, 0, 0, d[0], d[1], d[2]), paddedSource, hit));
      // The flat facets dip slightly inside the radius of 10, by roughly 0.003 at this resolution,
      // which the tolerance covers.
      EXPECT_NEAR(hit.T, 10.0f, 0.01f);
    }
  }
}
