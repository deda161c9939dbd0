// The slice views' records made from the planner's CT and panoramic curve: the curve volume holds
// the CT along the curve as VTK's probe filter reads it there, the curve is resampled evenly, and
// the cases without a usable curve or CT give no record.
#include "xMPRData.h"
#include "xPlannerSliceRecords.h"
#include "xResliceData.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProbeFilter.h>
#include <vtkProp3D.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace {

// 60 x 50 x 30 voxels of 0.5 x 0.5 x 0.8 mm from (-15, -5, -12): a smooth pattern that linear
// interpolation does not reproduce exactly, so a wrong weight or index shows.
vtkSmartPointer<vtkImageData> Ct() {
  auto ct = vtkSmartPointer<vtkImageData>::New();
  ct->SetDimensions(60, 50, 30);
  ct->SetSpacing(0.5, 0.5, 0.8);
  ct->SetOrigin(-15, -5, -12);
  ct->AllocateScalars(VTK_SHORT, 1);
  auto* v = static_cast<short*>(ct->GetScalarPointer());
  for (int k = 0; k < 30; ++k)
    for (int j = 0; j < 50; ++j)
      for (int i = 0; i < 60; ++i)
        v[i + 60 * (j + 50 * k)] = short(std::lround(800 * std::sin(0.31 * i) * std::cos(0.23 * j) + 20 * k - 300));
  return ct;
}

// An arch in the plane z = 0.3, a few control points.
std::vector<std::array<double, 3>> Arch() {
  std::vector<std::array<double, 3>> curve;
  for (double x = -12; x <= 12; x += 3) curve.push_back({x, 10 - x * x / 20, 0.3});
  return curve;
}

TEST(PlannerSliceRecords, TheCurveVolumeHoldsTheCtAsTheProbeFilterReadsIt) {
  const auto ct = Ct();
  const std::unique_ptr<xResliceData> curve = MakePlannerResliceData(Arch(), ct);
  ASSERT_NE(curve, nullptr);
  const int* dims = curve->GetVolumeDims();
  // The smallest CT spacing along, across and up; 20 mm deep; the CT's 24 mm high.
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(curve->GetVolumeSpacing()[a], 0.5) << a;
  EXPECT_EQ(dims[1], 40);
  EXPECT_EQ(dims[2], 48);
  EXPECT_EQ(curve->GetSampleCount(), dims[0]);
  EXPECT_EQ(curve->GetBaseCurve()->GetNumberOfPoints(), dims[0]);
  // Even steps along the curve.
  vtkPoints* samples = curve->GetBaseCurve()->GetPoints();
  double length = 0;
  for (vtkIdType i = 1; i < samples->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    samples->GetPoint(i - 1, a);
    samples->GetPoint(i, b);
    const double step = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    EXPECT_NEAR(step, 0.5, 0.02) << i;  // chords of the polyline cut its corners a little
    length += step;
  }
  double polyline = 0;
  const auto arch = Arch();
  for (size_t i = 1; i < arch.size(); ++i)
    polyline += std::sqrt(vtkMath::Distance2BetweenPoints(arch[i - 1].data(), arch[i].data()));
  EXPECT_NEAR(length, polyline, 0.5);  // the last sample within a step of the end

  auto where = vtkSmartPointer<vtkPoints>::New();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const int idx[3] = {i, j, k};
        double w[3];
        curve->VoxelToWorld(idx, w);
        where->InsertNextPoint(w);
      }
  auto points = vtkSmartPointer<vtkPolyData>::New();
  points->SetPoints(where);
  auto probe = vtkSmartPointer<vtkProbeFilter>::New();
  probe->SetInputData(points);
  probe->SetSourceData(ct);
  probe->Update();
  vtkDataArray* expected = probe->GetOutput()->GetPointData()->GetScalars();
  vtkDataArray* valid = probe->GetOutput()->GetPointData()->GetArray(probe->GetValidPointMaskArrayName());
  ASSERT_TRUE(expected && valid);
  const auto* got = static_cast<const short*>(curve->GetImage()->GetScalarPointer());
  const double lowest = ct->GetPointData()->GetScalars()->GetRange(0)[0];
  int inside = 0, outside = 0, wrong = 0;
  for (vtkIdType p = 0; p < where->GetNumberOfPoints(); ++p) {
    const bool in = valid->GetComponent(p, 0) != 0;
    const double want = in ? expected->GetComponent(p, 0) : lowest;
    (in ? inside : outside) += 1;
    if (std::abs(got[p] - want) > 1.0 && wrong++ < 5) {
      double w[3];
      where->GetPoint(p, w);
      ADD_FAILURE() << w[0] << " " << w[1] << " " << w[2] << " got " << got[p] << " want " << want << " in " << in;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);  // the curve volume reaches above and below the CT
}

TEST(PlannerSliceRecords, NoRecordWithoutAUsableCurveOrCt) {
  const auto ct = Ct();
  const std::array<double, 3> p{0, 0, 0};
  EXPECT_EQ(MakePlannerResliceData({}, ct), nullptr);
  EXPECT_EQ(MakePlannerResliceData({p}, ct), nullptr);
  EXPECT_EQ(MakePlannerResliceData({p, p, p}, ct), nullptr) << "no length";
  EXPECT_EQ(MakePlannerResliceData({p, {0.2, 0, 0}}, ct), nullptr) << "shorter than a step";
  EXPECT_EQ(MakePlannerResliceData(Arch(), nullptr), nullptr);
  auto empty = vtkSmartPointer<vtkImageData>::New();
  EXPECT_EQ(MakePlannerResliceData(Arch(), empty), nullptr);

  xPlannerSliceVolume none;
  EXPECT_EQ(MakePlannerMPRData(none), nullptr);
  none.image = empty;
  EXPECT_EQ(MakePlannerMPRData(none), nullptr);
}

TEST(PlannerSliceRecords, TheMprStateHoldsTheCtItsWindowAndAHiddenVolumeProp) {
  xPlannerSliceVolume volume;
  volume.image = Ct();
  volume.window = 1800;
  volume.level = 450;
  const std::unique_ptr<xMPRData> mpr = MakePlannerMPRData(volume);
  ASSERT_NE(mpr, nullptr);
  EXPECT_EQ(mpr->GetImage(), volume.image.Get());
  EXPECT_EQ(mpr->GetColorWindow(), 1800);
  EXPECT_EQ(mpr->GetColorLevel(), 450);
  ASSERT_NE(mpr->GetVolumeProp(), nullptr);
  EXPECT_FALSE(mpr->GetVolumeProp()->GetVisibility());
  // The planes meet at the CT's centre, which is the prop's too (the layout switch reads it).
  double centre[3];
  volume.image->GetCenter(centre);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(mpr->GetCenter()[a], centre[a], 1e-9) << a;
    EXPECT_NEAR(mpr->GetVolumeProp()->GetCenter()[a], centre[a], 1e-9) << a;
  }
}

}  // namespace
