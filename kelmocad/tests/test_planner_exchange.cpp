// The conversions between planner and CAD: both frames land points where the planner's own
// model-to-world conversion and the guide workflow put them, tooth names change numbering only
// for real US teeth, and opacities cross as truncated percentages.
#include "xPlannerExchange.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

namespace {

// The three offsets differ in size and sign and the spacing is not 1, so a swapped axis, a lost
// sign or a scale applied after the offset changes the results below.
const double kOffset[3] = {-12.5, 40.25, 7.0};
constexpr double kSpacing = 0.3;

void Apply(vtkTransform* t, const double in[3], double out[3]) { t->TransformPoint(in, out); }

// A rotation combined with a translation, so the order of the steps matters: vtkTransform
// premultiplies by default, which moves a point by (5, -7, 11) first and then rotates it. The
// matrix is deep-copied because t's own matrix goes away with t.
vtkNew<vtkMatrix4x4> SomeActorMatrix() {
  vtkNew<vtkTransform> t;
  t->RotateWXYZ(33, 0.2, 0.9, -0.4);
  t->Translate(5, -7, 11);
  vtkNew<vtkMatrix4x4> m;
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

// For x, 100 becomes 0.3 * 100 - 12.5 = 17.5; offsetting before scaling would give 26.25.
TEST(PlannerExchange, PlannerToCADIsScaleThenOffsetAndInverts) {
  vtkNew<vtkTransform> t;
  MakePlannerToCADTransform(t, kSpacing, kOffset, false);
  const double p[3] = {100, -20, 3.5};
  double q[3];
  Apply(t, p, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], kSpacing * p[i] + kOffset[i], 1e-12);

  // The inverse is built from the same spacing and offset with only the last flag changed, and is
  // fed the forward result q.
  vtkNew<vtkTransform> back;
  MakePlannerToCADTransform(back, kSpacing, kOffset, true);
  double r[3];
  Apply(back, q, r);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], p[i], 1e-9);
}

// The guide frame applies the actor matrix first, then the spacing, then subtracts the offset
// divided by the spacing: in x that adds 12.5 / 0.3, about 41.67.
TEST(PlannerExchange, GuideFrameLoadThenExportGivesThePlannerPointBack) {
  const auto actor = SomeActorMatrix();
  vtkNew<vtkTransform> g;
  MakeGuideFrame(g, actor, kSpacing, kOffset, false);
  const double p[3] = {250.75, 133.5, -60.125};
  double ap[4] = {p[0], p[1], p[2], 1}, a[4];
  actor->MultiplyPoint(ap, a);
  double q[3];
  Apply(g, p, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], kSpacing * a[i] - kOffset[i] / kSpacing, 1e-9);

  vtkNew<vtkTransform> b;
  MakeGuideFrame(b, actor, kSpacing, kOffset, true);
  double r[3];
  Apply(b, q, r);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], p[i], 1e-4);

  // Without actor matrix the frame is the guide frame alone.
  MakeGuideFrame(g, nullptr, kSpacing, kOffset, false);
  // g still held the frame with the actor, so this also checks that a second call replaces the
  // transform instead of adding to it.
  Apply(g, p, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], kSpacing * p[i] - kOffset[i] / kSpacing, 1e-9);
}

// The first eight cases are the ends of the four quadrants, where the counting direction turns: 1
// to 8 run down from 18 to 11, 9 to 16 run up from 21 to 28.
TEST(PlannerExchange, UsToothNamesBecomeFdiOthersStay) {
  const struct {
    const char* us;
    const char* fdi;
  } cases[] = {{"1", "18"},  {"8", "11"},  {"9", "21"},  {"16", "28"}, {"17", "38"}, {"24", "31"},
               {"25", "41"}, {"32", "48"}, {"0", "0"},   {"-3", "-3"}, {"33", "33"}, {"Implant", "Implant"},
               {"", ""},     {"12a", "12a"}, {"4.5", "4.5"}};
  for (const auto& c : cases) EXPECT_EQ(UsToFdiToothName(QString::fromLatin1(c.us)), QString::fromLatin1(c.fdi)) << c.us;
}

// 0.29 * 100 is just under 29 in doubles, and 0.57 * 100 just under 57, so a bare cast would lose
// one percent; 0.999 must still give 99, not round up. Values outside 0 to 1 are clamped.
TEST(PlannerExchange, OpacityCrossesAsTruncatedPercent) {
  const struct {
    double fraction;
    int percent;
  } cases[] = {{0.42, 42}, {0.999, 99}, {0.29, 29}, {0.57, 57}, {1.0, 100}, {0.0, 0}, {-0.5, 0}, {1.7, 100}};
  for (const auto& c : cases) EXPECT_EQ(OpacityToPercent(c.fraction), c.percent) << c.fraction;
}

TEST(PlannerExchange, GuideKindNames) {
  EXPECT_EQ(PlannerNameOfGuideKind(25), "Undercut");
  EXPECT_EQ(PlannerNameOfGuideKind(26), "Tray Undercut");
  EXPECT_EQ(PlannerNameOfGuideKind(27), "Surgical Guide");
  EXPECT_EQ(PlannerNameOfGuideKind(28), "Tray");
  EXPECT_TRUE(PlannerNameOfGuideKind(0).isEmpty());
  EXPECT_TRUE(PlannerNameOfGuideKind(33).isEmpty());
}

// The results kept from earlier rounds are no scans, whatever their number; a scan whose name
// merely contains a result's name is one.
TEST(PlannerExchange, GuideAndTrayResultsAreToldFromScans) {
  // After a result's name only "(finished)" and a number may follow: "Tray (finished) 2" matches,
  // "Tray (finished) x" does not.
  const struct {
    const char* name;
    bool result;
  } cases[] = {{"Tray", true},
               {"Tray Undercut (finished)", true},
               {"Tray (finished) 2", true},
               {"Surgical Guide (finished) 12", true},
               {"Undercut", true},
               {"tray_handle", true},
               {"Undercut_helper", true},
               {"LowerJaw", false},
               {"scan", false},
               {"Tray (finished) x", false},
               {"Tray scan", false},
               {"My Tray (finished)", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlannerGuideResultName(QString::fromUtf8(c.name)), c.result) << c.name;
}
