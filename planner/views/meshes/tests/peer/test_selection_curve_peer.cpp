// The selection curve's tube against VTK's own Kochanek splines through the contour points (one
// spline per coordinate over the point index, open, no tension, bias or continuity): the tube's
// centre samples lie on VTK's curve from the first point to the last, and every tube vertex lies
// one tube radius from that curve.

#include "TImplantVTK.h"
#include "TSelectionCurve.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkKochanekSpline.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Point = std::array<double, 3>;

double SegmentDistance(const Point& p, const Point& a, const Point& b) {
  double ab[3], ap[3];
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    ap[i] = p[i] - a[i];
  }
  const double length2 = vtkMath::Dot(ab, ab);
  const double t = length2 > 0 ? std::clamp(vtkMath::Dot(ap, ab) / length2, 0.0, 1.0) : 0.0;
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = a[i] + t * ab[i];
  return std::sqrt(vtkMath::Distance2BetweenPoints(p.data(), q));
}

double PolylineDistance(const Point& p, const std::vector<Point>& line) {
  double best = std::numeric_limits<double>::max();
  for (size_t i = 1; i < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i - 1], line[i]));
  return best;
}

// VTK's curve through the points, sampled finely.
std::vector<Point> VtkCurve(const std::vector<Point>& controls, int samples) {
  vtkNew<vtkKochanekSpline> splines[3];
  for (int k = 0; k < 3; ++k) {
    splines[k]->ClosedOff();
    for (size_t i = 0; i < controls.size(); ++i) splines[k]->AddPoint(double(i), controls[i][size_t(k)]);
  }
  std::vector<Point> curve;
  const double end = double(controls.size() - 1);
  for (int s = 0; s <= samples; ++s) {
    const double t = end * s / samples;
    curve.push_back({splines[0]->Evaluate(t), splines[1]->Evaluate(t), splines[2]->Evaluate(t)});
  }
  return curve;
}

}  // namespace

TEST(TSelectionCurvePeer, TheTubeFollowsVtksKochanekSplineThroughThePoints) {
  vltest::App();
  TImplantVTK model(nullptr);
  TSelectionCurve curve(nullptr);
  // A contour over a curved surface: a quarter circle of radius 20 that rises and falls.
  std::vector<Point> controls;
  for (int i = 0; i < 6; ++i) {
    const double angle = 0.5 * vtkMath::Pi() * i / 5.0;
    controls.push_back({20 * std::cos(angle), 20 * std::sin(angle), 2 * std::sin(2 * angle)});
    ASSERT_TRUE(curve.AddPoint(controls.back().data(), i, i, &model));
  }
  ASSERT_TRUE(curve.HasTube());
  const std::vector<Point> reference = VtkCurve(controls, 5000);

  // The centre line: on VTK's curve, from the first point to the last.
  const std::vector<double>& centre = curve.GetCurvePoints();
  ASSERT_GE(centre.size(), 3u * 10);
  std::vector<Point> samples;
  for (size_t i = 0; i + 2 < centre.size(); i += 3) samples.push_back({centre[i], centre[i + 1], centre[i + 2]});
  for (const Point& s : samples) EXPECT_LT(PolylineDistance(s, reference), 1e-3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(samples.front()[size_t(k)], controls.front()[size_t(k)], 1e-9);
    EXPECT_NEAR(samples.back()[size_t(k)], controls.back()[size_t(k)], 1e-9);
  }
  // Between the samples the tube is straight: VTK's curve stays well inside it.
  const double radius = curve.GetRadius();
  for (size_t i = 0; i < reference.size(); i += 50) EXPECT_LT(PolylineDistance(reference[i], samples), 0.5 * radius);

  // The wall: one radius from VTK's curve at every ring (the caps are made of the end rings).
  vtkPolyData* mesh = curve.GetPolyData();
  ASSERT_GT(mesh->GetNumberOfPoints(), 18 * 10);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    Point p;
    mesh->GetPoint(i, p.data());
    EXPECT_NEAR(PolylineDistance(p, reference), radius, 0.05 * radius) << "vertex " << i;
  }
}
