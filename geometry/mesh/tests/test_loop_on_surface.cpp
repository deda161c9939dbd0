#include <gtest/gtest.h>

#include "RimMeshes.h"
#include "xLoopOnSurface.h"
#include "xLoopSurfaceFrames.h"
#include "xMeshAccess.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

// The mesh's rim as points in order.
vtkSmartPointer<vtkPoints> Rim(vtkPolyData* mesh) {
  vtkNew<xPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  KeepLongestOrShortestLine(loops, false);
  auto rim = vtkSmartPointer<vtkPoints>::New();
  rim->SetDataTypeToFloat();
  vtkNew<vtkIdList> ids;
  loops->GetLines()->GetCellAtId(0, ids);
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
  for (vtkIdType i = 0; i < count; ++i) rim->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
  return rim;
}

void Extremes(vtkPoints* points, double& minRadius, double& maxRadius, double& minZ, double& maxZ) {
  minRadius = minZ = 1e30;
  maxRadius = maxZ = -1e30;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    minRadius = std::min(minRadius, r);
    maxRadius = std::max(maxRadius, r);
    minZ = std::min(minZ, p[2]);
    maxZ = std::max(maxZ, p[2]);
  }
}

vtkIdType OpenEdges(vtkPolyData* mesh, bool nonManifold) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->SetBoundaryEdges(!nonManifold);
  edges->SetNonManifoldEdges(nonManifold);
  edges->Update();
  return edges->GetOutput()->GetNumberOfLines();
}

bool ConsistentlyWound(vtkPolyData* mesh) {
  std::set<std::pair<vtkIdType, vtkIdType>> seen;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    for (vtkIdType k = 0; k < 3; ++k)
      if (!seen.insert({ids->GetId(k), ids->GetId((k + 1) % 3)}).second) return false;
  }
  return true;
}

}  // namespace

TEST(LoopSurfaceFrames, AtARimTheNormalTurnedAboutTheAxisPointsOutOverTheSurface) {
  // Both windings of the disc, and the rim given either way round: e(normal) turned by -90
  // degrees about d is the outward radial direction; without the flag e is that direction.
  for (const bool flipped : {false, true}) {
    auto disc = rimtest::Disc(5.0, 60, 3);
    if (flipped) FlipTriangles(disc);
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << flipped << " " << reversed);
      auto rim = Rim(disc);
      if (reversed) {
        vtkNew<vtkPoints> back;
        for (vtkIdType i = rim->GetNumberOfPoints() - 1; i >= 0; --i) back->InsertNextPoint(rim->GetPoint(i));
        rim->DeepCopy(back);
      }
      std::vector<float> axes, normals, outward;
      ASSERT_TRUE(ComputeLoopSurfaceFrames(disc, rim, nullptr, axes, normals, true));
      ASSERT_TRUE(ComputeLoopSurfaceFrames(disc, rim, nullptr, axes, outward, false));
      ASSERT_EQ(axes.size(), 3u * static_cast<size_t>(rim->GetNumberOfPoints()));
      for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); i += 7) {
        double p[3];
        rim->GetPoint(i, p);
        const double radial[3] = {p[0] / 5.0, p[1] / 5.0, 0.0};
        const float* e = &outward[3 * static_cast<size_t>(i)];
        const float* n = &normals[3 * static_cast<size_t>(i)];
        const float* d = &axes[3 * static_cast<size_t>(i)];
        EXPECT_GT(radial[0] * e[0] + radial[1] * e[1], 0.99);
        EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-3);
        // n x d is the normal turned by -90 degrees about d.
        float turned[3];
        vtkMath::Cross(n, d, turned);
        EXPECT_GT(radial[0] * turned[0] + radial[1] * turned[1], 0.99);
      }
    }
  }
}

TEST(OffsetLoopOnSurface, OutwardBeyondTheRimOrInwardOntoTheSurface) {
  struct Case {
    const char* name;
    bool cup;
    float distance;
    double radius, z;  // where every moved point should lie
  };
  // Positive: along the surface's tangent beyond the rim (in the disc's plane, straight down from
  // the cup's equator); negative: back over the surface, mapped onto it.
  const Case cases[] = {{"disc out", false, 0.5f, 5.5, 0.0},
                        {"disc in", false, -0.5f, 4.5, 0.0},
                        {"cup out", true, 0.5f, 5.0, -0.5},
                        {"cup in", true, -0.5f, std::sqrt(25.0 - 0.25), 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = c.cup ? rimtest::Cup(5.0, 240, 40) : rimtest::Disc(5.0, 240, 10);
    auto rim = Rim(mesh);
    vtkNew<vtkPoints> out;
    OffsetLoopOnSurface(mesh, rim, out, c.distance, nullptr, false, 1, 1);
    ASSERT_EQ(out->GetNumberOfPoints(), rim->GetNumberOfPoints());
    double minR, maxR, minZ, maxZ;
    Extremes(out, minR, maxR, minZ, maxZ);
    EXPECT_NEAR(minR, c.radius, 0.02);
    EXPECT_NEAR(maxR, c.radius, 0.02);
    EXPECT_NEAR(minZ, c.z, 0.02);
    EXPECT_NEAR(maxZ, c.z, 0.02);
    // One point per loop point, in the loop's order: each lies beside its own.
    for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); i += 11) {
      double a[3], b[3];
      rim->GetPoint(i, a);
      out->GetPoint(i, b);
      EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), std::fabs(c.distance) + 0.05);
    }
  }
}

TEST(OffsetLoopOnSurface, AReferenceOpposedToTheSideTurnsTheStep) {
  // On the disc's rim the step is radial.  A reference of (-1, 0, 0.2) lies more than a right
  // angle from it at (5, 0, 0): there the step becomes the reference turned by -90 degrees about
  // the rim's axis, (0.2, 0, 1) normalised; at (-5, 0, 0) it agrees and the step stays radial.
  // Inward, the reference counts negated: the two points swap roles, the turn going +90 degrees.
  auto disc = rimtest::Disc(5.0, 120, 4);
  auto rim = Rim(disc);
  const float reference[3] = {-1.0f, 0.0f, 0.2f};
  const double norm = std::sqrt(1.04);
  struct Case {
    bool inward;
    double east[3], west[3];
  };
  const Case cases[] = {{false, {5.0 + 0.2 / norm, 0, 1.0 / norm}, {-6.0, 0, 0}},
                        {true, {6.0, 0, 0}, {-5.0 - 0.2 / norm, 0, -1.0 / norm}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inward);
    vtkNew<vtkPoints> out;
    OffsetLoopOnSurface(disc, rim, out, 1.0f, reference, c.inward, 0, 1);
    ASSERT_EQ(out->GetNumberOfPoints(), 120);
    for (vtkIdType i = 0; i < 120; ++i) {
      double p[3], q[3];
      rim->GetPoint(i, p);
      out->GetPoint(i, q);
      const double* expected = p[0] > 4.999 ? c.east : (p[0] < -4.999 ? c.west : nullptr);
      if (!expected) continue;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], expected[k], 1e-3) << k;
    }
  }
}

TEST(BuildLoopBand, AloneOrJoinedTheBandClosesRoundTheRimAndFacesAsTheMesh) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    auto cup = rimtest::Cup(5.0, 120, 12);
    if (flipped) FlipTriangles(cup);
    auto rim = Rim(cup);
    const vtkIdType n = cup->GetNumberOfPoints(), triangles = cup->GetNumberOfPolys();

    vtkNew<vtkPolyData> band;
    BuildLoopBand(cup, rim, 0.25f, nullptr, false, false, 2, 2, band);
    EXPECT_EQ(band->GetNumberOfPoints(), 240);
    EXPECT_EQ(band->GetNumberOfPolys(), 240);
    EXPECT_EQ(OpenEdges(band, false), 240);  // the two rims of a closed ring
    EXPECT_TRUE(ConsistentlyWound(band));

    // Joined in place: the mesh's points then the offset's, the mesh's triangles then the band's.
    BuildLoopBand(cup, rim, 0.25f, nullptr, true, false, 2, 2, cup);
    ASSERT_EQ(cup->GetNumberOfPoints(), n + 120);
    EXPECT_EQ(cup->GetNumberOfPolys(), triangles + 240);
    EXPECT_EQ(OpenEdges(cup, false), 120);
    EXPECT_EQ(OpenEdges(cup, true), 0);
    EXPECT_TRUE(ConsistentlyWound(cup));
    double bounds[6];
    cup->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -0.25, 0.01);
  }
}

TEST(BuildLoopBand, TooShortALoopOrAnEmptyMeshLeavesTheOutputAlone) {
  auto cup = rimtest::Cup(5.0, 24, 4);
  vtkNew<vtkPolyData> out;
  out->DeepCopy(cup);
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(5, 0, 0);
  two->InsertNextPoint(0, 5, 0);
  BuildLoopBand(cup, two, 0.25f, nullptr, true, false, 1, 1, out);
  EXPECT_EQ(out->GetNumberOfPoints(), cup->GetNumberOfPoints());
  EXPECT_EQ(out->GetNumberOfPolys(), cup->GetNumberOfPolys());
  vtkNew<vtkPolyData> empty;
  BuildLoopBand(empty, Rim(cup), 0.25f, nullptr, false, false, 1, 1, out);
  EXPECT_EQ(out->GetNumberOfPolys(), cup->GetNumberOfPolys());
  vtkNew<vtkPoints> none;
  OffsetLoopOnSurface(empty, Rim(cup), none, 0.5f, nullptr, false, 1, 1);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);
}
