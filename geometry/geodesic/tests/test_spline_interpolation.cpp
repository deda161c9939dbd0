// The curves through control points: the spline interpolation against VTK's own parametric
// spline with the same 1D splines, the parametric spline's kinds, and the polyline's parameters.

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCardinalSpline.h>
#include <vtkCommand.h>
#include <vtkKochanekSpline.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSCurveSpline.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "vtkCubicSpline.h"
#include "xParametricSpline.h"
#include "xPolyLineInterpolation.h"
#include "xSplineInterpolation.h"

namespace {

// Keeps the last error text an object reported.
struct SplineErrorText : vtkCommand {
  static SplineErrorText* New() { return new SplineErrorText; }
  // For an ErrorEvent the call data is the message as a C string. It is copied into the string
  // member because the pointer need not outlive the call.
  void Execute(vtkObject*, unsigned long, void* data) override {
    ++count;
    text = static_cast<const char*>(data);
  }
  int count = 0;
  std::string text;
};

// Five points that are not in one plane and are unevenly spaced, with gaps from about 2.2 to 3.3,
// so a parameter by length differs from one by index.
vtkNew<vtkPoints> Controls() {
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  p->InsertNextPoint(0, 0, 0);
  p->InsertNextPoint(2, 1, 0);
  p->InsertNextPoint(3, 4, 1);
  p->InsertNextPoint(1, 6, 2);
  p->InsertNextPoint(-2, 5, 1);
  return p;
}

TEST(SplineInterpolation, MatchesVtkParametricSplineOpenAndClosed) {
  auto controls = Controls();
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    vtkNew<xSplineInterpolation> ours;
    ours->SetPoints(controls);
    ours->SetClosed(closed);
    vtkNew<vtkParametricSpline> theirs;
    // Loops over the three setters as member pointers so that x, y and z each get a spline of
    // their own. A shared one would hold the coordinates of a single axis.
    for (auto set : {&vtkParametricSpline::SetXSpline, &vtkParametricSpline::SetYSpline,
                     &vtkParametricSpline::SetZSpline}) {
      vtkNew<vtkCardinalSpline> s;
      // Constraint 1 fixes the first derivative at the end to the spline's end value, which is 0
      // by default.
      s->SetLeftConstraint(1);
      s->SetRightConstraint(1);
      (theirs.Get()->*set)(s);
    }
    theirs->SetPoints(controls);
    theirs->SetClosed(closed);
    theirs->ParameterizeByLengthOn();
    for (int i = 0; i <= 20; ++i) {
      const float u = i / 20.f;
      float a[3];
      ours->Evaluate(u, a);
      // VTK's interface takes a parameter triple and fills nine derivative values; a curve uses
      // just the first parameter.
      double uvw[3] = {u, 0, 0}, b[3], du[9];
      theirs->Evaluate(uvw, b, du);
      // The tolerance allows for the single precision of the parameter and result on our side.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-4) << "u " << u;
    }
  }
}

TEST(SplineInterpolation, EndsOnTheControlPointsAndFollowsMovedPoints) {
  auto controls = Controls();
  vtkNew<xSplineInterpolation> spline;
  spline->SetSplineType(0);
  spline->SetPoints(controls);
  float p[3];
  // This evaluation also makes the spline compute its coefficients, so the second one proves that
  // they are rebuilt after the move.
  spline->Evaluate(1.f, p);
  EXPECT_NEAR(p[0], -2, 1e-5);
  controls->SetPoint(4, 9, 9, 9);
  // SetPoint does not touch the modification time, so without this call the spline has no sign
  // that a point moved.
  controls->Modified();
  spline->Evaluate(1.f, p);
  EXPECT_NEAR(p[0], 9, 1e-5);
}

TEST(ParametricSpline, KindsInstallTheirSplines) {
  vtkNew<xParametricSpline> curve;
  vtkNew<xSplineInterpolation> interpolation;
  curve->SetSplineType(0);
  EXPECT_TRUE(vtkSCurveSpline::SafeDownCast(curve->GetXSpline()));
  // Kind 3 differs between the classes: the cubic spline for the parametric spline, the Kochanek
  // spline for the interpolation.
  curve->SetSplineType(3);
  EXPECT_TRUE(vtkCubicSpline::SafeDownCast(curve->GetYSpline()));
  interpolation->SetSplineType(3);
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(interpolation->GetYSpline()));
  // A kind outside the known ones falls back to the Kochanek spline in both classes.
  curve->SetSplineType(7);
  interpolation->SetSplineType(7);
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(curve->GetZSpline()));
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(interpolation->GetZSpline()));
}

namespace {

// Takes VTK's error texts while installed (warnings on), so a test can tell that none came.
class ErrorTexts : public vtkOutputWindow {
 public:
  static ErrorTexts* New();
  vtkTypeMacro(ErrorTexts, vtkOutputWindow)
  void DisplayErrorText(const char* text) override { texts.emplace_back(text ? text : ""); }
  std::vector<std::string> texts;
};
// Defines the New declared in the class; it goes through VTK's object factory.
vtkStandardNewMacro(ErrorTexts)

}  // namespace

// The editors draw their spline before two points are placed: no error, the one point (or the
// origin), and from two points on the curve through them.
TEST(ParametricSpline, FewerThanTwoPointsGiveThePointQuietly) {
  vtkNew<ErrorTexts> errors;
  // The smart pointer holds a reference to the old window, because SetInstance releases the one it
  // replaces and the test has to put it back.
  vtkSmartPointer<vtkOutputWindow> previous = vtkOutputWindow::GetInstance();
  vtkOutputWindow::SetInstance(errors);
  const int display = vtkObject::GetGlobalWarningDisplay();
  // With the global display off VTK's error macros emit nothing, and the final check would pass
  // without proving anything.
  vtkObject::GlobalWarningDisplayOn();
  vtkNew<xParametricSpline> spline;
  vtkNew<vtkPoints> points;
  spline->SetPoints(points);
  vtkNew<vtkParametricFunctionSource> source;
  source->SetParametricFunction(spline);
  source->SetUResolution(50);
  struct Case {
    std::vector<std::array<double, 3>> at;
    std::array<double, 3> first, last;
  };
  // No points give the origin, one point gives that point for the whole curve, and two give a
  // curve from the first to the second.
  const std::vector<Case> cases = {{{}, {0, 0, 0}, {0, 0, 0}},
                                   {{{1, 2, 3}}, {1, 2, 3}, {1, 2, 3}},
                                   {{{1, 2, 3}, {5, 2, 3}}, {1, 2, 3}, {5, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.size());
    // The same points object is refilled for each case, as in an editor where points are added one
    // at a time.
    points->Reset();
    for (const auto& p : c.at) points->InsertNextPoint(p.data());
    // The source runs again only if its function looks newer, so both the points and the spline
    // are marked as changed.
    points->Modified();
    spline->Modified();
    source->Update();
    vtkPoints* curve = source->GetOutput()->GetPoints();
    ASSERT_TRUE(curve);
    // With more than one sample the first and last are separate points, so a curve of a single
    // point cannot pass.
    ASSERT_GT(curve->GetNumberOfPoints(), 1);
    double first[3], last[3];
    curve->GetPoint(0, first);
    curve->GetPoint(curve->GetNumberOfPoints() - 1, last);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(first[k], c.first[k], 1e-9);
      EXPECT_NEAR(last[k], c.last[k], 1e-9);
    }
  }
  // The global settings go back before the last check, so later tests find them as they were.
  vtkObject::SetGlobalWarningDisplay(display);
  vtkOutputWindow::SetInstance(previous);
  // The message is evaluated only if the check fails, so front is not called on an empty list.
  EXPECT_TRUE(errors->texts.empty()) << errors->texts.front();
}

TEST(ParametricSpline, CardinalAndSCurveKindsMatchVtkSampleForSample) {
  auto controls = Controls();
  // The factory is a plain function pointer, which lambdas without captures convert to. It is
  // called three times per curve, since the axes must not share a spline.
  struct Kind { int kind; vtkSmartPointer<vtkSpline> (*make)(); };
  const Kind kinds[] = {
      {0, [] { return vtkSmartPointer<vtkSpline>(vtkSmartPointer<vtkSCurveSpline>::New()); }},
      {1, [] { return vtkSmartPointer<vtkSpline>(vtkSmartPointer<vtkCardinalSpline>::New()); }}};
  for (const Kind& k : kinds) {
    for (const int closed : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " closed " << closed);
      vtkNew<xParametricSpline> ours;
      ours->SetSplineType(k.kind);
      ours->SetPoints(controls);
      ours->SetClosed(closed);
      vtkNew<vtkParametricSpline> theirs;
      theirs->SetXSpline(k.make());
      theirs->SetYSpline(k.make());
      theirs->SetZSpline(k.make());
      theirs->SetPoints(controls);
      theirs->SetClosed(closed);
      for (int i = 0; i <= 40; ++i) {
        double u[3] = {i / 40.0, 0, 0}, a[3], b[3], du[9];
        ours->Evaluate(u, a, du);
        theirs->Evaluate(u, b, du);
        // Exact equality in double precision: the curves must use the same parameters and the same
        // arithmetic, not just come close.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], b[c]) << "u " << u[0];
      }
    }
  }
}

TEST(SplineInterpolation, DegenerateCurvesAndParameters) {
  vtkNew<SplineErrorText> error;
  // One point, or three that coincide: the curve is that point, without an error.
  for (const int n : {1, 3}) {
    vtkNew<vtkPoints> same;
    // Three equal points have a total length of 0, so dividing by it to get parameters would yield
    // not-a-number.
    for (int i = 0; i < n; ++i) same->InsertNextPoint(1, 2, 3);
    vtkNew<xSplineInterpolation> spline;
    spline->AddObserver(vtkCommand::ErrorEvent, error);
    spline->SetPoints(same);
    for (const double u : {0.0, 0.4, 1.0}) {
      double uvw[3] = {u, 0, 0}, p[3];
      spline->Evaluate(uvw, p, nullptr);
      EXPECT_EQ(p[0], 1);
      EXPECT_EQ(p[2], 3);
      float f[3];
      // The single precision overload is a separate entry point and has to handle the same
      // degenerate input.
      spline->Evaluate(float(u), f);
      EXPECT_EQ(f[1], 2.f);
    }
  }
  // Has to come before the empty curve, which reports to the same observer.
  EXPECT_EQ(error->count, 0);
  vtkNew<xSplineInterpolation> empty;
  empty->AddObserver(vtkCommand::ErrorEvent, error);
  empty->SetPoints(vtkNew<vtkPoints>());
  // The sevens mark the output: without points Evaluate must report the error and leave them in
  // place.
  double uvw[3] = {0.5, 0, 0}, p[3] = {7, 7, 7};
  empty->Evaluate(uvw, p, nullptr);
  EXPECT_EQ(p[0], 7);
  EXPECT_NE(error->text.find("Please specify at least one point."), std::string::npos);
  EXPECT_EQ(empty->EvaluateScalar(uvw, p, nullptr), 0.0);

  // Evenly spaced points on a line: u = 1/3 is the second point; a closed curve by index runs
  // over four intervals, so u = 1 is back at the first point.
  vtkNew<vtkPoints> line;
  // The points sit at x = 0, 2, 4 and 6. By length their parameters are 0, 1/3, 2/3 and 1, and the
  // curve passes through them whatever the spline does in between.
  for (int i = 0; i < 4; ++i) line->InsertNextPoint(2.0 * i, 0, 0);
  vtkNew<xSplineInterpolation> straight;
  straight->SetPoints(line);
  float f[3];
  straight->Evaluate(1.f / 3.f, f);
  EXPECT_NEAR(f[0], 2, 1e-5);
  straight->ClosedOn();
  straight->ParameterizeByLengthOff();
  double end[3] = {1, 0, 0};
  straight->Evaluate(end, p, nullptr);
  EXPECT_NEAR(p[0], 0, 1e-9);
  // The double form clamps; the single form evaluates past the end.
  straight->ClosedOff();
  // Clamped to u = 1 this is the last point, x = 6.
  double beyond[3] = {1.5, 0, 0};
  straight->Evaluate(beyond, p, nullptr);
  EXPECT_NEAR(p[0], 6, 1e-9);
}

TEST(PolyLineInterpolation, ChordPositionsTangentsAndNearestNodes) {
  vtkNew<vtkPoints> corner;
  corner->InsertNextPoint(0, 0, 0);
  corner->InsertNextPoint(1, 0, 0);
  corner->InsertNextPoint(1, 3, 0);
  const float z[3] = {0, 0, 1};
  const xPolyLineInterpolation chord(corner, false, z, nullptr);
  // The legs are 1 and 3 long, so the inner node sits at 1/4. The list holds one end position per
  // segment; the start at 0 is implied.
  ASSERT_EQ(chord.GetParameters(), (std::vector<float>{0.25f, 1.f}));
  EXPECT_EQ(chord.GetTotal(), 4.f);
  // The length is that of the segment the position falls in, which is what Evaluate returns.
  struct Case { float t; float point[3]; float tangent[3]; float length; };
  // At 0.25 the shared node still counts to the first segment, so the tangent is x. At 0.5 the
  // second segment is a third through, (0.5 - 0.25) / 0.75, giving y = 1. At -0.25 the first
  // segment is extended backwards by its full length, to x = -1.
  const Case cases[] = {
      {0.f, {0, 0, 0}, {1, 0, 0}, 1}, {0.25f, {1, 0, 0}, {1, 0, 0}, 1},
      {0.5f, {1, 1, 0}, {0, 1, 0}, 3}, {1.f, {1, 3, 0}, {0, 1, 0}, 3},
      {-0.25f, {-1, 0, 0}, {1, 0, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    float p[3], tangent[3];
    EXPECT_FLOAT_EQ(chord.Evaluate(c.t, p, tangent), c.length);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(p[k], c.point[k]);
      EXPECT_FLOAT_EQ(tangent[k], c.tangent[k]);
    }
  }
  float untouched[3] = {7, 7, 7};
  // Past the end there is no extension: the result is -1 and the output stays untouched.
  EXPECT_EQ(chord.Evaluate(1.5f, untouched), -1.f);
  EXPECT_EQ(untouched[0], 7.f);
  struct Near { float t; std::int64_t index; };
  // Nearest is measured in the parameter, with nodes at 0, 0.25 and 1. So 0.1 belongs to node 0,
  // being 0.1 from it and 0.15 from node 1.
  for (const Near& c : {Near{0.2f, 1}, Near{0.3f, 1}, Near{0.1f, 0}, Near{0.9f, 2}, Near{0, 0},
                        Near{1, 2}}) {
    std::int64_t index = -1;
    const float* p = chord.GetNearestPoint(c.t, index);
    EXPECT_EQ(index, c.index) << c.t;
    // Compares addresses, not coordinates: both calls must hand out the same stored point.
    EXPECT_EQ(p, chord.GetPoint(c.index));
  }
}

TEST(PolyLineInterpolation, AngularPositionsAndPolylinesWithoutLength) {
  // Quarter and half turns about the axis, whatever the radii and heights.
  vtkNew<vtkPoints> arc;
  arc->InsertNextPoint(1, 0, 5);
  arc->InsertNextPoint(0, 3, 2);
  arc->InsertNextPoint(-2, 0, 5);
  const float z[3] = {0, 0, 1};
  const float origin[3] = {0, 0, 0};
  const xPolyLineInterpolation angular(arc, true, z, origin);
  // Seen along the axis the points lie at 0, 90 and 180 degrees, so the middle one is at half and
  // the total is pi.
  EXPECT_NEAR(angular.GetParameters()[0], 0.5f, 1e-6);
  EXPECT_NEAR(angular.GetTotal(), M_PI, 1e-6);
  // Without a centre the centroid (-1/3, 1, 4) is the centre.
  const xPolyLineInterpolation centroid(arc, true, z, nullptr);
  // Works on x and y alone, because heights along the z axis do not affect the angle.
  const auto angle = [](double ax, double ay, double bx, double by) {
    return std::acos((ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by)));
  };
  // The arguments are the points minus the centroid, for example (1,0) - (-1/3,1) = (4/3,-1). The
  // angles are about 117.4 and 130.4 degrees, which puts the middle point near 0.474 instead of
  // 0.5.
  const double a1 = angle(4.0 / 3, -1, 1.0 / 3, 2), a2 = angle(1.0 / 3, 2, -5.0 / 3, -1);
  EXPECT_NEAR(centroid.GetParameters()[0], a1 / (a1 + a2), 1e-5);

  // All points equal: the first point for every position, no not-a-number anywhere.
  vtkNew<vtkPoints> still;
  still->InsertNextPoint(1, 2, 3);
  still->InsertNextPoint(1, 2, 3);
  still->InsertNextPoint(1, 2, 3);
  const xPolyLineInterpolation degenerate(still, false, z, nullptr);
  // With no length to divide by, the positions need a rule of their own; the checks below fix it
  // as the first point and index 0.
  EXPECT_EQ(degenerate.GetTotal(), 0.f);
  for (const float t : {0.f, 0.3f, 1.f}) {
    float p[3] = {0, 0, 0};
    degenerate.Evaluate(t, p);
    EXPECT_EQ(p[0], 1.f);
    EXPECT_EQ(p[2], 3.f);
    std::int64_t index = -1;
    degenerate.GetNearestPoint(t, index);
    EXPECT_EQ(index, 0);
  }
  for (const float v : degenerate.GetParameters()) EXPECT_FALSE(std::isnan(v));
}

TEST(PolyLineInterpolation, RenderFlagBuildsAnUnlitBlackCurveThatLeavesItsViews) {
  vtkNew<vtkPoints> corner;
  corner->InsertNextPoint(0, 0, 0);
  corner->InsertNextPoint(1, 0, 0);
  corner->InsertNextPoint(1, 3, 0);
  const float z[3] = {0, 0, 1};
  std::vector<vtkProp*> removed;
  // The callback is static and thus shared by all polylines. It captures the local vector by
  // reference, so it has to be cleared before this test returns.
  xPolyLineInterpolation::SetActorRemoval([&](vtkProp* prop) { removed.push_back(prop); });
  vtkProp* shown = nullptr;
  {
    const xPolyLineInterpolation drawn(corner, false, z, nullptr, true);
    vtkActor* actor = drawn.GetActor();
    ASSERT_TRUE(actor);
    // Kept for comparing addresses after the block; the actor may be gone by then and must not be
    // used through this pointer.
    shown = actor;
    EXPECT_FALSE(actor->GetPickable());
    EXPECT_FALSE(actor->GetProperty()->GetLighting());
    EXPECT_EQ(actor->GetProperty()->GetColor()[0], 0.0);
    EXPECT_EQ(actor->GetProperty()->GetLineWidth(), 2.0f);
    // Runs the pipeline, so that the mapper's input holds the curve's points when they are
    // counted.
    actor->GetMapper()->Update();
    vtkPolyData* curve = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInputDataObject(0, 0));
    ASSERT_TRUE(curve);
    ASSERT_GT(curve->GetNumberOfPoints(), 2);
    EXPECT_NEAR(curve->GetPoint(curve->GetNumberOfPoints() - 1)[1], 3, 1e-5);
    // Built without the flag, this one has no actor. It is destroyed in the same block, so the
    // count of one below also shows that it asks for no removal.
    const xPolyLineInterpolation plain(corner, false, z, nullptr);
    EXPECT_FALSE(plain.GetActor());
  }
  // The drawn polyline was destroyed at the end of the block, which must have passed its actor to
  // the callback exactly once.
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], shown);
  xPolyLineInterpolation::SetActorRemoval({});
}

}  // namespace
