// The emergence profiles of two walked implant sites (teeth 34 and 36, healed gum), whose crown
// bottoms sink about 0.27 mm below their rims, judged by CGAL's self-intersection test on the
// profile and the bottom taken as one surface.  At 34 the line kept outside the rim by the depth
// the bottom sinks is enough; at 36 the wall under the rim reaches further out where the rim
// turns sharply, and the profile on that line still grazes it: the line is then kept further out
// until the profile misses the bottom.  Each bottom is the walked one lightened: 34 to its band
// within 0.8 mm of the rim, 36 with that band kept as walked and the rest thinned, so that its rim
// stays its longest border.  Then the check made on a profile edited by hand.  Last, lines that
// no point of lies under the rim: on a bottom that sinks they are checked all the same.

#include "../../../tests/ShrinkOpsFixture.h"
#include "xCgalJudges.h"
#include "MessageSink.h"
#include "xMeshAppend.h"
#include "xEmergenceLine.h"
#include "xEmergencyProfile.h"
#include "xSunkenSiteProfile.h"
#include "xMeshAppend.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kData = std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/";

vtkSmartPointer<vtkPolyData> ReadBottom(const std::string& name) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((kData + name).c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  return clean->GetOutput();
}

// The bottom's rim (its first rimPoints rows) and the emergence line as drawn (the rest).
std::pair<vtkSmartPointer<vtkPoints>, vtkSmartPointer<vtkPoints>> ReadCurves(const std::string& name, int rimPoints) {
  auto rim = vtkSmartPointer<vtkPoints>::New();
  auto line = vtkSmartPointer<vtkPoints>::New();
  line->SetDataTypeToFloat();
  std::ifstream in(kData + name);
  std::string text;
  int count = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream row(text);
    double p[3];
    row >> p[0] >> p[1] >> p[2];
    (count++ < rimPoints ? rim : line)->InsertNextPoint(p);
  }
  return {rim, line};
}

// CGAL's crossing pairs of the profile and the bottom taken as one surface, joined along the rim
// they share as the crown's bottom surface joins them (points within a millionth of the box's
// diagonal merged: the profile's first ring comes back from its frame a rounding off the rim).
std::size_t CrossingPairs(vtkPolyData* profile, vtkPolyData* bottom) {
  vtkNew<vtkPolyData> joined;
  std::vector<vtkPolyData*> parts{bottom, profile};
  ::AppendMeshes(parts, joined, false, false, false);
  const vltest::CgalMesh mesh = cgaljudge::ToMesh(joined);
  const cgaljudge::FacePairs pairs = cgaljudge::SelfIntersections(mesh);
  return pairs.size();
}

struct Site {
  const char* tooth;
  const char* bottom;
  const char* curves;
  int rimPoints;
  float axis[3];
  bool depthIsEnough;  // the line kept out by the sinking depth already clears the wall
};

const Site kSites[] = {
    {"34", "bottom34_sunken_rim.stl", "emergence_line_34.txt", 107, {-0.0709035546f, 0.0336737186f, 0.996914625f}, true},
    {"36", "bottom36_sunken.stl", "emergence_line_36.txt", 143, {-0.0729824603f, 0.0102073243f, 0.997281015f}, false},
};

}  // namespace

TEST(SunkenSiteProfilePeer, TheLineIsKeptFurtherOutOnlyWhereTheProfileWouldStillCrossTheBottom) {
  for (const Site& site : kSites) {
    SCOPED_TRACE(site.tooth);
    const vtkSmartPointer<vtkPolyData> bottom = ReadBottom(site.bottom);
    auto [rim, line] = ReadCurves(site.curves, site.rimPoints);
    ASSERT_EQ(rim->GetNumberOfPoints(), site.rimPoints);
    ASSERT_GT(line->GetNumberOfPoints(), 50);

    // The line kept out by the sinking depth alone: clear at 34, still crossing at 36.
    vtkNew<vtkPoints> byDepth;
    byDepth->DeepCopy(line);
    ASSERT_GT(KeepEmergenceLineOutsideSunkenBottom(rim, bottom, site.axis, byDepth), 0);
    xEmergencyProfile first(rim, byDepth, site.axis);
    const std::size_t firstPairs = CrossingPairs(first.GetProfileMesh(), bottom);
    if (site.depthIsEnough)
      EXPECT_EQ(firstPairs, 0u);
    else
      EXPECT_GT(firstPairs, 20u);

    vtkNew<vtkPoints> drawn;
    drawn->DeepCopy(line);
    const xSunkenSiteProfile built = BuildSunkenSiteProfile(rim, bottom, site.axis, line);
    ASSERT_TRUE(built.profile);
    ASSERT_GT(built.profile->GetProfileMesh()->GetNumberOfPolys(), 0);
    EXPECT_GT(built.moved, 0);
    EXPECT_FALSE(built.crosses);
    EXPECT_EQ(CrossingPairs(built.profile->GetProfileMesh(), bottom), 0u);
    if (site.depthIsEnough)
      EXPECT_EQ(built.extraRoom, 0.0) << "no wider than the sinking depth needs";
    else
      EXPECT_GT(built.extraRoom, 0.0);
    EXPECT_LE(built.extraRoom, 0.8 + 1e-9);

    // The drawn line is the caller's and stays as drawn; each point of the kept line moved out
    // across the axis only, by under a millimetre and a half.
    vtkPoints* top = built.line;
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetNumberOfPoints(), line->GetNumberOfPoints());
    for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
      double before[3], after[3], asDrawn[3];
      line->GetPoint(i, before);
      drawn->GetPoint(i, asDrawn);
      ASSERT_EQ(vtkMath::Distance2BetweenPoints(before, asDrawn), 0.0) << i;
      top->GetPoint(i, after);
      const double d[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
      EXPECT_NEAR(d[0] * site.axis[0] + d[1] * site.axis[1] + d[2] * site.axis[2], 0.0, 1e-4) << i;
      EXPECT_LT(vtkMath::Norm(d), 1.5) << i;
    }
  }
}

// The same 36 through the step that builds the profiles, as the crown merge, the minimal
// thickness and the abutment's join then take it: the bottom surface (bottom and profile) the
// crown is closed over no longer crosses itself.
TEST(SunkenSiteProfilePeer, TheBottomSurfaceOfTheDetectedProfileDoesNotCrossItself) {
  const Site& site = kSites[1];
  shrinkfixture::Fixture f;
  xCrownBottom* bottom = f.record.GetCrownBottom(0);
  ASSERT_TRUE(bottom);
  xMeshLabel* created = f.Find(bottom->CreatedId);
  const vtkSmartPointer<vtkPolyData> walked = ReadBottom(site.bottom);
  created->SetMesh(walked, true);
  const double axis[3] = {site.axis[0], site.axis[1], site.axis[2]};
  created->SetUndercutDir(axis);
  auto [rim, line] = ReadCurves(site.curves, site.rimPoints);
  xMarginLine* drawn = f.record.FindToothById(0)->GetMarginLine(1);
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
    const double* p = line->GetPoint(i);
    drawn->AddLinePoint({float(p[0]), float(p[1]), float(p[2])});
  }

  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  ASSERT_TRUE(f.record.CreateEmergencyProfiles());
  ASSERT_TRUE(bottom->EmergencyProfile && bottom->EmergencyProfile->GetMeshLabel());
  vtkNew<vtkPolyData> surface;
  bottom->BuildSurface(surface);
  ASSERT_GT(surface->GetNumberOfPolys(), walked->GetNumberOfPolys());
  const vltest::CgalMesh mesh = cgaljudge::ToMesh(surface);
  const cgaljudge::FacePairs pairs = cgaljudge::SelfIntersections(mesh);
  EXPECT_EQ(pairs.size(), 0u);
  // The line the user drew stays as drawn; only the profile is built on the kept one.
  ASSERT_EQ(drawn->GetLinePoints().size(), size_t(line->GetNumberOfPoints()));
  EXPECT_FLOAT_EQ(drawn->GetLinePoints().front()[0], float(line->GetPoint(0)[0]));
}

// The check made when the profile step is left, judged by CGAL on 36's detected profile with one
// point of its top ring (the emergence line) moved by hand across the axis, as the editing tool
// moves it: it names the profile exactly when CGAL finds the profile and the bottom crossing.
// Near this rim a point need not go in for the profile to cross: moved 0.3 mm out, it crosses
// the bottom too.
TEST(SunkenSiteProfilePeer, TheCheckOfAnEditedProfileAgreesWithCgal) {
  const Site& site = kSites[1];
  const vtkSmartPointer<vtkPolyData> bottom = ReadBottom(site.bottom);
  auto [rim, line] = ReadCurves(site.curves, site.rimPoints);
  struct Case {
    const char* what;
    double outwards;  // mm across the axis, away from the rim's centre
    bool crosses;
  };
  const Case cases[] = {{"as detected", 0.0, false}, {"in under the rim", -1.5, true}, {"a little out", 0.1, false},
                        {"further out", 0.3, true}};
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) centre[k] += rim->GetPoint(i)[k] / double(rim->GetNumberOfPoints());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const xSunkenSiteProfile built = BuildSunkenSiteProfile(rim, bottom, site.axis, line);
    ASSERT_TRUE(built.profile && !built.crosses);
    vtkPoints* top = built.profile->GetRing(built.profile->GetFurtherRingCount());
    ASSERT_TRUE(top);
    double p[3];
    top->GetPoint(3, p);
    double away[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double axis[3] = {site.axis[0], site.axis[1], site.axis[2]};
    const double along = vtkMath::Dot(away, axis);
    for (int k = 0; k < 3; ++k) away[k] -= along * axis[k];
    vtkMath::Normalize(away);
    for (int k = 0; k < 3; ++k) p[k] += c.outwards * away[k];
    top->SetPoint(3, p);
    top->Modified();
    built.profile->SetShapes(0, 0);

    vtkPolyData* profile = built.profile->GetProfileMesh();
    const std::size_t pairs = CrossingPairs(profile, bottom);
    const vltest::CgalMesh alone = cgaljudge::ToMesh(profile);
    const cgaljudge::FacePairs own = cgaljudge::SelfIntersections(alone);
    EXPECT_EQ(own.size(), 0u) << "what crosses is the bottom, not the profile itself";
    EXPECT_EQ(pairs > 0, c.crosses) << pairs;
    EXPECT_EQ(ProfileCrossesSunkenBottom(rim, bottom, site.axis, profile), pairs > 0);
  }
}

namespace {

// A bottom that sinks 0.4 mm below its rim (radius 3 at height 0) and hangs out under it like a
// cap: its top sheet runs out, barely falling, to radius 5, its wall down to -0.4, and its floor
// back in to the axis.  A line drawn at radius 5.5 below the rim lies beyond every clearance the
// building tries, so none of its points is moved, yet the profile from the rim to it leaves
// through the cap's wall.
constexpr int kCapSteps = 72;
constexpr double kCapRings[][2] = {{3.0, 0.0}, {5.0, -0.02}, {5.0, -0.4}, {2.0, -0.4}};

vtkSmartPointer<vtkPoints> Circle(double radius, double height) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < kCapSteps; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / kCapSteps;
    points->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), height);
  }
  return points;
}

vtkSmartPointer<vtkPolyData> Cap() {
  vtkNew<vtkPoints> points;
  for (const auto& ring : kCapRings) {
    const vtkSmartPointer<vtkPoints> circle = Circle(ring[0], ring[1]);
    for (vtkIdType i = 0; i < circle->GetNumberOfPoints(); ++i) points->InsertNextPoint(circle->GetPoint(i));
  }
  const vtkIdType centre = points->InsertNextPoint(0.0, 0.0, -0.4);
  vtkNew<vtkCellArray> triangles;
  const auto at = [](int ring, int i) { return vtkIdType(ring * kCapSteps + (i % kCapSteps)); };
  for (int ring = 0; ring + 1 < int(std::size(kCapRings)); ++ring)
    for (int i = 0; i < kCapSteps; ++i) {
      const vtkIdType a[3] = {at(ring, i), at(ring + 1, i), at(ring + 1, i + 1)};
      const vtkIdType b[3] = {at(ring, i), at(ring + 1, i + 1), at(ring, i + 1)};
      triangles->InsertNextCell(3, a);
      triangles->InsertNextCell(3, b);
    }
  const int last = int(std::size(kCapRings)) - 1;
  for (int i = 0; i < kCapSteps; ++i) {
    const vtkIdType c[3] = {at(last, i), centre, at(last, i + 1)};
    triangles->InsertNextCell(3, c);
  }
  auto cap = vtkSmartPointer<vtkPolyData>::New();
  cap->SetPoints(points);
  cap->SetPolys(triangles);
  return cap;
}

const float kUp[3] = {0.0f, 0.0f, 1.0f};

}  // namespace

// No point of either line lies under the rim or within the clearance of it, so a check made only
// after a point was moved never ran: 36's line (already kept out by the sinking depth and a
// little more) still grazes the wall, and the cap's line runs through it at every room.
TEST(SunkenSiteProfilePeer, ABottomThatSinksIsCheckedWhenNoPointOfTheLineWasMoved) {
  {
    SCOPED_TRACE("36, clear of the clearance by 0.02 mm");
    const Site& site = kSites[1];
    const vtkSmartPointer<vtkPolyData> bottom = ReadBottom(site.bottom);
    auto [rim, line] = ReadCurves(site.curves, site.rimPoints);
    ASSERT_GT(KeepEmergenceLineOutsideSunkenBottom(rim, bottom, site.axis, line, 0.02), 0);
    vtkNew<vtkPoints> again;
    again->DeepCopy(line);
    ASSERT_EQ(KeepEmergenceLineOutsideSunkenBottom(rim, bottom, site.axis, again), 0) << "nothing left to move";
    xEmergencyProfile asDrawn(rim, line, site.axis);
    ASSERT_GT(CrossingPairs(asDrawn.GetProfileMesh(), bottom), 0u) << "the line as drawn grazes the wall";

    const xSunkenSiteProfile built = BuildSunkenSiteProfile(rim, bottom, site.axis, line);
    ASSERT_TRUE(built.profile);
    EXPECT_FALSE(built.crosses);
    EXPECT_GT(built.moved, 0) << "kept further out";
    EXPECT_GT(built.extraRoom, 0.0);
    EXPECT_EQ(CrossingPairs(built.profile->GetProfileMesh(), bottom), 0u);
  }
  {
    SCOPED_TRACE("the cap, out of every room");
    const vtkSmartPointer<vtkPolyData> cap = Cap();
    const vtkSmartPointer<vtkPoints> rim = Circle(3.0, 0.0);
    const vtkSmartPointer<vtkPoints> line = Circle(5.5, -0.15);
    ASSERT_TRUE(BottomSinksBelowRim(rim, cap, kUp));
    const xSunkenSiteProfile built = BuildSunkenSiteProfile(rim, cap, kUp, line);
    ASSERT_TRUE(built.profile);
    EXPECT_EQ(built.moved, 0);
    EXPECT_GT(CrossingPairs(built.profile->GetProfileMesh(), cap), 0u);
    EXPECT_TRUE(built.crosses) << "said, not passed over";
    EXPECT_TRUE(ProfileCrossesSunkenBottom(rim, cap, kUp, built.profile->GetProfileMesh())) << "as the check at Next";
  }
}

// The step that builds the profiles tells the user at once which tooth's profile still runs
// through its bottom, rather than only when the editing step is left.
TEST(SunkenSiteProfilePeer, DetectingAProfileThatStillCrossesItsBottomNamesTheTooth) {
  shrinkfixture::Fixture f;
  std::vector<QString> told;
  const vl::MessageSink previous = vl::SetMessageSink([&told](const vl::MessageRequest& r) {
    told.push_back(r.text);
    return int(QMessageBox::Ok);
  });
  xCrownBottom* bottom = f.record.GetCrownBottom(0);
  ASSERT_TRUE(bottom);
  xMeshLabel* created = f.Find(bottom->CreatedId);
  created->SetMesh(Cap(), true);
  const double up[3] = {0.0, 0.0, 1.0};
  created->SetUndercutDir(up);
  const vtkSmartPointer<vtkPoints> line = Circle(5.5, -0.15);
  xMarginLine* drawn = f.record.FindToothById(0)->GetMarginLine(1);
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
    const double* p = line->GetPoint(i);
    drawn->AddLinePoint({float(p[0]), float(p[1]), float(p[2])});
  }

  const bool built = f.record.BuildEmergencyProfiles();
  vl::SetMessageSink(previous);
  ASSERT_TRUE(built);
  ASSERT_TRUE(bottom->EmergencyProfile) << "kept for the user to mend";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].contains("The emergency profile of tooth 14 runs through its crown bottom under the rim."))
      << told[0].toStdString();
  EXPECT_TRUE(told[0].contains("\"Edit Emergency Profile\"")) << told[0].toStdString();
  EXPECT_FALSE(told[0].contains("tooth 16")) << "its stump does not sink";
  EXPECT_EQ(f.record.TeethWithProfileCrossingBottom(), QStringList{"14"}) << "the check at Next agrees";
}
