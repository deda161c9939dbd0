// The 1D cubic and Hermite splines and the parametric Hermite curve: closed forms that follow
// by hand, one table per class, and the inputs that give no spline.

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <array>
#include <string>
#include <vector>

#include "vtkCubicSpline.h"
#include "vtkHermiteSpline.h"
#include "vtkParametricHermiteSpline.h"

namespace {

// Keeps the last error text an object reported.
struct HermiteErrorText : vtkCommand {
  // vtkNew creates its object through a static New, and the reference count starts at one, so the
  // new object is handed over without a further Register.
  static HermiteErrorText* New() { return new HermiteErrorText; }
  // VTK's error macro hands the message to an ErrorEvent observer as a C string. The cast below
  // holds for such events, so this command should not be registered for events with other call
  // data.
  void Execute(vtkObject*, unsigned long, void* data) override {
    ++count;
    // Each error replaces the previous text, so a test has to check a message before it provokes
    // the next one.
    text = static_cast<const char*>(data);
  }
  int count = 0;
  std::string text;
};

// On [0, 1] the uniform hat is 1.5 t - 0.5 t^3: 0.75 - 0.0625 = 0.6875 at 0.5, and -1.5 + 0.5 = -1
// at -1. Its slope at 0 is 1.5 although yp1 is 0, so the uniform form does not take yp1; a clamped
// end would give 0.5 at t = 0.5. The line cases follow y = 1 + 2 t, which gives 6 at 2.5 and 11 at
// 5.
TEST(CubicSpline, ClosedForms) {
  struct Case {
    const char* name;
    bool uniform;
    double yp1, ypn;
    std::vector<std::pair<double, double>> nodes;
    double t, expected;
  };
  const Case cases[] = {
      {"uniform hat", true, 0, 0, {{0, 0}, {1, 1}, {2, 0}}, 0.5, 0.6875},
      {"uniform hat, right half", true, 0, 0, {{0, 0}, {1, 1}, {2, 0}}, 1.5, 0.6875},
      {"uniform extrapolates the first cubic", true, 0, 0, {{0, 0}, {1, 1}, {2, 0}}, -1, -1},
      // Natural ends on collinear nodes: all second derivatives vanish, the line is reproduced.
      {"natural line", false, 1e30, 1e30, {{0, 1}, {1, 3}, {3, 7}, {4, 9}}, 2.5, 6},
      {"natural line extrapolates", false, 1e30, 1e30, {{0, 1}, {1, 3}, {3, 7}, {4, 9}}, 5, 11},
      // Clamped to zero slope at both ends over one hump: symmetric, peak kept.
      {"clamped hump", false, 0, 0, {{0, 0}, {1, 1}, {2, 0}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkCubicSpline> spline;
    spline->SetUniform(c.uniform);
    spline->Setyp1(c.yp1);
    spline->Setypn(c.ypn);
    for (const auto& [t, y] : c.nodes) spline->AddPoint(t, y);
    EXPECT_NEAR(spline->Evaluate(c.t), c.expected, 1e-12);
  }
  // The loop sets the uniform flag in each case, so the defaults are read from an object nobody
  // has touched.
  vtkNew<vtkCubicSpline> fresh;
  EXPECT_TRUE(fresh->GetUniform());
  EXPECT_FALSE(fresh->GetUseUserSlopes());
}

TEST(CubicSpline, ClampedEndsAndUserSlopesFlattenTheEnds) {
  // A one-sided difference is off by about h / 2 times the second derivative, far below the 1e-4
  // allowed with these node values.
  const double h = 1e-6;
  // Non-uniform with yp1 = ypn = 0: zero slope at both ends.
  vtkNew<vtkCubicSpline> clamped;
  // Neither end slope is set here, so the flat ends also pin down the defaults of yp1 and ypn.
  clamped->SetUniform(false);
  for (const auto& [t, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 2}, {3, 1}, {4, 5}})
    clamped->AddPoint(t, y);
  EXPECT_NEAR((clamped->Evaluate(h) - clamped->Evaluate(0)) / h, 0, 1e-4);
  EXPECT_NEAR((clamped->Evaluate(4) - clamped->Evaluate(4 - h)) / h, 0, 1e-4);
  // Uniform with user slopes 0: flat leaving the third node and arriving at the last.
  vtkNew<vtkCubicSpline> user;
  // No slope values are given, so the zeros are defaults here too. With four nodes the third one
  // starts the last interval, [2, 3], which is the one checked.
  user->SetUseUserSlopes(true);
  for (const auto& [t, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 2}, {2, 1}, {3, 5}})
    user->AddPoint(t, y);
  EXPECT_NEAR((user->Evaluate(2 + h) - user->Evaluate(2)) / h, 0, 1e-4);
  EXPECT_NEAR((user->Evaluate(3) - user->Evaluate(3 - h)) / h, 0, 1e-4);
  // The last node itself still belongs to the last interval and returns its value.
  EXPECT_NEAR(user->Evaluate(3), 5, 1e-12);
}

TEST(CubicSpline, TwoNodesReportAndEvaluateToZero) {
  for (const bool uniform : {true, false}) {
    vtkNew<vtkCubicSpline> spline;
    vtkNew<HermiteErrorText> error;
    spline->AddObserver(vtkCommand::ErrorEvent, error);
    spline->SetUniform(uniform);
    spline->AddPoint(0, 3);
    spline->AddPoint(1, 4);
    // The result is 0 and not a straight line between the two nodes, which would give 3.5.
    EXPECT_EQ(spline->Evaluate(0.5), 0.0);
    // The two modes word the message alike except for the comma or full stop after "points", so
    // the expected text depends on the mode.
    EXPECT_NE(error->text.find(uniform ? "Cubic spline requires at least 3 points,  # of points is: 2"
                                       : "Cubic spline requires at least 3 points.  # of points is: 2"),
              std::string::npos)
        << error->text;
  }
}

// The first spline is the line y = t. Its tangents are slopes per unit of t and must be scaled by
// the interval length 2: at t = 0.5 (s = 0.25) the values give 0.3125 and the scaled tangents
// 0.1875, together 0.5. Unscaled tangents would give 0.40625. At t = 1 the tangents cancel, so
// that case alone would not notice. Outside the nodes the end values 0 and 2 are held, unlike the
// cubic spline, which extrapolates.
TEST(HermiteSpline, ClosedFormsClampAndMismatchedTangents) {
  vtkNew<vtkHermiteSpline> spline;
  spline->AddPoint(0, 0, 1);
  spline->AddPoint(2, 2, 1);
  struct Case { double t, expected; };
  for (const Case& c : {Case{1, 1}, Case{0.5, 0.5}, Case{-3, 0}, Case{7, 2}})
    EXPECT_NEAR(spline->Evaluate(c.t), c.expected, 1e-12) << c.t;
  // A bump: values 0 at both ends, tangents 100 and -100 over [0, 1] give 100 s (1 - s).
  vtkNew<vtkHermiteSpline> bump;
  bump->AddPoint(0, 0, 100);
  bump->AddPoint(1, 0, -100);
  for (const double s : {0.1, 0.5, 0.8}) EXPECT_NEAR(bump->Evaluate(s), 100 * s * (1 - s), 1e-9);

  // A third value without its tangent: the old arrays no longer describe the nodes.
  vtkNew<HermiteErrorText> error;
  bump->AddObserver(vtkCommand::ErrorEvent, error);
  // The qualified name reaches the base class's AddPoint, which takes no tangent, and leaves three
  // nodes against two tangents.
  bump->vtkSpline::AddPoint(2, 5);
  // The parameter lies between the two nodes that do have tangents, where the bump gave 25; the
  // mismatch still turns the whole spline off.
  EXPECT_EQ(bump->Evaluate(0.5), 0.0);
  EXPECT_NE(error->text.find("Number of control point is not equal to the number of"),
            std::string::npos);
  // The spelling and the run of spaces are matched literally, so a change to the class's message
  // has to be made here as well.
  EXPECT_NE(error->text.find("The number of point is: 3 and the number of tanget      is: 2"),
            std::string::npos)
      << error->text;
  vtkNew<vtkHermiteSpline> lonely;
  lonely->AddObserver(vtkCommand::ErrorEvent, error);
  lonely->AddPoint(0, 4, 1);
  // A single node is not returned as a constant: the answer is 0, not its value 4.
  EXPECT_EQ(lonely->Evaluate(0), 0.0);
  EXPECT_NE(error->text.find("Hermite spline requires at least 2 points.  # of point is: 1"),
            std::string::npos);
}

// vtkPoints stores floats by default; the small whole numbers used in these tests are held
// exactly.
vtkSmartPointer<vtkPoints> HermitePoints(std::initializer_list<std::array<double, 3>> list) {
  auto p = vtkSmartPointer<vtkPoints>::New();
  for (const auto& t : list) p->InsertNextPoint(t.data());
  return p;
}

TEST(ParametricHermiteSpline, ClosedForms) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPoints> points, tangents;
    bool byLength;
    float u;
    std::array<float, 3> expected;
  };
  // A function rather than a shared object, so that each case owns its points.
  const auto ends = [] { return HermitePoints({{0, 0, 0}, {10, 0, 0}}); };
  // In the bulge the tangents are scaled by the chord length 10: at the middle each contributes
  // 0.125 * 10 * 10 = 12.5, together y = 25. In the index case, a parameter by length would put u
  // = 0.5 at 4.5 of the total length 9, past the middle point at x = 1.
  const Case cases[] = {
      {"straight", ends(), HermitePoints({{1, 0, 0}, {1, 0, 0}}), true, 0.5f, {5, 0, 0}},
      {"bulge", ends(), HermitePoints({{0, 10, 0}, {0, -10, 0}}), true, 0.5f, {5, 25, 0}},
      {"bulge start", ends(), HermitePoints({{0, 10, 0}, {0, -10, 0}}), true, 0.0f, {0, 0, 0}},
      {"bulge end", ends(), HermitePoints({{0, 10, 0}, {0, -10, 0}}), true, 1.0f, {10, 0, 0}},
      {"below clamps", ends(), HermitePoints({{0, 10, 0}, {0, -10, 0}}), true, -1.0f, {0, 0, 0}},
      {"above clamps", ends(), HermitePoints({{0, 10, 0}, {0, -10, 0}}), true, 2.0f, {10, 0, 0}},
      // By index the middle point sits at u = 0.5 however far apart the points are.
      {"by index", HermitePoints({{0, 0, 0}, {1, 0, 0}, {9, 0, 0}}),
       HermitePoints({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}), false, 0.5f, {1, 0, 0}},
      {"coincident by index", HermitePoints({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}),
       HermitePoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), false, 0.5f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkParametricHermiteSpline> curve;
    curve->SetPoints(c.points);
    curve->SetTangents(c.tangents);
    curve->SetParameterizeByLength(c.byLength);
    // Stops the test here, because Evaluate on a curve that could not be set up leaves p
    // unwritten.
    ASSERT_EQ(curve->Initialize(), 1);
    float p[3];
    curve->Evaluate(c.u, p);
    double u[3] = {c.u, 0, 0}, q[3];
    // The same parameter through the double overload, without derivatives; the float one gets the
    // looser tolerance below for its rounding.
    curve->Evaluate(u, q, nullptr);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p[k], c.expected[k], 1e-5);
      EXPECT_NEAR(q[k], c.expected[k], 1e-9);
    }
  }
}

// The total length is 4 + 3 + 5 = 12, so u = 0.9 stands for 10.8, well past the last node at 7.
// The curve stays at (4, 3, 0) there instead of running back to the first point. Initialize is not
// called, so Evaluate has to set the curve up itself.
TEST(ParametricHermiteSpline, ClosedCurveHoldsTheLastPointOverTheClosingChord) {
  vtkNew<vtkParametricHermiteSpline> curve;
  curve->SetPoints(HermitePoints({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
  curve->SetTangents(HermitePoints({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}));
  curve->ClosedOn();
  // Chords 4 and 3, closing chord 5: u beyond 7/12 lies past the last node.
  float p[3];
  curve->Evaluate(0.9f, p);
  EXPECT_NEAR(p[0], 4, 1e-5);
  EXPECT_NEAR(p[1], 3, 1e-5);
}

// The parameterisation stays at its default here. The coincident case depends on that: with the
// parameter taken by index, coincident points are accepted, as the closed forms show.
TEST(ParametricHermiteSpline, BadInputReportsAndLeavesThePoint) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPoints> points, tangents;
    const char* message;
  };
  const Case cases[] = {
      {"no points", nullptr, HermitePoints({{1, 0, 0}}), "Please specify points"},
      {"no tangents", HermitePoints({{0, 0, 0}, {1, 0, 0}}), nullptr, "Please specify tangents"},
      {"one point", HermitePoints({{0, 0, 0}}), HermitePoints({{1, 0, 0}}), "Please specify at least two points"},
      {"count mismatch", HermitePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
       HermitePoints({{1, 0, 0}, {1, 0, 0}}), "Number of points/tangents do not match: "},
      {"coincident", HermitePoints({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}),
       HermitePoints({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}), "Spline must have non-coincident points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkParametricHermiteSpline> curve;
    vtkNew<HermiteErrorText> error;
    // Attached before Initialize, which is the call expected to report.
    curve->AddObserver(vtkCommand::ErrorEvent, error);
    curve->SetPoints(c.points);
    curve->SetTangents(c.tangents);
    EXPECT_EQ(curve->Initialize(), 0);
    EXPECT_NE(error->text.find(c.message), std::string::npos) << error->text;
    // The value 7 occurs in none of the inputs, so finding it again shows that Evaluate wrote
    // nothing.
    float p[3] = {7, 7, 7};
    curve->Evaluate(0.5f, p);
    EXPECT_EQ(p[0], 7.0f);
    double u[3] = {0.5, 0, 0};
    EXPECT_EQ(curve->EvaluateScalar(u, nullptr, nullptr), 0.0);
  }
}

}  // namespace
