// The parametric abutments on a bottom of our own: the fixed grid whatever the rim, the frame
// the control points move in, the telescopic collar, cone wall and colours, the limits a ring
// edit is held to, the waxup's flat or following top and its shrink, and the rings read back by
// their index.

#include "ParametricAbutmentFixture.h"
#include "RecordProjectIO.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xSplineInterpolation.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <vector>

using abutmentfixture::Fixture;

namespace {

constexpr double kDeg = M_PI / 180.0;

double Along(const double p[3], const double axis[3]) { return vtkMath::Dot(p, axis); }

// Angle between b - a and the axis, in degrees.
double AngleToAxis(const double a[3], const double b[3], const double axis[3]) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  vtkMath::Normalize(d);
  return std::acos(std::clamp(vtkMath::Dot(d, axis), -1.0, 1.0)) / kDeg;
}

double DistanceFromZ(const double p[3]) { return std::hypot(p[0], p[1]); }

}  // namespace

TEST(ParametricAbutment, BothKindsKeepTheFixedGridWhateverTheRim) {
  const double lean[3] = {0.6, 0.0, 0.8};
  struct Case {
    const char* what;
    double r, wave;
    int n;
    const double* axis;
  } cases[] = {{"circle", 3.0, 0.0, 200, nullptr}, {"coarse wavy rim", 2.5, 0.6, 24, nullptr},
               {"leaning axis", 3.0, 0.3, 60, lean}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(c.r, c.wave, c.n, c.axis);
    auto telescopic = f.Make<xAbutmentTelescopic>();
    auto waxup = f.Make<xAbutmentWaxup>();
    for (xAbutmentParametric* a : std::vector<xAbutmentParametric*>{telescopic.get(), waxup.get()}) {
      ASSERT_TRUE(a->HasTempMesh());
      EXPECT_EQ(a->GetTempMesh()->GetNumberOfPoints(), 9801);
      EXPECT_EQ(a->GetTempMesh()->GetNumberOfCells(), 19400);
      EXPECT_EQ(a->GetRing(0)->GetNumberOfPoints(), c.n) << "the rim at full resolution";
      for (int ring = 1; ring < a->GetRingCount(); ++ring) EXPECT_EQ(a->GetRing(ring)->GetNumberOfPoints(), 10);
      // Every meridian starts on the rim.
      for (int i = 0; i < 200; i += 20) {
        double p[3];
        a->GetTempMesh()->GetPoint(vtkIdType(i) * 49, p);
        double axis[3];
        a->GetInsertionDirection(axis);
        const double along = Along(p, axis);
        double off[3] = {p[0] - along * axis[0], p[1] - along * axis[1], p[2] - along * axis[2]};
        EXPECT_NEAR(vtkMath::Norm(off), c.r, c.axis ? 1.0 : 0.05);
      }
    }
    EXPECT_EQ(telescopic->GetRingCount(), 4);
    EXPECT_EQ(waxup->GetRingCount(), 6);
  }
  // Without the bottom's object there is no shape to build.
  Fixture none;
  none.runtime.document->DeleteObject(none.created.get(), false);
  EXPECT_FALSE(none.Make<xAbutmentTelescopic>()->HasTempMesh());
}

TEST(ParametricAbutment, RadiusMidHeightAndControlDirections) {
  Fixture f(3.0);
  auto a = f.Make<xAbutmentTelescopic>();
  // Ring 0 measured open: one closing segment of the 200-gon short.
  EXPECT_NEAR(a->GetBottomRadius(), 3.0, 0.02);
  double mid[3];
  a->GetMidHeightPoint(mid);
  double bounds[6];
  a->GetTempMesh()->GetBounds(bounds);
  EXPECT_NEAR(DistanceFromZ(mid), 0.0, 1e-4) << "on the insertion axis";
  EXPECT_NEAR(mid[2], 0.5 * (bounds[4] + bounds[5]), 1e-4);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    double dir[3], axis[3], radial[3], tangent[3];
    a->GetControlDirection(i, dir, true, axis, radial, tangent);
    EXPECT_NEAR(vtkMath::Norm(dir), 1.0, 1e-6);
    EXPECT_NEAR(vtkMath::Dot(dir, axis), 0.0, 1e-6);
    double rim[3];
    a->EvaluateBottomRing(i, rim);
    EXPECT_GT(vtkMath::Dot(dir, rim), 2.9) << "points away from the axis";
    a->GetControlDirection(i, dir, false, axis, radial, tangent);
    EXPECT_NEAR(std::acos(vtkMath::Dot(dir, axis)) / kDeg, 5.0, 1e-4);
    EXPECT_LT(vtkMath::Dot(dir, radial), 0.0) << "leaning toward the axis as the wall does";
  }
}

TEST(TelescopicAbutment, CollarConeWallAndItsColours) {
  struct Case {
    float diameter;
    int wallColoured;  // per meridian
  } cases[] = {{1.1f, 18}, {0.0f, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    Fixture f(3.0);
    auto a = f.Make<xAbutmentTelescopic>();
    a->SetParameters({c.diameter, 5.0f});
    vtkPolyData* mesh = a->GetTempMesh();
    auto* colours = vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray("ColorLUT"));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->GetNumberOfTuples(), mesh->GetNumberOfPoints());
    const double axis[3] = {0, 0, 1};
    for (int i = 0; i < 200; i += 10) {
      SCOPED_TRACE(i);
      const vtkIdType m = vtkIdType(i) * 49;
      double rim[3], collar[3], wallTop[3], wallFoot[3];
      mesh->GetPoint(m, rim);
      mesh->GetPoint(m + 4, collar);
      EXPECT_NEAR(collar[2] - rim[2], 0.25, 1e-4) << "the collar";
      // The straight wall: its last 18 points, at the cone angle.
      mesh->GetPoint(m + 39, wallTop);
      mesh->GetPoint(m + 22, wallFoot);
      EXPECT_NEAR(AngleToAxis(wallFoot, wallTop, axis), 5.0, 0.01);
      EXPECT_LT(DistanceFromZ(wallTop), DistanceFromZ(wallFoot)) << "narrowing upward";
      int coloured = 0;
      for (int j = 0; j < 49; ++j) {
        const unsigned char* rgb = colours->GetPointer(3 * (m + j));
        coloured += rgb[0] == 253 && rgb[1] == 106 && rgb[2] == 2;
      }
      EXPECT_EQ(coloured, c.wallColoured);
    }
  }
}

TEST(TelescopicAbutment, ARingEditIsHeldToTheConeAndRebuildsTheMesh) {
  struct Case {
    const char* what;
    double push;        // ring 2's control point 0 moved radially
    bool collarMoves;   // the collar follows to keep the cone angle
  } cases[] = {{"outward past the cone", 1.0, true}, {"inward, leaning more than the cone", -0.3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(3.0);
    auto a = f.Make<xAbutmentTelescopic>();
    double before[3], p[3], dir[3], axis[3], radial[3], tangent[3];
    a->GetRing(1)->GetPoint(0, before);
    a->GetControlDirection(0, dir, true, axis, radial, tangent);
    a->GetRing(2)->GetPoint(0, p);
    for (int k = 0; k < 3; ++k) p[k] += c.push * dir[k];
    a->GetRing(2)->SetPoint(0, p);
    ASSERT_TRUE(a->RebuildAfterRingEdit(2));
    double collar[3], wall[3];
    a->GetRing(1)->GetPoint(0, collar);
    a->GetRing(2)->GetPoint(0, wall);
    EXPECT_NEAR(wall[0], p[0], 1e-5) << "the edited point stays";
    if (c.collarMoves) {
      EXPECT_NEAR(AngleToAxis(collar, wall, axis), 5.0, 1e-3);
      EXPECT_LT(vtkMath::Dot(wall, radial), vtkMath::Dot(collar, radial)) << "the wall still leans in";
    } else {
      EXPECT_NEAR(vtkMath::Distance2BetweenPoints(collar, before), 0.0, 1e-10);
    }
    // The mesh took the edit: meridian 0's top edge starts at the edited ring point.
    double edge[3];
    a->GetTempMesh()->GetPoint(40, edge);
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(edge, wall)), 0.0, 1e-4);
  }
  {
    // New values rebuild the rings from the rim: the hand edit is gone.
    Fixture f(3.0);
    auto a = f.Make<xAbutmentTelescopic>();
    double p[3], again[3];
    a->GetRing(2)->GetPoint(0, p);
    a->GetRing(2)->SetPoint(0, p[0] + 0.7, p[1], p[2]);
    ASSERT_TRUE(a->RebuildAfterRingEdit(2));
    a->SetParameters({1.1f, 5.0f});
    a->GetRing(2)->GetPoint(0, again);
    EXPECT_NEAR(vtkMath::Distance2BetweenPoints(p, again), 0.0, 1e-10);
  }
  {
    // The rebuild alone takes the rings as they stand; the refit is what moves the collar.
    Fixture f(3.0);
    auto a = f.Make<xAbutmentTelescopic>();
    double collar[3], p[3], dir[3], axis[3], radial[3], tangent[3], edge[3];
    a->GetRing(1)->GetPoint(0, collar);
    a->GetControlDirection(0, dir, true, axis, radial, tangent);
    a->GetRing(2)->GetPoint(0, p);
    for (int k = 0; k < 3; ++k) p[k] += dir[k];
    a->GetRing(2)->SetPoint(0, p);
    ASSERT_TRUE(a->Rebuild());
    EXPECT_EQ(vtkMath::Distance2BetweenPoints(a->GetRing(1)->GetPoint(0), collar), 0.0);
    a->GetTempMesh()->GetPoint(40, edge);
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(edge, p)), 0.0, 1e-4) << "the mesh took the edit";
    ASSERT_TRUE(a->RefitRing(2));
    EXPECT_GT(vtkMath::Distance2BetweenPoints(a->GetRing(1)->GetPoint(0), collar), 1e-4);
  }
  Fixture f;
  auto a = f.Make<xAbutmentTelescopic>();
  EXPECT_FALSE(a->RebuildAfterRingEdit(0)) << "the rim is never edited";
  EXPECT_FALSE(a->RefitRing(4)) << "past the last ring";
}

// The rings' samples are kept between edits, and only the rings an edit moved are sampled again:
// each meridian starts on the rim's curve at its parameter, its top edge starts on ring 2's and
// its top on ring 3's, its collar ends on ring 1's, after edits that move one ring or (through the
// cone) two, and after the rim itself was given new points.
TEST(TelescopicAbutment, EachMeridianStandsOnTheRingsAsTheyNowStand) {
  Fixture f(3.0);
  auto a = f.Make<xAbutmentTelescopic>();
  constexpr int m = xAbutmentParametric::kMeridianPoints;
  auto expectOnRings = [&](const char* when) {
    SCOPED_TRACE(when);
    // (ring, point of the meridian, exactly): the collar's end is interpolated up to ring 1.
    const struct { int ring, at; bool exact; } seats[] = {{0, 0, true}, {1, 4, false}, {2, 40, true}, {3, 45, true}};
    for (const auto& seat : seats)
      for (int i = 0; i < xAbutmentParametric::kMeridianCount; ++i) {
        float expected[3];
        a->GetRingCurve(seat.ring)->Evaluate(float(i) / float(xAbutmentParametric::kMeridianCount), expected);
        double p[3];
        a->GetTempMesh()->GetPoint(vtkIdType(i) * m + seat.at, p);
        for (int k = 0; k < 3; ++k) {
          if (seat.exact)
            ASSERT_EQ(float(p[k]), expected[k]) << "ring " << seat.ring << ", meridian " << i;
          else
            ASSERT_NEAR(p[k], expected[k], 1e-5) << "ring " << seat.ring << ", meridian " << i;
        }
      }
  };
  expectOnRings("as built");
  const double radius = DistanceFromZ(a->GetTempMesh()->GetPoint(0));
  std::vector<double> rim;
  for (int i = 0; i < xAbutmentParametric::kMeridianCount; ++i) rim.push_back(a->GetTempMesh()->GetPoint(vtkIdType(i) * m)[0]);
  const struct { int ring, index; double push; } edits[] = {{2, 3, 0.05}, {2, 0, 1.0}, {1, 5, -0.3}, {3, 7, 0.4}};
  for (const auto& e : edits) {
    double p[3], dir[3], axis[3], radial[3], tangent[3];
    a->GetControlDirection(e.index, dir, true, axis, radial, tangent);
    a->GetRing(e.ring)->GetPoint(e.index, p);
    for (int k = 0; k < 3; ++k) p[k] += e.push * dir[k];
    a->GetRing(e.ring)->SetPoint(e.index, p);
    ASSERT_TRUE(a->RebuildAfterRingEdit(e.ring));
    expectOnRings("after an edit");
  }
  for (int i = 0; i < xAbutmentParametric::kMeridianCount; ++i)
    EXPECT_EQ(a->GetTempMesh()->GetPoint(vtkIdType(i) * m)[0], rim[size_t(i)]) << "the rim stays";
  // A wider rim, its points replaced as a read project or a new bottom replaces them.
  vtkPoints* ring0 = a->GetRing(0);
  for (vtkIdType k = 0; k < ring0->GetNumberOfPoints(); ++k) {
    double p[3];
    ring0->GetPoint(k, p);
    ring0->SetPoint(k, 1.2 * p[0], 1.2 * p[1], p[2]);
  }
  ring0->Modified();
  ASSERT_TRUE(a->Rebuild());
  expectOnRings("after the rim changed");
  EXPECT_NEAR(DistanceFromZ(a->GetTempMesh()->GetPoint(0)), 1.2 * radius, 1e-3) << "the collar starts on the wider rim";
}

TEST(WaxupAbutment, FlatOrFollowingTopAndTheShrink) {
  const double axis[3] = {0, 0, 1};
  {
    SCOPED_TRACE("flat top on a wavy rim");
    Fixture f(3.0, 0.6);
    auto a = f.Make<xAbutmentWaxup>();
    double p[3], q[3];
    a->GetRing(3)->GetPoint(0, p);
    for (int i = 0; i < 10; ++i) {
      a->GetRing(3)->GetPoint(i, q);
      EXPECT_NEAR(q[2], p[2], 1e-5);
      a->GetRing(5)->GetPoint(i, q);
      EXPECT_NEAR(q[2], p[2] + 0.4, 1e-5);
    }
    EXPECT_NEAR(p[2], 0.6 + 2.5, 1e-3) << "above the highest rim point";
  }
  {
    SCOPED_TRACE("top following the rim");
    Fixture f(3.0, 0.6);
    auto a = f.Make<xAbutmentWaxup>();
    a->SetParameters({false, 0.75f, 5.0f});
    double lowest[3], top[3], rim[3], q[3];
    a->GetLowestTopMidpoint(a->GetRing(5), lowest);
    a->GetTempMesh()->GetPoint(9800, top);
    EXPECT_NEAR(top[2] - lowest[2], 0.35, 1e-5);
    EXPECT_NEAR(DistanceFromZ(top), DistanceFromZ(lowest), 1e-5);
    for (int i = 0; i < 10; ++i) {
      a->EvaluateBottomRing(i, rim);
      a->GetRing(3)->GetPoint(i, q);
      EXPECT_NEAR(q[2] - rim[2], 2.5, 0.02) << i;
    }
  }
  {
    SCOPED_TRACE("no shrink: the collar is not offset, the wall leans from the rim");
    Fixture f(3.0);
    auto a = f.Make<xAbutmentWaxup>();
    a->SetParameters({true, 0.0f, 5.0f});
    for (int i = 0; i < 10; ++i) {
      double q[3];
      a->GetRing(1)->GetPoint(i, q);
      EXPECT_NEAR(DistanceFromZ(q), 3.0 - 0.25 * std::tan(5 * kDeg), 0.01) << i;
    }
    EXPECT_FALSE(a->RebuildAfterRingEdit(6));
    double moved[3];
    a->GetRing(3)->GetPoint(2, moved);
    moved[0] += 0.5;
    a->GetRing(3)->SetPoint(2, moved);
    std::vector<double> before;
    for (int ring = 1; ring < 6; ++ring)
      for (int i = 0; i < 10; ++i) before.push_back(a->GetRing(ring)->GetPoint(i)[0]);
    ASSERT_TRUE(a->RebuildAfterRingEdit(3));
    size_t k = 0;
    for (int ring = 1; ring < 6; ++ring)
      for (int i = 0; i < 10; ++i) EXPECT_EQ(a->GetRing(ring)->GetPoint(i)[0], before[k++]) << "no limits";
  }
  (void)axis;
}

TEST(ParametricAbutment, RingsComeBackByTheirIndexWhateverTheOrder) {
  Fixture f(3.0, 0.4);
  auto a = f.Make<xAbutmentTelescopic>();
  a->SetParameters({0.8f, 4.0f});
  QTemporaryDir dir;
  SavedRecord saved = SaveRecord(*a, dir.path());
  // The ring elements reversed, and one for a ring the kind does not have.
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  QDomElement container = doc.documentElement().firstChildElement().firstChildElement("ControlSplinesPts");
  ASSERT_FALSE(container.isNull());
  std::vector<QDomElement> elements;
  for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) elements.push_back(e);
  ASSERT_EQ(elements.size(), 4u);
  for (QDomElement& e : elements) container.insertBefore(e, container.firstChild());
  QDomElement stray = elements[1].cloneNode(true).toElement();
  stray.setAttribute("Idx", "9");
  container.appendChild(stray);
  // Last, the rim's 200-point record offered as control ring 1: it does not fit ten control
  // points and is skipped, so ring 1 keeps what its own element gave it.
  QDomElement wrong = elements[0].cloneNode(true).toElement();  // ring 0, 200 points
  wrong.setAttribute("Idx", "1");
  container.appendChild(wrong);
  saved.xml = doc.toByteArray();

  xAbutmentTelescopic loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetDiameter(), 0.8f);
  EXPECT_EQ(loaded.GetAngle(), 4.0f);
  ASSERT_EQ(loaded.GetRingCount(), 4);
  for (int ring = 0; ring < 4; ++ring) {
    ASSERT_EQ(loaded.GetRing(ring)->GetNumberOfPoints(), a->GetRing(ring)->GetNumberOfPoints()) << ring;
    for (vtkIdType i = 0; i < a->GetRing(ring)->GetNumberOfPoints(); ++i)
      EXPECT_EQ(vtkMath::Distance2BetweenPoints(loaded.GetRing(ring)->GetPoint(i), a->GetRing(ring)->GetPoint(i)), 0.0);
  }
  EXPECT_EQ(loaded.GetTempMesh()->GetNumberOfPoints(), 9801);
  double o1[3], o2[3];
  a->GetOrigin(o1);
  loaded.GetOrigin(o2);
  EXPECT_EQ(vtkMath::Distance2BetweenPoints(o1, o2), 0.0);
  // The loaded abutment edits on: a ring edit rebuilds the same grid without the rim.
  loaded.SetBottom(&f.bottom);
  EXPECT_TRUE(loaded.RebuildAfterRingEdit(3));
}
