// The tray's region pass judged by VTK: a region painted "no offset" (2) on the model lets the
// tray reach down onto the model across the gap of the main offset there and nowhere else.  The
// gap is measured by vtkImplicitPolyDataDistance to the model's surface, and which part of the
// model a voxel lies over by the painted code at its closest surface point.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "../GuideContourFixture.h"
#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using guidetest::kShift;
using guidetest::MakeBall;
using guidetest::Ring;

// The tray is generated over the ball's cap with a 0.5 gap; then the top is painted "no offset"
// with a radius of 3 and the region pass runs on the tray.
TEST(TrayRegionPeer, ANoOffsetRegionFillsTheGapOverItselfOnly) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto target = MakeBall(runtime.document->NextObjectId());
  runtime.document->GetObjects().push_back(target);
  xDrawSurgicalGuideParams params;
  params.MainOffset.Set(0.5f);
  params.OcclusionThickness.Set(2.0f);
  params.PerimeterThickness.Set(2.0f);
  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(8), &params, 28, true));
  auto* body = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  ASSERT_NE(body, nullptr);

  target->ShowOffsetRegions();
  const double top[3] = {kShift, 0, 6}, topLocal[3] = {0, 0, 6};
  target->PaintOffsetRegion2(top, 3.0);
  vtkPolyData* model = target->GetMesh();
  auto* codes = vtkUnsignedCharArray::SafeDownCast(model->GetPointData()->GetArray("OffsetRegions"));
  ASSERT_NE(codes, nullptr);

  xDrawSurgicalGuideWidget::xTrayRegionPass pass;
  pass.target = target.get();
  pass.params = &params;
  pass.body = body;
  pass.bandHalfWidth = 0.5f + 2 * float(body->GetMaxSpacing());
  const std::vector<double> before(body->GetVolumeValues(), body->GetVolumeValues() + body->GetVoxelCount());
  ASSERT_EQ(xDrawSurgicalGuideWidget::OffsetTrayRegions(pass), 1);
  const double* after = body->GetVolumeValues();

  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(model);
  auto nearest = vtkSmartPointer<vtkStaticPointLocator>::New();
  nearest->SetDataSet(model);
  nearest->BuildLocator();
  // Gap voxels (0.1 to 0.4 from the model) over the painted region's middle must have become
  // material, those well away from it must have stayed empty; the rim zone between is left to
  // the sweep's rounding.
  const double painted = 3.0, margin = 0.75;
  vtkImageData* volume = body->GetVolume();
  // Only voxels near the model can lie in the gap; the tray's volume reaches far beyond it.
  double near[6];
  model->GetBounds(near);
  for (int k = 0; k < 6; ++k) near[k] += k % 2 ? 0.5 : -0.5;
  int overFilled = 0, overEmpty = 0, awayFilled = 0, awayEmpty = 0, before0 = 0;
  for (vtkIdType i = 0; i < body->GetVoxelCount(); ++i) {
    double x[3], closest[3];
    volume->GetPoint(i, x);
    if (x[0] < near[0] || x[0] > near[1] || x[1] < near[2] || x[1] > near[3] || x[2] < near[4] || x[2] > near[5])
      continue;
    const double d = distance->EvaluateFunctionAndGetClosestPoint(x, closest);
    if (d < 0.1 || d > 0.4) continue;
    before0 += before[size_t(i)] > 0;
    const double fromTop = std::sqrt(vtkMath::Distance2BetweenPoints(closest, topLocal));
    if (fromTop < painted - margin) {
      EXPECT_EQ(codes->GetValue(nearest->FindClosestPoint(closest)), 2) << "the fixture paints here";
      (after[i] > 0 ? overFilled : overEmpty)++;
    } else if (fromTop > painted + margin) {
      (after[i] > 0 ? awayFilled : awayEmpty)++;
    }
  }
  EXPECT_EQ(before0, 0) << "the main offset keeps the gap free before the pass";
  EXPECT_GT(overFilled, 100);
  EXPECT_EQ(overEmpty, 0);
  EXPECT_GT(awayEmpty, 1000);
  EXPECT_EQ(awayFilled, 0);
}

}  // namespace
