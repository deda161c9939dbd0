// The crown margin stitcher's bend with a clearance, judged by CGAL: a coarse waxup ending high
// over a stump with a top crease is bent down to the margin and stitched to the stump without
// the stitched crown crossing itself.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../RevolvedStump.h"
#include "TestSupport.h"
#include "xCgalJudges.h"
#include "xCrownMarginStitcher.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <memory>

TEST(CrownMarginStitcherPeer, AHighEndingCoarseWaxupStitchedOverAStumpDoesNotCrossItself) {
  // The stump: margin r 4 at z 0, wall up to the crease (2.8, 5.8), nearly flat top, 0.1 a step.
  // The waxup: 0.3 over it, ending 2.6 above the margin, 1 mm a step up its wall and 48 around:
  // its edges are far longer than the stump's.  Bent point by point, the edges between points
  // held out of the stump cut its wall and crease, and the stitched crown crosses itself there.
  CADRuntimeFixture runtime;
  vltest::App();
  const float axis[3] = {0, 0, 1};
  auto stump = std::make_shared<xMeshLabel>(
      "46", 3, 2, revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 0.1), 96),
      false);
  auto waxup = std::make_shared<xMeshLabel>(
      "46", 2, 1,
      revolvedstump::Revolve(revolvedstump::Sampled({{3.768, 2.6}, {3.094, 5.861}, {2.8, 6.1}, {0.0, 6.3}}, 1.0), 48),
      false);
  runtime.document->GetObjects() = {waxup, stump};
  xCrownMarginStitcher stitcher(waxup.get(), stump.get(), axis, false);
  stitcher.SetKeepClear(0.3);
  vtkNew<vtkPolyData> crown;
  stitcher.Build(crown, 0.5f, 0.0f, true);
  ASSERT_GT(crown->GetNumberOfPolys(), 0);
  const cgaljudge::Mesh judged = cgaljudge::ToMesh(crown);
  EXPECT_TRUE(cgaljudge::IsClosed(judged)) << "the crown is stitched to the stump all round";
  EXPECT_EQ(cgaljudge::SelfIntersectionCount(crown), 0u);
  // The waxup's top is left as it was: the bend and its refinement stay near the rim.
  double bounds[6];
  crown->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], 6.3, 1e-3);
}
