// The guide border helpers: the margin band grown from a border and
// the border strip.

#include "BorderProfile.h"
#include "SweepBorderProfile.h"
#include "GrowCellBandAlongLoop.h"

#include <gtest/gtest.h>

#include <vtkCellCenters.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace {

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
