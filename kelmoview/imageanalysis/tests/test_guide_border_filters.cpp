// The guide border helpers: the in-plane outline offset, the margin band grown from a border and
// the border strip.

#include "BorderProfile.h"
#include "SweepBorderProfile.h"
#include "GrowCellBandAlongLoop.h"
#include "OffsetLoopInPlane.h"

#include <gtest/gtest.h>

#include <vtkCellCenters.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace {

// Distance from p to the segment a-b.
double SegmentDistance(const double p[3], const double a[3], const double b[3]) {
  double ab[3], ap[3];
  vtkMath::Subtract(b, a, ab);
  vtkMath::Subtract(p, a, ap);
  const double t = std::clamp(vtkMath::Dot(ap, ab) / vtkMath::Dot(ab, ab), 0.0, 1.0);
  double q[3];
  for (int k = 0; k < 3; ++k) q[k] = a[k] + t * ab[k] - p[k];
  return vtkMath::Norm(q);
}

vtkSmartPointer<vtkPolyData> Plane(double x0, double x1, int columns, int rows) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, 0, 0);
  plane->SetPoint1(x1, 0, 0);
  plane->SetPoint2(x0, 10, 0);
  plane->SetResolution(columns, rows);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

}  // namespace

// A 10 x 10 square, offset by 2 across each of several directions (the square lies across each):
// every new point is 2 from the square's outline, in the square's plane, and the outline grew
// on every side.
TEST(OffsetLoopInPlane, SquareGrowsByTheDistance) {
  const double directions[][3] = {{0, 0, 1}, {0, 0, -1}, {1, 1, 1}, {0.2, -1, 0.4}};
  for (const auto& d : directions) {
    SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
    double unit[3] = {d[0], d[1], d[2]};
    vtkMath::Normalize(unit);
    // The square in the plane across the direction, 3 along it from the origin.
    vtkNew<vtkTransform> place;
    place->PostMultiply();
    double axis[3];
    const double z[3] = {0, 0, 1};
    vtkMath::Cross(z, unit, axis);
    const double angle = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Norm(axis), vtkMath::Dot(z, unit)));
    if (vtkMath::Norm(axis) > 1e-12) place->RotateWXYZ(angle, axis);
    else if (unit[2] < 0) place->RotateX(180);
    place->Translate(3 * unit[0], 3 * unit[1], 3 * unit[2]);
    const double corners2d[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    double corners[4][3];
    vtkNew<vtkPoints> outline;
    for (int i = 0; i < 4; ++i) {
      place->TransformPoint(corners2d[i], corners[i]);
      outline->InsertNextPoint(corners[i]);
    }
    OffsetLoopInPlane(outline, d, 2.0);
    ASSERT_GT(outline->GetNumberOfPoints(), 8);  // four sides and rounded corners
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    vtkNew<vtkTransform> back;
    back->DeepCopy(place);
    back->Inverse();
    for (vtkIdType i = 0; i < outline->GetNumberOfPoints(); ++i) {
      double p[3];
      outline->GetPoint(i, p);
      double nearest = 1e9;
      for (int k = 0; k < 4; ++k) nearest = std::min(nearest, SegmentDistance(p, corners[k], corners[(k + 1) % 4]));
      EXPECT_NEAR(nearest, 2.0, 0.03);
      double local[3];
      back->TransformPoint(p, local);
      EXPECT_NEAR(local[2], 0.0, 0.02);
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], local[k]);
        hi[k] = std::max(hi[k], local[k]);
      }
    }
    EXPECT_NEAR(lo[0], -2.0, 0.03);
    EXPECT_NEAR(lo[1], -2.0, 0.03);
    EXPECT_NEAR(hi[0], 12.0, 0.03);
    EXPECT_NEAR(hi[1], 12.0, 0.03);
  }

  // Too few points or no direction: the outline stays.
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(0, 0, 0);
  two->InsertNextPoint(1, 0, 0);
  const double up[3] = {0, 0, 1}, none[3] = {0, 0, 0};
  OffsetLoopInPlane(two, up, 2.0);
  EXPECT_EQ(two->GetNumberOfPoints(), 2);
  vtkNew<vtkPoints> square;
  for (double x : {0.0, 1.0}) square->InsertNextPoint(x, 0, 0);
  square->InsertNextPoint(1, 1, 0);
  OffsetLoopInPlane(square, none, 2.0);
  EXPECT_EQ(square->GetNumberOfPoints(), 3);
}

// The kept half [0, 5] x [0, 10] and the removed half [5, 10] x [0, 10]: the band takes the
// removed cells near the common border up to the distance, and nothing else.
TEST(GrowCellBandAlongLoop, AddsTheBandAlongTheBorder) {
  auto kept = Plane(0, 5, 10, 20);
  auto removed = Plane(5, 10, 10, 20);
  vtkNew<vtkPoints> border;  // the common edge, the last point repeating the first as in a loop
  for (int i = 0; i <= 20; ++i) border->InsertNextPoint(5, 0.5 * i, 0);
  border->InsertNextPoint(5, 0, 0);

  vtkNew<vtkPolyData> grown;
  GrowCellBandAlongLoop(kept, removed, border, 2.0, grown);
  vtkNew<vtkCellCenters> centres;
  centres->SetInputData(grown);
  centres->Update();
  int band = 0;
  for (vtkIdType c = 0; c < centres->GetOutput()->GetNumberOfPoints(); ++c) {
    const double x = centres->GetOutput()->GetPoint(c)[0];
    EXPECT_LT(x, 5.0 + 2.0 + 0.5);
    if (x > 5.0) ++band;
  }
  // Every removed cell whose centre is within 1.5 of the border lies in the band.
  int near = 0;
  vtkNew<vtkCellCenters> removedCentres;
  removedCentres->SetInputData(removed);
  removedCentres->Update();
  for (vtkIdType c = 0; c < removedCentres->GetOutput()->GetNumberOfPoints(); ++c) {
    if (removedCentres->GetOutput()->GetPoint(c)[0] < 6.5) ++near;
  }
  EXPECT_GE(band, near);
  EXPECT_EQ(grown->GetNumberOfCells(), kept->GetNumberOfCells() + band);

  // No distance, or nothing removed: the cleaned kept part alone.
  vtkNew<vtkPolyData> empty;
  for (vtkPolyData* other : {static_cast<vtkPolyData*>(removed), static_cast<vtkPolyData*>(empty)}) {
    vtkNew<vtkPolyData> out;
    GrowCellBandAlongLoop(kept, other, border, other == empty ? 2.0 : 0.0, out);
    EXPECT_EQ(out->GetNumberOfCells(), kept->GetNumberOfCells());
  }
}

// The strip rises by the record's height from each border point: along the given direction, or
// along the surface normal under the point.
TEST(SweepBorderProfile, BandOfTheHeightAlongTheBorder) {
  auto surface = Plane(0, 10, 10, 10);
  vtkNew<vtkPoints> border;
  const double loop[][3] = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}, {2, 2, 0}};
  for (const auto& p : loop) border->InsertNextPoint(p);
  BorderProfile profile;
  profile.Height = 3.0;
  const double tilted[3] = {0, 3, 4};  // normalised by the strip
  struct Case {
    const char* name;
    const double* direction;
    double top[3];  // offset of the upper edge
  };
  const Case cases[] = {{"surface normal", nullptr, {0, 0, 3}}, {"given direction", tilted, {0, 1.8, 2.4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> strip;
    SweepBorderProfile(surface, surface, border, strip, profile, c.direction);
    ASSERT_EQ(strip->GetNumberOfPoints(), 8);
    EXPECT_EQ(strip->GetNumberOfPolys(), 8);
    for (vtkIdType i = 0; i < 4; ++i) {
      double low[3], high[3];
      strip->GetPoint(2 * i, low);
      strip->GetPoint(2 * i + 1, high);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(high[k] - low[k], c.top[k], 1e-6);
    }
  }
  profile.Height = 0.0;
  vtkNew<vtkPolyData> none;
  SweepBorderProfile(surface, surface, border, none, profile, nullptr);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);
}
