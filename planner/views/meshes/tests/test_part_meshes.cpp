// The parametric sources' properties, the sleeve builder's refusals and the part meshes' layout:
// where each solid of a guide part or model tool lies along the implant axis in every part mode,
// the minimum-length rule, the flats, the reference points after placement and the reported
// failures.  The solids themselves are checked by CGAL in peer/test_part_solids_peer.cpp.

#include "TGuideVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TModelToolVTK.h"
#include "TRingSurface.h"
#include "TestSupport.h"
#include "xMeshFilterRunner.h"
#include "xCutCylinderSource.h"
#include "xImplantSource.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Object z of a distance s from the connection point along the implant axis, for a part whose
// source frame is centred half its reference length from that point.
double ZOf(double s, double half) { return s - half; }

void ExpectSpan(vtkPolyData* mesh, double zMin, double zMax, double tolerance = 1e-6) {
  ASSERT_GT(mesh->GetNumberOfPoints(), 0);
  double b[6];
  mesh->GetBounds(b);
  EXPECT_NEAR(b[4], zMin, tolerance);
  EXPECT_NEAR(b[5], zMax, tolerance);
}

// ---- the sources' properties ------------------------------------------------------------------

TEST(ImplantSource, SettersClampAndMarkOnlyRealChanges) {
  vtkNew<xImplantSource> source;
  EXPECT_EQ(source->GetResolution(), 6);
  source->SetResolution(1);
  EXPECT_EQ(source->GetResolution(), 2);
  source->SetResolution(600);
  EXPECT_EQ(source->GetResolution(), 512);
  source->SetHeight(-3);
  source->SetTopRadius(-1);
  source->SetTipLength(-2);
  source->SetTipAngle(-10);
  EXPECT_EQ(source->GetHeight(), 0);
  EXPECT_EQ(source->GetTopRadius(), 0);
  EXPECT_EQ(source->GetTipLength(), 0);
  EXPECT_EQ(source->GetTipAngle(), 0);
  const vtkMTimeType before = source->GetMTime();
  source->SetHeight(0);
  source->SetPosition(0, 0, 0);
  EXPECT_EQ(source->GetMTime(), before);
  source->SetHeight(2);
  EXPECT_GT(source->GetMTime(), before);
}

TEST(ImplantSource, ShapeTypesPickTheirParts) {
  struct Case {
    int shape;
    double tipLength;
    int cells;  // quads plus caps (two per part)
    double yMin, yMax;
  };
  // Body of height 4 around y = 1, resolution 8.
  const Case cases[] = {
      {0, 3, 8 + 2, -1, 3},       // the tip ignored
      {1, 0, 0, 0, 0},            // a tip of no length: nothing
      {1, 3, 8 + 2, -4, -1},      // the tip alone, below the body's place
      {2, 3, 2 * (8 + 2), -4, 3}, // both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    vtkNew<xImplantSource> source;
    source->SetResolution(8);
    source->SetHeight(4);
    source->SetPosition(0, 1, 0);
    source->SetShapeType(c.shape);
    source->SetTipLength(c.tipLength);
    source->SetTipAngle(c.shape == 0 ? 40 : 0);
    source->Update();
    vtkPolyData* mesh = source->GetOutput();
    EXPECT_EQ(mesh->GetNumberOfCells(), c.cells);
    double centre[3];
    source->GetCenter(centre);
    EXPECT_DOUBLE_EQ(centre[1], 1 - 2 - c.tipLength / 2);
    if (c.cells == 0) continue;
    double b[6];
    mesh->GetBounds(b);
    EXPECT_NEAR(b[2], c.yMin, 1e-12);
    EXPECT_NEAR(b[3], c.yMax, 1e-12);
  }
}

TEST(CutCylinderSource, FlatsFollowTheOffset) {
  struct Case {
    int type;
    double offset;
    double zMin, zMax;
  };
  const double r = 3;
  const Case cases[] = {
      {3, 0, 0, 0},     // two flats at the axis flatten the ring onto the x axis
      {2, 5, -r, r},    // beyond the ring: still round
      {6, 1, -1, 1},
      {5, 1, -r, 1},
      {7, 1, -r, r},    // above 6: no flat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    vtkNew<xCutCylinderSource> source;
    source->SetRadius(0);
    source->SetCutRadius(r);
    source->SetCutType(c.type);
    source->SetCutOffset(c.offset);
    source->Update();
    double b[6];
    source->GetOutput()->GetBounds(b);
    EXPECT_NEAR(b[4], c.zMin, 1e-2);  // 100 segments: the ring reaches -r within 0.2 %
    EXPECT_NEAR(b[5], c.zMax, 1e-2);
  }
}

// ---- the sleeve builder's refusals ----------------------------------------------------------------

TEST(BuildSleeveSolid, RefusesWhatCannotBeASleeve) {
  struct Case {
    const char* what;
    double a, b, c, d, e, f;
    int g;
  };
  const Case cases[] = {
      {"fewer segments than head sides", 6, 8, 5, 2.2, 1, 0, 5},
      {"fewer segments than a round head's minimum", 6, -8, 5, 2.2, 1, 0, 2},
      {"zero length", 0, 8, 5, 2.2, 1, 0, 180},
      {"negative outer diameter", 6, 8, -5, 2.2, 1, 0, 180},
      {"zero inner diameter", 6, 8, 5, 0, 1, 0, 180},
      {"bore wider than the body", 6, 0, 5, 5.5, 0, 0, 180},
      {"not a number", 6, 0, std::nan(""), 2.2, 0, 0, 180},
      {"lip as long as the sleeve", 6, 8, 5, 2.2, 6, 0, 180},
      {"head inside the body", 6, 5, 5, 2.2, 1, 0, 180},
      {"flat into the bore", 6, 0, 5, 2.2, 0, 2, 180},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QString error;
    EXPECT_FALSE(BuildSleeveSolid(k.a, k.b, k.c, k.d, k.e, k.f, k.g, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  QString error;
  EXPECT_FALSE(BuildSleeveSolid(6, 8, 5, 2.2, 1, 0, 4, &error));
  EXPECT_NE(error.indexOf("segments"), -1) << error.toStdString();
}

// ---- the guide part ------------------------------------------------------------------------------

// The example the layout is made for: part 30, offset 10, sleeve 5, lip 1 (model units = mm, the
// default tolerance 0.2 mm: T = 0.4).
constexpr double kP = 30, kO = 10, kS = 5, kLp = 1;

TEST(GuidePart, SolidsSpanTheirDistancesFromTheConnection) {
  vltest::App();
  vltest::MessageRecorder recorder;
  struct Case {
    int mode;
    double sMin, sMax;  // distances from the connection point
  };
  const Case cases[] = {
      {7, 13.98, 29.98},  // head shaft
      {8, -4.5, 14.5},    // seat
      {1, 10, 15},        // support
      {0, -4.5, 29.98},   // all
      {2, -4.5, 29.98},   // head shaft and seat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TGuideVTK part(nullptr, 2.5, 5, kP, kO, kS, 4, kLp, 1.5, 0, c.mode, 0);
    EXPECT_DOUBLE_EQ(part.GetPartLength(), kP);
    ExpectSpan(part.GetPolyData(), ZOf(c.sMin, kP / 2), ZOf(c.sMax, kP / 2));
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(GuidePart, TooShortAPartGrowsForItsSleeveInModes7And8) {
  vltest::App();
  vltest::MessageRecorder recorder;
  const double T = 0.4, P = 14;  // P - O - S + Lp = 0 < T
  for (int mode : {7, 8}) {
    SCOPED_TRACE(mode);
    TGuideVTK part(nullptr, 2.5, 5, P, kO, kS, 4, kLp, 1.5, 0, mode, 0);
    EXPECT_NEAR(part.GetPartLength(), kO + kS + 10 * T, 1e-9);
  }
  TGuideVTK support(nullptr, 2.5, 5, P, kO, kS, 4, kLp, 1.5, 0, 1, 0);
  EXPECT_DOUBLE_EQ(support.GetPartLength(), P);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(GuidePart, HeadShaftAndSeatTakeTheirShapeFromHeadRadiusAndCut) {
  vltest::App();
  const double T = 0.4, R = 2.5;
  struct Case {
    const char* what;
    double headRadius, cut;
    int mode;
    double xMax, yMin, yMax;  // object bounds across the axis
  };
  const Case cases[] = {
      {"hexagon: corners on x, flats on y", 4, 1.5, 7, 4 + T / 2, -(4 + T / 2) * std::cos(M_PI / 6),
       (4 + T / 2) * std::cos(M_PI / 6)},
      {"no head radius: the sleeve's circle", 0, 1.5, 7, R + T / 2, -(R + T / 2), R + T / 2},
      {"negative: a circle of that radius", -3, 1.5, 7, 3 + T / 2, -(3 + T / 2), 3 + T / 2},
      {"one flat at the cut plus 2 tolerances", 4, 1.5, 8, R + T / 2, -(R + T / 2), 1.5 + T},
      {"two flats at the cut plus one", 4, -1.5, 8, R + T / 2, -(1.5 + T / 2), 1.5 + T / 2},
      {"no cut: round", 4, 0, 8, R + T / 2, -(R + T / 2), R + T / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGuideVTK part(nullptr, R, 5, kP, kO, kS, c.headRadius, kLp, c.cut, 0, c.mode, 0);
    double b[6];
    part.GetPolyData()->GetBounds(b);
    EXPECT_NEAR(b[1], c.xMax, 2e-3);
    EXPECT_NEAR(b[2], c.yMin, 2e-3);
    EXPECT_NEAR(b[3], c.yMax, 2e-3);
  }
}

TEST(GuidePart, ModesThatBuildNoSolidAreReported) {
  vltest::App();
  struct Case {
    int mode;
    double partLength;
    bool seatLeft;
  };
  const Case cases[] = {
      {5, kP, false},         // no such mode
      {2, kO + kS - 2, true}, // a head shaft of no length: the seat alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    vltest::MessageRecorder recorder;
    TGuideVTK part(nullptr, 2.5, 5, c.partLength, kO, kS, 4, kLp, 1.5, 0, c.mode, 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_NE(recorder.Messages()[0].text.indexOf(QString("Guide Tool Error on part %1").arg(c.mode)), -1);
    EXPECT_EQ(part.GetPolyData()->GetNumberOfCells() > 0, c.seatLeft);
  }
}

TEST(SleeveShape, AFailedHeadBooleanIsReportedAndNeverShowsTheUndrilledHead) {
  vltest::App();
  // Outer radius 2.5, inner 1.1, length 5, hexagonal head of circumradius 4 and height 1.
  const double R = 2.5, Rs = 1.1, S = 5, H = 4, Lp = 1, C = 2;
  std::vector<std::string> titles;
  bool refuse = false;
  // The dialog runner the CAD core installs; refusing stands for a boolean that failed.
  SetMeshJobRunner([&](const std::function<void()>& task, const std::string& title) {
    titles.push_back(title);
    if (refuse) throw std::runtime_error("no dialog");
    task();
  });
  vltest::MessageRecorder recorder;
  TGuideVTK whole(nullptr, R, Rs, 30, 0, S, H, Lp, C, 0, 2, 1);
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(titles, std::vector<std::string>{"Sleeve Extrusion"});
  ExpectSpan(whole.GetPolyData(), 0.11, S - 0.02);

  refuse = true;
  TGuideVTK failed(nullptr, R, Rs, 30, 0, S, H, Lp, C, 0, 2, 1);
  SetMeshJobRunner({});
  ASSERT_EQ(recorder.Messages().size(), 1u);
  // The user reads the boolean's text without the job's prefix.
  EXPECT_NE(recorder.Messages()[0].text.indexOf("Sleeve Extrusion failed: no dialog"), -1);
  EXPECT_EQ(recorder.Messages()[0].text.indexOf("xCarveProgress::"), -1);
  // The body is still shown; the head prism without its bore is not.
  ExpectSpan(failed.GetPolyData(), 0.11, S - Lp + 0.11);
}

TEST(GuidePart, ReferencePointsFollowThePlacement) {
  vltest::App();
  TGuideVTK part(nullptr, 2.5, 5, kP, kO, kS, 4, kLp, 1.5, 0, 0, 0);
  const double position[3] = {10, 20, 30}, axis[3] = {1, 0, 0}, side[3] = {0, 1, 0};
  part.SetPosition(position);
  part.AlignAxis(axis, side);
  part.UpdateReferencePoints();
  double centre[3], direction[3], end[3];
  ASSERT_TRUE(part.GetSupportPoints(centre, direction, end));
  // Object z runs along the axis; s = P/2 + z from the connection point.
  auto world = [&](double s, int i) { return position[i] + axis[i] * ZOf(s, kP / 2); };
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(centre[i], world(kO + kS / 2, i), 1e-9);
    EXPECT_NEAR(direction[i], -axis[i], 1e-9);  // the source's +y, against the axis
    EXPECT_NEAR(end[i], world(kO + kS, i), 1e-9);
  }
  ASSERT_TRUE(part.GetSeatPoints(centre, direction, end));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(centre[i], world(5, i), 1e-9);   // the seat spans s -4.5 .. 14.5
    EXPECT_NEAR(end[i], world(-4.5, i), 1e-9);
  }
  // The guide generation's frame: the support's end on the implant side and the axis.
  double supportEnd[3], supportAxis[3], height, radius;
  ASSERT_TRUE(part.GetSupport(supportEnd, supportAxis, height, radius));
  EXPECT_NEAR(height, kS, 1e-9);
  EXPECT_NEAR(radius, 5, 1e-12);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(supportEnd[i], world(kO, i), 1e-9);
    EXPECT_NEAR(supportAxis[i], axis[i], 1e-9);
  }
  // A part without support has no support to offer; the support alone has no seat points.
  TGuideVTK shaft(nullptr, 2.5, 5, kP, kO, kS, 4, kLp, 1.5, 0, 7, 0);
  shaft.UpdateReferencePoints();
  EXPECT_FALSE(shaft.GetSupport(supportEnd, supportAxis, height, radius));
  EXPECT_FALSE(shaft.GetSupportPoints(centre, direction, end));
  TGuideVTK support(nullptr, 2.5, 5, kP, kO, kS, 4, kLp, 1.5, 0, 1, 0);
  support.UpdateReferencePoints();
  EXPECT_TRUE(support.GetSupportPoints(centre, direction, end));
  EXPECT_FALSE(support.GetSeatPoints(centre, direction, end));
}

// ---- the model tool ------------------------------------------------------------------------------

TEST(ModelTool, SolidsSpanTheirDistancesInEveryMode) {
  vltest::App();
  vltest::MessageRecorder recorder;
  const double Rs = 4, Lt = 6, r1 = 2, r2 = 1.5, l1 = 3, l2 = 2, Rb = 3, Lb = 4;
  struct Case {
    int mode;
    double sMin, sMax;
    double topLength;
  };
  const Case cases[] = {
      {0, -l1 - l2, Lt, Lt},  // the sections reach further than the bottom extrusion (-Lb)
      {1, -l1 - l2, 0, 0},
      {2, 0, Lt, Lt},
      {3, -Lb, 0, 0},
      {4, -l1 - l2, Lt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TModelToolVTK tool(nullptr, 0, Rs, Lt, r1, r2, l1, l2, Rb, Lb, 1, c.mode);
    EXPECT_DOUBLE_EQ(tool.GetTopLength(), c.topLength);
    // The implant places the tool GetTopLength() / 2 from the connection point.
    ExpectSpan(tool.GetPolyData(), ZOf(c.sMin, c.topLength / 2), ZOf(c.sMax, c.topLength / 2));
    EXPECT_EQ(tool.GetActor()->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(ModelTool, SectionsAndChannelsTakeTheFlatsAndTolerance) {
  vltest::App();
  vltest::MessageRecorder recorder;
  const double t = 0.1;  // half the default 0.2 mm
  struct Case {
    const char* what;
    int mode;
    double r1, r2, cut;
    double xMax, yMax;  // object bounds across the axis
  };
  const Case cases[] = {
      {"equal radii: both sections flattened", 1, 2, 2, 1, 2, 1},
      {"different radii: the first a plain circle", 1, 2, 1.5, 1, 2, 2},
      {"no cut: round sections", 1, 2, 2, 0, 2, 2},
      {"channels: the head channel with different radii", 4, 2, 1.5, 1, 2 + t, 2 + t},
      {"channels: the analogue channel's flat plus tolerance", 4, 2, 2, 1, 2 + t, 1 + t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TModelToolVTK tool(nullptr, 0, 4, 6, c.r1, c.r2, 3, 2, 3, 4, c.cut, c.mode);
    double b[6];
    tool.GetPolyData()->GetBounds(b);
    EXPECT_NEAR(b[1], c.xMax, 2e-3);
    EXPECT_NEAR(b[3], c.yMax, 2e-3);
  }
  // A pin's bottom extrusion is wider by the tolerance.
  TModelToolVTK pin(nullptr, 1, 4, 6, 2, 2, 3, 2, 3, 4, 1, 3);
  double b[6];
  pin.GetPolyData()->GetBounds(b);
  EXPECT_NEAR(b[1], 3 + t, 1e-6);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(ModelTool, AModeThatBuildsNothingIsReported) {
  vltest::App();
  vltest::MessageRecorder recorder;
  TModelToolVTK tool(nullptr, 0, 4, 6, 2, 2, 3, 2, 3, 4, 1, 7);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_NE(recorder.Messages()[0].text.indexOf("Model Tool Error on part 7"), -1);
  EXPECT_EQ(tool.GetPolyData()->GetNumberOfCells(), 0);
  EXPECT_DOUBLE_EQ(tool.GetTopLength(), 0);
}

}  // namespace
