// The pick tool in the panoramic view: the event pick position is the pointer's point on the
// panoramic plane carried onto the dental curve in the world (a straight curve along x, so the
// closed form is plain), and the prop is the volume label holding that point.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xDentalCurveViewWidget.h"
#include "xPickWidget.h"
#include "xResliceData.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <memory>

namespace {

// 40 samples along x from (10, 5, 3), 0.5 apart, up +z; curve volume 40 x 40 x 30, spacing 0.5.
void FillStraightCurve(xResliceData& data) {
  auto curve = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(40);
  for (int i = 0; i < 40; ++i) line->InsertCellPoint(points->InsertNextPoint(10 + 0.5 * i, 5, 3));
  curve->SetPoints(points);
  curve->SetLines(line);
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(data.SetReferenceCurve(curve, up));
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(40, 40, 30);
  volume->SetSpacing(0.5, 0.5, 0.5);
  volume->AllocateScalars(VTK_SHORT, 1);
  data.SetVolume(volume);
  data.Reset();
}

TEST(PickWidgetSlices, PanoramicPickLandsOnTheDentalCurve) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  auto reslice = std::make_unique<xResliceData>();
  FillStraightCurve(*reslice);
  *GetResliceDataSlot() = reslice.get();
  {
    // A volume label over the world box around the curve's middle.
    vtkNew<vtkImageData> grid;
    auto label = std::make_shared<xVolumeLabel>();
    const int dims[3] = {21, 21, 21};
    const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {15, 0, -2};
    ASSERT_TRUE(label->SetGrid(dims, spacing, origin));
    std::fill(label->GetVolumeValues(), label->GetVolumeValues() + 21 * 21 * 21, 1.0);
    runtime.document->AddObject(label, false);

    xDentalCurveViewWidget view(5);
    view.resize(400, 300);
    view.show();
    vltest::Settle();
    view.GetRenderWindow()->Render();
    xPickWidget pick;
    vtkPlane* plane = view.GetSlicePlane();
    ASSERT_NE(plane, nullptr);
    // Pixels of two points of the panoramic plane (curve-volume coordinates).
    double o[3];
    plane->GetOrigin(o);
    for (const double along : {3.0, 10.0}) {
      for (const double height : {4.0, 10.0}) {
        SCOPED_TRACE(testing::Message() << along << ", " << height);
        const double c[3] = {along, o[1], height};
        double display[3];
        view.WorldToDisplay(c, display);
        pick.UpdateEventPick(int(std::lround(display[0])), int(std::lround(display[1])), &view);
        double w[3];
        pick.GetEventPickPosition(w);
        // Sample i = along / 0.5 at (10 + along, 5, 3); height k = height / 0.5 from the middle (15).
        EXPECT_NEAR(w[0], 10 + along, 0.5);
        EXPECT_NEAR(w[2], 3 + (height / 0.5 - 15) * 0.5, 0.5);
        double expected[3];
        reslice->CurveToWorld(c, expected);
        EXPECT_NEAR(w[1], expected[1], 1e-6) << "the depth of the panoramic plane";
        const bool held = w[0] >= 15 && w[0] <= 25 && w[1] >= 0 && w[1] <= 10 && w[2] >= -2 && w[2] <= 8;
        EXPECT_EQ(pick.GetEventPickActor(), held ? label->GetActor() : nullptr);
      }
    }
    label->LeaveViews();
  }
  *GetResliceDataSlot() = nullptr;
}

}  // namespace
