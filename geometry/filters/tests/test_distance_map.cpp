// The processor distance map: signed distances of a sphere, masks, weights, bad input.

#include "xDistanceMap.h"
#include "xDistanceMapOperations.h"
#include "xInsideFlags.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkGenericCell.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace {

constexpr double kRadius = 5.0;

// Cube of n samples per axis with the first at lo and the last at hi, hence the division by n - 1;
// n must be at least 2. For 21 samples from -8 to 8 the spacing is 0.8 and index 10 lies at 0.
vtkSmartPointer<vtkImageData> Grid(int n, double lo, double hi) {
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetOrigin(lo, lo, lo);
  const double s = (hi - lo) / (n - 1);
  grid->SetSpacing(s, s, s);
  grid->SetDimensions(n, n, n);
  grid->AllocateScalars(VTK_DOUBLE, 1);
  return grid;
}

// Runs the filter the way the distance-map operations do, into a prepared image.
void RunMap(xDistanceMap* map, vtkPolyData* mesh, vtkImageData* grid, int signedDistance,
         double reach = 1.0) {
  map->SetSignedDistance(signedDistance);
  // Matches the VTK_DOUBLE scalars that Grid allocates.
  map->SetOutputScalarTypeToDouble();
  // Capping would overwrite the border samples with the cap value, and the tests compare those as
  // well.
  map->CappingOff();
  map->SetInputData(mesh);
  // Otherwise the modeller widens the bounds around the mesh, and its samples no longer coincide
  // with the grid's points.
  map->AdjustBoundsOff();
  double b[6];
  grid->GetBounds(b);
  map->SetModelBounds(b);
  map->SetSampleDimensions(grid->GetDimensions());
  // The reach is a fraction of the longest side of the bounds, not a length: 0.1 on a side of 16
  // means 1.6.
  map->SetMaximumDistance(reach);
  map->SetCapValue(100.0);
  // Has to be set before Update, so that the distances land in the caller's grid, where the tests
  // read them.
  map->SetOutputImage(grid);
  map->Update();
}

double Sample(vtkImageData* grid, vtkIdType u) {
  return grid->GetPointData()->GetScalars()->GetTuple1(u);
}

}  // namespace

TEST(xDistanceMapTest, SignedDistanceOfASphere) {
  auto sphere = xtest::Sphere(kRadius, 64);
  auto grid = Grid(21, -8.0, 8.0);
  vtkNew<xDistanceMap> map;
  RunMap(map, sphere, grid, 1);
  // The polygonal sphere lies inside the true one by at most r (1 - cos(pi / 64)).
  const double chord = kRadius * (1.0 - std::cos(vtkMath::Pi() / 64)) + 1e-3;
  // The largest deviation over all samples is collected and judged once, rather than reporting
  // thousands of samples one by one.
  double worst = 0.0;
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) {
    double p[3];
    grid->GetPoint(u, p);
    const double expected = vtkMath::Norm(p) - kRadius;
    worst = std::max(worst, std::fabs(Sample(grid, u) - expected));
  }
  // With R = 5 the chord term is about 0.007, so the bound is about 0.014.
  EXPECT_LT(worst, 2 * chord);
  // One flag per sample is left behind by the signed run.
  EXPECT_EQ(map->GetInsideFlags().size(), static_cast<size_t>(grid->GetNumberOfPoints()));
  // Index 10 on each axis is the sample at the origin, the deepest one, at -R.
  const vtkIdType centre = 10 + 21 * (10 + 21 * 10);
  EXPECT_NEAR(Sample(grid, centre), -kRadius, 2 * chord);

  // Unsigned: the plain distance, positive inside as well.
  RunMap(map, sphere, grid, 0);
  // The same filter is run again with the sign switched off; setting another value marks it
  // modified, so Update recomputes.
  EXPECT_NEAR(Sample(grid, centre), kRadius, 2 * chord);
}

// Mask bytes alternate between 128 and 129 to pin the threshold: samples with 129 are computed,
// those with 128 keep the cap.
TEST(xDistanceMapTest, ReachMaskAndCapValue) {
  auto sphere = xtest::Sphere(kRadius, 32);
  auto grid = Grid(9, -8.0, 8.0);
  vtkNew<vtkImageData> mask;
  mask->CopyStructure(grid);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  auto* bytes = static_cast<unsigned char*>(mask->GetScalarPointer());
  for (vtkIdType u = 0; u < mask->GetNumberOfPoints(); ++u) bytes[u] = u % 2 ? 129 : 128;
  vtkNew<xDistanceMap> map;
  map->SetMaskImage(mask);
  // Reach 0.1 of the 16 long side: 1.6.
  RunMap(map, sphere, grid, 0, 0.1);
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) {
    double p[3];
    grid->GetPoint(u, p);
    const double d = std::fabs(vtkMath::Norm(p) - kRadius);
    // Distances between 1.5 and 1.7 are left unchecked, because the facets lie slightly inside the
    // true sphere and can move a sample across the reach of 1.6.
    if (u % 2 == 0 || d > 1.7) {
      EXPECT_EQ(Sample(grid, u), 100.0) << u;
    } else if (d < 1.5) {
      EXPECT_LT(Sample(grid, u), 1.7) << u;
    }
  }

  // A mask of another size fails the run and leaves the target alone.
  vtkNew<vtkImageData> small;
  small->SetDimensions(2, 2, 2);
  small->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // An unsigned run can yield neither a negative distance nor a cap of -3, so this value survives
  // just when nothing was written.
  grid->GetPointData()->GetScalars()->Fill(-3.0);
  map->SetMaskImage(small);
  // Forces the filter to run, so the untouched samples come from the refused mask and not from an
  // Update that had nothing to do.
  map->Modified();
  RunMap(map, sphere, grid, 0);
  EXPECT_EQ(Sample(grid, 0), -3.0);
  EXPECT_EQ(Sample(grid, 40), -3.0);
}

// A grid that holds only part of the mesh, its triangles beside the grid binned onto its border:
// every sample equals the closest of all triangles found by trying each of them, or the cap
// beyond the reach.
TEST(xDistanceMapTest, PartOfTheMeshBesideTheGridAgreesWithEveryTriangle) {
  auto sphere = xtest::Sphere(kRadius, 24);
  // The grid covers one corner region of the sphere with a side of 7, so the fraction 0.3 gives
  // the reach 2.1 used below.
  auto grid = Grid(17, -1.0, 6.0);
  vtkNew<xDistanceMap> map;
  RunMap(map, sphere, grid, 0, 0.3);  // reach 2.1
  const double reach = 0.3 * 7.0;
  vtkNew<vtkGenericCell> triangle;
  double pcoords[3], weights[3], closest[3];
  int sub = 0;
  int computed = 0;
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) {
    double p[3];
    grid->GetPoint(u, p);
    // Squared distances are compared, and the root is taken once for the winner.
    double best2 = 1e300;
    for (vtkIdType c = 0; c < sphere->GetNumberOfCells(); ++c) {
      double d2 = 0.0;
      sphere->GetCell(c, triangle);
      // Yields the squared distance to the nearest point of the triangle, also when the sample
      // projects outside it, so the minimum over all cells is the exact answer.
      triangle->EvaluatePosition(p, closest, sub, pcoords, d2, weights);
      best2 = std::min(best2, d2);
    }
    const double expected = std::sqrt(best2);
    // Samples within a relative 1e-9 of the reach are skipped, since rounding may put them on
    // either side.
    if (expected <= reach * (1.0 - 1e-9)) {
      ++computed;
      ASSERT_NEAR(Sample(grid, u), expected, 1e-9) << u;
    } else if (expected > reach * (1.0 + 1e-9)) {
      ASSERT_EQ(Sample(grid, u), 100.0) << u;
    }
  }
  // Makes sure that enough of the 4913 samples lay within reach for the comparison to mean
  // something.
  EXPECT_GT(computed, 500);
}

TEST(xDistanceMapTest, WeightsFollowTheirConvention) {
  auto sphere = xtest::Sphere(kRadius, 32);
  const vtkIdType P = sphere->GetNumberOfPoints();
  auto grid = Grid(9, -8.0, 8.0);
  vtkNew<xDistanceMap> map;
  RunMap(map, sphere, grid, 1);
  // Taken before the weights are attached, so it holds the unweighted signed distances that the
  // later runs are measured against.
  std::vector<double> plain(static_cast<size_t>(grid->GetNumberOfPoints()));
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u) plain[static_cast<size_t>(u)] = Sample(grid, u);

  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  sphere->GetPointData()->AddArray(weights);
  struct Case {
    const char* name;
    vtkIdType values;
    float amplitude;
    double factor;  // expected = plain * factor for A = 0
  };
  // One value per point: ignored.  P + 1 values with A = 0: multiplied by the weight (2).
  for (const Case& c : {Case{"ignored", P, 0.f, 1.0}, Case{"scaled", P + 1, 0.f, 2.0}}) {
    // The array stays on the mesh and is resized for each case; its length decides whether it
    // counts as weights.
    weights->SetNumberOfValues(c.values);
    weights->Fill(2.0);
    // Comes after Fill, which also writes 2 into the extra last slot; that slot holds the
    // amplitude and has to be 0 here.
    if (c.values > P) weights->SetValue(P, c.amplitude);
    // Writing values does not change an array's modification time, so both the array and the
    // filter are marked by hand; otherwise Update could keep the previous result.
    weights->Modified();
    map->Modified();
    RunMap(map, sphere, grid, 1);
    for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u)
      if (plain[static_cast<size_t>(u)] != 100.0) {
        EXPECT_NEAR(Sample(grid, u), plain[static_cast<size_t>(u)] * c.factor, 1e-4) << c.name;
      }
  }
  // Unsigned runs never weight.
  RunMap(map, sphere, grid, 0);
  // The array still has P + 1 values of the scaled case, yet the distances come out undoubled.
  for (vtkIdType u = 0; u < grid->GetNumberOfPoints(); ++u)
    if (plain[static_cast<size_t>(u)] != 100.0) {
      EXPECT_NEAR(Sample(grid, u), std::fabs(plain[static_cast<size_t>(u)]), 1e-5);
    }

  // A distance function replaces the weighting.
  map->DistanceFunction = [](vtkTriangle*, const double*, double d) { return d - 1000.0; };
  // Assigning a plain member does not mark the filter as modified.
  map->Modified();
  RunMap(map, sphere, grid, 1);
  const vtkIdType centre = 4 + 9 * (4 + 9 * 4);
  // The function receives the signed distance: at the centre -5 becomes -1005. Weighting on top
  // would give -1010, and applying the sign afterwards 995.
  EXPECT_NEAR(Sample(grid, centre), plain[static_cast<size_t>(centre)] - 1000.0, 1e-5);
}

TEST(xDistanceMapTest, OwnOutputAndSetters) {
  vtkNew<xDistanceMap> map;
  EXPECT_STREQ(map->GetClassName(), "xDistanceMap");
  EXPECT_TRUE(map->IsA("vtkImplicitModeller"));
  EXPECT_EQ(map->GetSignedDistance(), 0);
  EXPECT_EQ(map->GetFallbackFlag(), 1);
  // Both setters below repeat the defaults just checked and must not touch the modification time,
  // or each repeated call would cause a needless rerun.
  const vtkMTimeType t0 = map->GetMTime();
  map->SetFallbackFlag(1);
  map->SetSignedDistance(0);
  EXPECT_EQ(map->GetMTime(), t0);
  map->SetSignedDistance(1);
  EXPECT_GT(map->GetMTime(), t0);

  auto sphere = xtest::Sphere(kRadius, 32);
  // No output image is set this time, so the filter allocates its own output from the bounds and
  // sample counts.
  map->SetOutputScalarTypeToDouble();
  map->SetInputData(sphere);
  map->AdjustBoundsOff();
  map->SetModelBounds(-8, 8, -8, 8, -8, 8);
  map->SetSampleDimensions(9, 9, 9);
  map->SetMaximumDistance(1.0);
  map->SetCapValue(50.0);
  map->CappingOn();
  map->Update();
  vtkImageData* out = map->GetOutput();
  ASSERT_EQ(out->GetNumberOfPoints(), 729);
  // The corner is about 8.9 from the surface and within the reach of 16, so the 50 comes from
  // capping and not from a missing distance.
  EXPECT_EQ(out->GetPointData()->GetScalars()->GetTuple1(0), 50.0);  // a capped corner
  // Sample 364 = 4 + 9 * (4 + 9 * 4) is the origin.
  EXPECT_NEAR(out->GetPointData()->GetScalars()->GetTuple1(364), -kRadius, 0.1);

  vtkNew<xDistanceMap> none;
  none->Update();  // no input: fails quietly, no crash
}

TEST(xDistanceMapTest, DistanceMapOperation) {
  auto sphere = xtest::Sphere(kRadius, 48);
  vtkNew<vtkImageData> result;
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  xDistanceMapRequest request;
  request.spacing = 1.0;
  request.margin = 2.0;
  request.reach = 6.0;
  ASSERT_TRUE(ComputeDistanceMap(sphere, request, result, bounds));
  // The radius 5 plus the margin 2 on each side gives a length of 14, which at spacing 1 makes the
  // 15 samples checked below.
  EXPECT_NEAR(bounds[0], -7.0, 0.01);
  int dims[3];
  result->GetDimensions(dims);
  EXPECT_EQ(dims[0], 15);
  double centre[3] = {0, 0, 0};
  const vtkIdType c = result->FindPoint(centre);
  // Here the reach is a length, not a fraction: 6 takes in the centre, 5 away from the surface.
  EXPECT_NEAR(result->GetPointData()->GetScalars()->GetTuple1(c), -kRadius, 0.05);
  EXPECT_GT(result->GetPointData()->GetScalars()->GetTuple1(0), 0.0);
  request.reach = 3.0;  // the centre lies 5 from the surface: beyond reach, it keeps the cap
  ASSERT_TRUE(ComputeDistanceMap(sphere, request, result, bounds));
  // The index c is still valid, because spacing and margin, and with them the layout, have not
  // changed.
  EXPECT_EQ(result->GetPointData()->GetScalars()->GetTuple1(c), request.capValue);

  request.spacing = 0.0;
  EXPECT_FALSE(ComputeDistanceMap(sphere, request, result, bounds));
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  request.spacing = 1.0;
  EXPECT_FALSE(ComputeDistanceMap(empty, request, result, bounds));
  // Neither refused call wrote to bounds; they still hold the result of the last good one.
  EXPECT_NEAR(bounds[0], -7.0, 0.01);
}

TEST(xDistanceMapTest, InsideFlagsOfABox) {
  // A cube [0, 2]^3 sampled on a grid whose lines run through its vertices and edges.
  auto cube = xtest::MeshOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2},
                             {2, 2, 2}, {0, 2, 2}},
                            {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                             {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
  auto grid = Grid(5, -0.5, 2.5);  // samples at -0.5, 0.25, 1, 1.75, 2.5
  // Starts with the wrong length and a value that is no flag, so the call has to resize the vector
  // and write each entry.
  std::vector<std::uint8_t> flags(3, 7);
  ComputeInsideFlags(grid, cube, flags);
  ASSERT_EQ(flags.size(), 125u);
  int inside = 0;
  for (int l = 0; l < 5; ++l)
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) {
        // Indices 1 to 3 are the samples at 0.25, 1 and 1.75, inside on all three axes, which
        // makes 3 * 3 * 3 = 27. The row through y = z = 1 meets the face x = 0 on the diagonal
        // shared by its two triangles; that must count as one entry into the cube.
        const bool expected = i >= 1 && i <= 3 && j >= 1 && j <= 3 && l >= 1 && l <= 3;
        EXPECT_EQ(flags[static_cast<size_t>(i + 5 * (j + 5 * l))], expected ? 1 : 0)
            << i << " " << j << " " << l;
        inside += flags[static_cast<size_t>(i + 5 * (j + 5 * l))];
      }
  EXPECT_EQ(inside, 27);
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  // The vector still holds the cube's 27 ones, so an empty mesh has to clear it and not merely
  // return.
  ComputeInsideFlags(grid, empty, flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 0), 125);
}
