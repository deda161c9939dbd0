// The crown margin stitcher on a sphere crown over a bowl whose rim is the margin: the ring of
// 192 points whatever the margin's size, the rings the bend moves, the crown bent onto the
// margin with and without the stitch, the longest of several borders, and no document; a closed
// crown over a margin that rises round the die keeps its outer sheet only, with one rim, and so
// does a crown set so low that its top dips below the margin's band; a waxup ending high over a
// stump is bent down to the margin without being dragged into the stump.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "MarginLoops.h"
#include "RevolvedStump.h"
#include "TestSupport.h"
#include "xBoundaryStitcher.h"
#include "xCrownMarginStitcher.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

vtkIdType EdgeCount(vtkPolyData* mesh, bool boundary) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

struct Scene {
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> crown;
  std::shared_ptr<xMeshLabel> bowl;
  const float axis[3] = {0, 0, 1};
  // A sphere crown of radius 6 about (0, 0, 2) over a bowl of radius margin below z = 0.
  explicit Scene(double margin, vtkPolyData* extra = nullptr) {
    vltest::App();
    crown = std::make_shared<xMeshLabel>("11", 2, 1, SphereMesh(6, 64), false);
    vtkNew<vtkTransform> lift;
    lift->Translate(0, 0, 2);
    crown->SetTransform(lift->GetMatrix());
    vtkSmartPointer<vtkPolyData> surface = marginloops::Hemisphere(margin, false, 96);
    if (extra) {
      vtkNew<vtkAppendPolyData> both;
      both->AddInputData(surface);
      both->AddInputData(extra);
      both->Update();
      surface = both->GetOutput();
    }
    bowl = std::make_shared<xMeshLabel>("11", 3, 2, surface, false);
    runtime.document->GetObjects() = {crown, bowl};
  }
};

double MaxRimDistanceFromCircle(vtkPolyData* mesh, double radius, double z) {
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(mesh, rim);
  double worst = rim->GetNumberOfPoints() > 0 ? 0.0 : 1e9;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    const double* p = rim->GetPoint(i);
    worst = std::max(worst, std::hypot(std::hypot(p[0], p[1]) - radius, p[2] - z));
  }
  return worst;
}

}  // namespace

TEST(CrownMarginStitcher, BlendRingsFromTheFraction) {
  struct Case {
    float f;
    int k;
  } cases[] = {{0.5f, 13}, {0.0f, 25}, {1.0f, 1}, {0.98f, 1}, {0.9f, 3}};
  for (const Case& c : cases) EXPECT_EQ(xCrownMarginStitcher::BlendRings(c.f), c.k) << c.f;
}

TEST(CrownMarginStitcher, WithoutStitchTheCrownEndsOnTheMarginRing) {
  for (double margin : {4.0, 5.0}) {
    SCOPED_TRACE(margin);
    Scene scene(margin);
    xCrownMarginStitcher stitcher(scene.crown.get(), scene.bowl.get(), scene.axis, false);
    vtkNew<vtkPolyData> target;
    stitcher.Build(target, 0.5f, 0.0f, false);
    ASSERT_EQ(stitcher.GetRing()->GetNumberOfPoints(), 192);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    EXPECT_NE(target->GetPointData()->GetNormals(), nullptr);
    EXPECT_LT(MaxRimDistanceFromCircle(target, margin, 0.0), 0.02) << "the rim lies on the margin";
    // Far from the margin the crown is untouched: its top is the sphere's.
    double bounds[6];
    target->GetBounds(bounds);
    EXPECT_NEAR(bounds[5], 8.0, 1e-3);
    EXPECT_NEAR(bounds[4], 0.0, 0.02);
    EXPECT_EQ(EdgeCount(target, false), 0);
  }
}

TEST(CrownMarginStitcher, StitchClosesCrownAndBottomIntoOneSurface) {
  Scene scene(5.0);
  xCrownMarginStitcher stitcher(scene.crown.get(), scene.bowl.get(), scene.axis, false);
  vtkNew<vtkPolyData> target;
  stitcher.Build(target, 0.5f, 0.0f, true);
  ASSERT_GT(target->GetNumberOfPolys(), 0);
  EXPECT_EQ(EdgeCount(target, true), 0) << "closed";
  EXPECT_EQ(EdgeCount(target, false), 0) << "manifold";
  double bounds[6];
  target->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -5.0, 0.01) << "the bowl is part of it";
}

TEST(CrownMarginStitcher, OnlyTheLongestBorderIsTheMargin) {
  // A small open disc beside the bowl adds a short border.
  vtkSmartPointer<vtkPolyData> small = marginloops::Hemisphere(0.5, false, 16);
  vtkNew<vtkTransform> aside;
  aside->Translate(20, 0, 0);
  for (vtkIdType i = 0; i < small->GetNumberOfPoints(); ++i) {
    double p[3];
    small->GetPoint(i, p);
    aside->TransformPoint(p, p);
    small->GetPoints()->SetPoint(i, p);
  }
  Scene scene(4.0, small);
  xCrownMarginStitcher stitcher(scene.crown.get(), scene.bowl.get(), scene.axis, false);
  vtkNew<vtkPolyData> target;
  stitcher.Build(target, 0.5f, 0.0f, false);
  ASSERT_EQ(stitcher.GetRing()->GetNumberOfPoints(), 192);
  for (vtkIdType i = 0; i < 192; ++i) EXPECT_NEAR(std::hypot(stitcher.GetRing()->GetPoint(i)[0], stitcher.GetRing()->GetPoint(i)[1]), 4.0, 0.01);
}

TEST(CrownMarginStitcher, TiltedMarginKeepsTheCrownsOuterSheetWithOneRim) {
  // A closed crown flattened to a shallow underside (z 0 .. 6, radius 6) over a bowl of radius 4
  // sheared so that its rim rises by 2 * rise across the die: on the low side the underside lies
  // above the margin.
  for (double rise : {0.0, 2.0}) {
    SCOPED_TRACE(rise);
    Scene scene(4.0);
    vtkNew<vtkTransform> flatten;
    flatten->Translate(0, 0, 3);
    flatten->Scale(1, 1, 0.5);
    scene.crown->SetTransform(flatten->GetMatrix());
    vtkSmartPointer<vtkPolyData> bowl = marginloops::Hemisphere(4.0, false, 96);
    for (vtkIdType i = 0; i < bowl->GetNumberOfPoints(); ++i) {
      double p[3];
      bowl->GetPoint(i, p);
      p[2] += rise * p[0] / 4.0;
      bowl->GetPoints()->SetPoint(i, p);
    }
    scene.bowl = std::make_shared<xMeshLabel>("11", 3, 2, bowl, false);
    scene.runtime.document->GetObjects() = {scene.crown, scene.bowl};
    for (bool stitch : {false, true}) {
      SCOPED_TRACE(stitch);
      xCrownMarginStitcher stitcher(scene.crown.get(), scene.bowl.get(), scene.axis, false);
      vtkNew<vtkPolyData> target;
      stitcher.Build(target, 0.5f, 0.0f, stitch);
      ASSERT_GT(target->GetNumberOfPolys(), 0);
      if (stitch) {
        EXPECT_EQ(EdgeCount(target, true), 0) << "crown and bottom close into one surface";
        continue;
      }
      // Inside the die the crown's underside lies below z 1, its top above z 5.
      vtkIdType underside = 0;
      for (vtkIdType i = 0; i < target->GetNumberOfPoints(); ++i) {
        const double* p = target->GetPoint(i);
        if (std::hypot(p[0], p[1]) < 3.5 && p[2] < 3.0) ++underside;
      }
      EXPECT_EQ(underside, 0) << "no underside is left under the crown";
      vtkNew<vtkPoints> rim;
      xBoundaryStitcher::LongestRim(target, rim);
      ASSERT_GT(rim->GetNumberOfPoints(), 0);
      EXPECT_EQ(EdgeCount(target, true), rim->GetNumberOfPoints()) << "every open edge is on one rim";
      for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
        const double* p = rim->GetPoint(i);
        EXPECT_LT(std::hypot(std::hypot(p[0], p[1]) - 4.0, p[2] - rise * p[0] / 4.0), 0.05) << "on the margin";
      }
      double bounds[6];
      target->GetBounds(bounds);
      EXPECT_NEAR(bounds[5], 6.0, 1e-3) << "the top is the crown's";
    }
  }
}

TEST(CrownMarginStitcher, LowCrownKeepsItsOcclusalDipAndEndsInOneRim) {
  // The margin (radius 4 at z 3) lies inside the crown's body, and the crown's top sinks to z 2.5
  // at the centre, below the band of every margin point: the trim must not hole the top.
  Scene scene(4.0);
  scene.crown = std::make_shared<xMeshLabel>("11", 2, 1, marginloops::DippedCrown(3.5), false);
  vtkNew<vtkTransform> lift;
  lift->Translate(0, 0, 3);
  scene.bowl->SetTransform(lift->GetMatrix());
  scene.runtime.document->GetObjects() = {scene.crown, scene.bowl};
  for (bool stitch : {false, true}) {
    SCOPED_TRACE(stitch);
    xCrownMarginStitcher stitcher(scene.crown.get(), scene.bowl.get(), scene.axis, false);
    vtkNew<vtkPolyData> target;
    stitcher.Build(target, 0.5f, 0.0f, stitch);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    EXPECT_EQ(EdgeCount(target, false), 0) << "manifold";
    if (stitch) {
      EXPECT_EQ(EdgeCount(target, true), 0) << "crown and bottom close into one surface";
      continue;
    }
    vtkNew<vtkPoints> rim;
    xBoundaryStitcher::LongestRim(target, rim);
    ASSERT_GT(rim->GetNumberOfPoints(), 0);
    EXPECT_EQ(EdgeCount(target, true), rim->GetNumberOfPoints()) << "every open edge is on one rim";
    EXPECT_LT(MaxRimDistanceFromCircle(target, 4.0, 3.0), 0.02) << "the rim lies on the margin";
    double nearest = 1e9;
    for (vtkIdType i = 0; i < target->GetNumberOfPoints(); ++i) {
      const double* p = target->GetPoint(i);
      nearest = std::min(nearest, std::hypot(std::hypot(p[0], p[1]), p[2] - 2.5));
    }
    EXPECT_LT(nearest, 1e-3) << "the bottom of the dip is kept";
  }
}

TEST(CrownMarginStitcher, NothingWithoutDocumentOrAxis) {
  vltest::App();
  auto crown = std::make_shared<xMeshLabel>("11", 2, 1, SphereMesh(6, 16), false);
  auto bowl = std::make_shared<xMeshLabel>("11", 3, 2, marginloops::Hemisphere(4, false, 16), false);
  const float axis[3] = {0, 0, 1};
  vtkNew<vtkPolyData> target;
  xCrownMarginStitcher(crown.get(), bowl.get(), axis, false).Build(target, 0.5f, 0.0f, true);
  EXPECT_EQ(target->GetNumberOfPoints(), 0) << "no document";
  CADRuntimeFixture runtime;
  const float zero[3] = {0, 0, 0};
  xCrownMarginStitcher(crown.get(), bowl.get(), zero, false).Build(target, 0.5f, 0.0f, true);
  EXPECT_EQ(target->GetNumberOfPoints(), 0) << "no axis";
  xCrownMarginStitcher(nullptr, bowl.get(), axis, false).Build(target, 0.5f, 0.0f, true);
  EXPECT_EQ(target->GetNumberOfPoints(), 0) << "no crown";
}

TEST(CrownMarginStitcher, AWaxupEndingHighOverAStumpIsNotDraggedIntoIt) {
  // A coping-like waxup 0.3 over the stump that ends 2.6 above the margin, coarse (0.5 a step):
  // the bend carries its rim down 2.6 and, unchecked, drags its top's rim into the stump's
  // crease.  With a clearance set no point of it may end inside the stump, and its rim still
  // ends on the margin; without one the bend is as it was.
  CADRuntimeFixture runtime;
  vltest::App();
  const float axis[3] = {0, 0, 1};
  auto stump = std::make_shared<xMeshLabel>(
      "46", 3, 2, revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 0.1), 96), false);
  auto waxup = std::make_shared<xMeshLabel>(
      "46", 2, 1, revolvedstump::Revolve(revolvedstump::Sampled({{3.768, 2.6}, {3.094, 5.861}, {2.8, 6.1}, {0.0, 6.3}}, 0.5), 48), false);
  runtime.document->GetObjects() = {waxup, stump};
  auto Sunk = [](vtkPolyData* mesh) {
    vtkIdType inside = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      const double* p = mesh->GetPoint(i);
      const double r = std::hypot(p[0], p[1]);
      if (r < 3.99 && p[2] > 0.01 && p[2] < revolvedstump::StumpHeight(r) - 0.01) ++inside;
    }
    return inside;
  };
  for (const double clearance : {0.0, 0.1}) {
    SCOPED_TRACE(clearance);
    xCrownMarginStitcher stitcher(waxup.get(), stump.get(), axis, false);
    stitcher.SetKeepClear(clearance);
    vtkNew<vtkPolyData> target;
    stitcher.Build(target, 0.5f, 0.0f, false);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    EXPECT_LT(MaxRimDistanceFromCircle(target, 4.0, 0.0), 0.02) << "the rim lies on the margin";
    if (clearance > 0.0)
      EXPECT_EQ(Sunk(target), 0) << "no waxup point ends inside the stump";
    else
      EXPECT_GT(Sunk(target), 0) << "the unchecked bend sinks the waxup (the fixture shows the fault)";
  }
}

// A stump whose margin zigzags (90 points, every other one 0.15 further in), a waxup whose 40
// points round fall between the margin's points: with a clearance the
// waxup's rim lies on the margin's own line, as a join onto the margin's points needs it; the
// ring's chords of it would cut its corners.
TEST(CrownMarginStitcher, WithAClearanceTheRimLiesOnTheMarginsOwnLine) {
  CADRuntimeFixture runtime;
  vltest::App();
  const float axis[3] = {0, 0, 1};
  auto mesh = revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 0.1), 90);
  std::vector<std::array<double, 3>> margin;
  for (vtkIdType i = 0; i < 90; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    const double s = i % 2 ? 3.85 / 4.0 : 1.0;
    mesh->GetPoints()->SetPoint(i, p[0] * s, p[1] * s, p[2]);
    margin.push_back({p[0] * s, p[1] * s, p[2]});
  }
  auto stump = std::make_shared<xMeshLabel>("46", 3, 2, mesh, false);
  auto waxup = std::make_shared<xMeshLabel>(
      "46", 2, 1, revolvedstump::Revolve(revolvedstump::Sampled({{3.768, 2.6}, {3.094, 5.861}, {2.8, 6.1}, {0.0, 6.3}}, 0.5), 40), false);
  runtime.document->GetObjects() = {waxup, stump};
  // The farthest of the result's rim points from the margin's line.
  auto OffTheLine = [&margin](vtkPolyData* target) {
    vtkNew<vtkPoints> rim;
    xBoundaryStitcher::LongestRim(target, rim);
    double worst = rim->GetNumberOfPoints() > 0 ? 0.0 : 1e9;
    for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
      const double* p = rim->GetPoint(i);
      double nearest = 1e9;
      for (size_t k = 0; k < margin.size(); ++k) {
        const auto& a = margin[k];
        const auto& b = margin[(k + 1) % margin.size()];
        const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        const double t = std::clamp(vtkMath::Dot(ap, ab) / vtkMath::Dot(ab, ab), 0.0, 1.0);
        const double q[3] = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
        nearest = std::min(nearest, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
      }
      worst = std::max(worst, nearest);
    }
    return worst;
  };
  for (const double clearance : {0.0, 0.1}) {
    SCOPED_TRACE(clearance);
    xCrownMarginStitcher stitcher(waxup.get(), stump.get(), axis, false);
    stitcher.SetKeepClear(clearance);
    vtkNew<vtkPolyData> target;
    stitcher.Build(target, 0.5f, 0.0f, false);
    ASSERT_GT(target->GetNumberOfPolys(), 0);
    if (clearance > 0.0)
      EXPECT_LT(OffTheLine(target), 1e-5) << "on the margin's line";
    else
      EXPECT_GT(OffTheLine(target), 1e-3) << "on the ring's chords, as before (the fixture shows the corners cut)";
  }
}
