// The band that joins an open crown's rim to its bottom's rim, judged by CGAL.  Where the bottom's
// last row curls out over its rim and the crown's rim lies well above and outside it, the plain
// band climbs through that row; the cleared band takes the bottom's rim back there only, and the
// crown, band and bottom join into one closed surface that does not cross itself, also when the
// bottom's merge joins them.

#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../RevolvedStump.h"
#include "FinishedBottomFixture.h"
#include "xBandBottomCrossings.h"
#include "xBoundaryStitcher.h"
#include "xReconstructionBottom.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkCleanPolyData.h>

#include <array>
#include <cmath>
#include <memory>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr int kSectors = 120;
constexpr int kRings = 30;
constexpr double kRadius = 3.0;
constexpr double kPi = 3.14159265358979323846;
// The stretch of the rim (about the +x axis) where the bottom's second ring curls out over its rim,
// as far and as high as on the lingual margin of a lower molar's inlay: 0.03 mm out, 0.015 mm up.
constexpr double kCurlHalfAngle = 0.25;
constexpr double kCurlOut = 0.03;
constexpr double kCurlUp = 0.015;

double Angle(int s) { return 2.0 * kPi * s / kSectors; }
double Wrapped(double a) { return std::atan2(std::sin(a), std::cos(a)); }

// A flat disc of rings about the z axis, a centre point first; with curl the second ring from the
// rim bends out over the rim along the stretch, tapering off at its ends.
vtkSmartPointer<vtkPolyData> Bottom(bool curl) {
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  for (int k = 1; k <= kRings; ++k)
    for (int s = 0; s < kSectors; ++s) {
      double r = kRadius * k / kRings;
      double z = 0;
      const double t = Wrapped(Angle(s)) / kCurlHalfAngle;
      if (curl && k == kRings - 1 && std::abs(t) < 1) {
        const double w = 1 - t * t;
        r += w * (kRadius / kRings + kCurlOut);
        z = w * kCurlUp;
      }
      points->InsertNextPoint(r * std::cos(Angle(s)), r * std::sin(Angle(s)), z);
    }
  const auto Id = [](int k, int s) { return vtkIdType(k == 0 ? 0 : 1 + (k - 1) * kSectors + (s % kSectors)); };
  vtkNew<vtkCellArray> polys;
  for (int s = 0; s < kSectors; ++s) {
    const vtkIdType fan[3] = {Id(0, 0), Id(1, s), Id(1, s + 1)};
    polys->InsertNextCell(3, fan);
    for (int k = 1; k < kRings; ++k) {
      const vtkIdType a[3] = {Id(k, s), Id(k + 1, s), Id(k + 1, s + 1)};
      const vtkIdType b[3] = {Id(k, s), Id(k + 1, s + 1), Id(k, s + 1)};
      polys->InsertNextCell(3, a);
      polys->InsertNextCell(3, b);
    }
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

// Crowns are revolved sparser than the bottom's rim, as a designed crown's is, their points a
// half sector off the x axis, and closed by an apex over their last ring.
constexpr int kCrownSectors = 97;

vtkSmartPointer<vtkPolyData> RevolvedAroundTheBottom(std::vector<std::array<double, 2>> profile, double apex) {
  profile.push_back({0.0, apex});
  return revolvedstump::Revolve(profile, kCrownSectors, 0.5);
}

// An open dome whose rim runs 0.1 mm outside the bottom's rim and 0.3 mm above it.
vtkSmartPointer<vtkPolyData> Crown() {
  constexpr int kLevels = 12;
  std::vector<std::array<double, 2>> profile;
  for (int j = 0; j < kLevels; ++j) {
    const double phi = 0.5 * kPi * j / kLevels;
    profile.push_back({(kRadius + 0.1) * std::cos(phi), 0.3 + 2.0 * std::sin(phi)});
  }
  return RevolvedAroundTheBottom(profile, 2.3);
}

enum class LowerEdge { kPlain, kHooked, kFoldedDeep };

// An open crown standing round the flat bottom as a surface of revolution, its rim first.  Hooked,
// its lower edge reaches 0.2 mm below the margin and turns in and up to the rim, which lies inside
// the wall and 0.4 mm over the margin, as a crown's lower rows do beside a steep stretch of the
// margin: the span from the rim down to the margin passes through the hook.  Folded deep, the same
// hook turns up to its rim in ten rows instead of one, more than the join takes back.  Plain, the
// wall comes straight down to a rim outside and over the margin.
vtkSmartPointer<vtkPolyData> RevolvedCrown(LowerEdge edge) {
  const std::vector<std::array<double, 2>> wall{{3.4, -0.2}, {3.6, 0.5}, {3.6, 1.5}, {2.5, 2.6}};
  std::vector<std::array<double, 2>> profile;
  switch (edge) {
    case LowerEdge::kPlain:
      return RevolvedAroundTheBottom({{3.3, 0.4}, {3.5, 0.8}, {3.6, 1.5}, {2.5, 2.6}}, 3.0);
    case LowerEdge::kHooked:
      profile = {{3.3, 0.4}, {3.05, 0.3}};
      break;
    case LowerEdge::kFoldedDeep:
      for (int k = 0; k <= 10; ++k) profile.push_back({3.3 - 0.025 * k, 0.4 - 0.01 * k});
      break;
  }
  profile.insert(profile.end(), wall.begin(), wall.end());
  return RevolvedAroundTheBottom(profile, 3.0);
}

// The band from the crown's rim to the bottom's laid straight, with no rim taken back, started at
// the first point of the bottom's rim as the merge starts it.
bool PlainBand(vtkPolyData* crown, vtkPolyData* bottom, vtkPolyData* band) {
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(bottom, rim);
  double first[3];
  rim->GetPoint(0, first);
  const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
  const float up[3] = {0, 0, 1};
  return xBoundaryStitcher(up, 1.0f, 1).Stitch(crown, bottom, band, false, start);
}

// The parts welded into one mesh.  The plain (single-threaded) cleaner: the threaded one's merge
// within a tolerance depends on how its threads order the points, and now and then welded the
// same parts into a mesh with a few crossings and open edges.
vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* crown, vtkPolyData* bottom, vtkPolyData* band) {
  vtkNew<vtkAppendPolyData> append;
  for (vtkPolyData* part : {crown, bottom, band}) append->AddInputData(part);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->ToleranceIsAbsoluteOn();
  clean->SetAbsoluteTolerance(1e-6);
  clean->Update();
  vtkSmartPointer<vtkPolyData> joined = clean->GetOutput();
  return joined;
}

size_t CrossingPairs(vtkPolyData* mesh) {
  const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(pairs));
  return pairs.size();
}

vtkIdType OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

}  // namespace

TEST(BandBottomCrossingsPeer, TheBandIsLaidClearOfABottomCurledOverItsRimAndLeavesASoundBottomAlone) {
  const double up[3] = {0, 0, 1};
  for (const bool curl : {true, false}) {
    SCOPED_TRACE(curl ? "curled rim" : "sound rim");
    auto crown = Crown();
    auto bottom = Bottom(curl);
    ASSERT_EQ(CrossingPairs(bottom), 0u);
    const vtkIdType before = bottom->GetNumberOfPolys();

    // The plain band, started at the bottom's rim as the merge starts it.
    vtkNew<vtkPolyData> plain;
    ASSERT_TRUE(PlainBand(crown, bottom, plain));
    const size_t plainPairs = CrossingPairs(Joined(crown, bottom, plain));
    EXPECT_EQ(plainPairs > 0, curl);
    EXPECT_EQ(BottomTrianglesCrossedByBand(plain, bottom).empty(), !curl);

    vtkNew<vtkPolyData> band;
    StitchRimsClearOfBottom(crown, bottom, up, band);
    auto joined = Joined(crown, bottom, band);
    EXPECT_EQ(CrossingPairs(joined), 0u);
    EXPECT_EQ(OpenEdges(joined), 0);
    EXPECT_TRUE(BottomTrianglesCrossedByBand(band, bottom).empty());
    if (!curl) {
      EXPECT_EQ(bottom->GetNumberOfPolys(), before);
      EXPECT_EQ(band->GetNumberOfPolys(), plain->GetNumberOfPolys());
      continue;
    }
    // Only the rim along the curl was taken back: every triangle lost lay at the rim there.
    auto sound = Bottom(true);
    EXPECT_LT(bottom->GetNumberOfPolys(), before);
    std::vector<std::array<double, 3>> kept;
    for (vtkIdType p = 0; p < bottom->GetNumberOfPoints(); ++p) {
      double q[3];
      bottom->GetPoint(p, q);
      kept.push_back({q[0], q[1], q[2]});
    }
    int lostOutside = 0;
    for (vtkIdType p = 0; p < sound->GetNumberOfPoints(); ++p) {
      double q[3];
      sound->GetPoint(p, q);
      bool found = false;
      for (const auto& k : kept) found = found || (k[0] == q[0] && k[1] == q[1] && k[2] == q[2]);
      const double a = std::abs(std::atan2(q[1], q[0]));
      const double r = std::hypot(q[0], q[1]);
      if (!found && (a > kCurlHalfAngle + 0.2 / kRadius + 0.05 || r < kRadius - 2.5 * kRadius / kRings)) ++lostOutside;
    }
    EXPECT_EQ(lostOutside, 0);
  }
}

TEST(BandBottomCrossingsPeer, MergeClosesAnOpenCrownOverACurledBottomRimWithoutCrossingItself) {
  FinishedBottomFixture f;
  ASSERT_TRUE(f.created);
  f.created->SetMesh(Bottom(true), true);
  auto crown = Crown();
  auto merged = std::make_shared<xMeshLabel>("11", 5, f.crown->GetId() + 1, crown.Get(), false);
  f.runtime.document->GetObjects().push_back(merged);
  f.bottom->SetMergedId(merged->GetId());
  ASSERT_TRUE(f.bottom->Merge(false, false, false));
  vtkNew<vtkPolyData> joined;
  merged->GetWorldMesh(joined);
  EXPECT_EQ(OpenEdges(joined), 0);
  EXPECT_EQ(CrossingPairs(joined), 0u);
}

TEST(BandBottomCrossingsPeer, ACrownWhoseLowerEdgeHooksUnderItsRimIsJoinedFromBelowTheHookAndAPlainOneIsLeftAlone) {
  const double up[3] = {0, 0, 1};
  for (const bool hooked : {true, false}) {
    SCOPED_TRACE(hooked ? "hooked lower edge" : "plain lower edge");
    auto crown = RevolvedCrown(hooked ? LowerEdge::kHooked : LowerEdge::kPlain);
    auto bottom = Bottom(false);
    ASSERT_EQ(CrossingPairs(crown), 0u);
    ASSERT_TRUE(BottomTrianglesCrossedByBand(crown, bottom).empty()) << "the crown stands clear of its bottom";
    const vtkIdType before = crown->GetNumberOfPolys();

    // The band straight from the rim, as the merge laid it: through the hook.
    vtkNew<vtkPolyData> plain;
    ASSERT_TRUE(PlainBand(crown, bottom, plain));
    EXPECT_EQ(BottomTrianglesCrossedByBand(plain, crown).empty(), !hooked);

    // The merge's join: the crown's rim is taken back past the hook, and crown, band and bottom
    // close into one surface that does not cross itself.
    vtkNew<vtkPolyData> band;
    xReconstructionBottom::StitchOpenCrownToBottom(crown, bottom, up, band);
    EXPECT_TRUE(BottomTrianglesCrossedByBand(band, crown).empty());
    EXPECT_TRUE(BottomTrianglesCrossedByBand(band, bottom).empty());
    auto joined = Joined(crown, bottom, band);
    EXPECT_EQ(CrossingPairs(joined), 0u);
    EXPECT_EQ(OpenEdges(joined), 0);
    if (hooked) {
      // Only the turned-in rows went: the crown keeps its wall and its lower edge below the margin.
      EXPECT_LT(crown->GetNumberOfPolys(), before);
      EXPECT_GE(crown->GetNumberOfPolys(), before - 2 * kCrownSectors);
      double bounds[6];
      crown->GetBounds(bounds);
      EXPECT_NEAR(bounds[4], -0.2, 1e-6);
    } else {
      EXPECT_EQ(crown->GetNumberOfPolys(), before);
    }
  }
}

// A crown whose lower edge turns in under its rim over more rows than the join takes back: from
// what is left of the rim the band still passes through the fold.  The merge refuses it, leaves it
// as it was and tells the user which tooth and that its lower edge cannot be joined to the margin.
TEST(BandBottomCrossingsPeer, ACrownFoldedUnderItsRimDeeperThanTheJoinTakesBackIsRefusedAtItsLowerEdge) {
  auto crown = RevolvedCrown(LowerEdge::kFoldedDeep);
  {
    const double up[3] = {0, 0, 1};
    auto bottom = Bottom(false);
    ASSERT_EQ(CrossingPairs(crown), 0u);
    ASSERT_TRUE(BottomTrianglesCrossedByBand(crown, bottom).empty()) << "the crown stands clear of its bottom";
    ASSERT_LT(CrownRimHeightOverBottomRim(crown, bottom, up), 1.0) << "its rim reaches down to the margin";
    vtkNew<vtkPolyData> copy, band;
    copy->DeepCopy(crown);
    xReconstructionBottom::StitchOpenCrownToBottom(copy, bottom, up, band);
    ASSERT_FALSE(BottomTrianglesCrossedByBand(band, copy).empty()) << "the join cannot take the fold back";
  }

  FinishedBottomFixture f;
  ASSERT_TRUE(f.created);
  f.created->SetMesh(Bottom(false), true);
  auto merged = std::make_shared<xMeshLabel>("46", 5, f.crown->GetId() + 1, crown.Get(), false);
  f.runtime.document->GetObjects().push_back(merged);
  f.bottom->SetMergedId(merged->GetId());
  const vtkIdType cells = merged->GetMesh()->GetNumberOfPolys();
  vltest::MessageRecorder messages;
  EXPECT_FALSE(f.bottom->Merge(false, false, false));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, QStringLiteral("Crown & bridge error"));
  EXPECT_EQ(messages.Messages()[0].text,
            QStringLiteral("The crown 46 could not be created:\nThe crown's lower edge cannot be joined to the margin "
                           "without crossing the crown; widen or enlarge the crown at its lower edge at Teeth "
                           "Placement."));
  EXPECT_EQ(merged->GetMesh()->GetNumberOfPolys(), cells) << "the crown is left as it was";
}
