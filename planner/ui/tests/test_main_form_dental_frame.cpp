// The planner window's panoramic frame: once it is the coordinate system, the cross-section grid
// stands across the drawn curve at the frame's position, and the 3D view's step and tilt keys
// move and tilt it.
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TControl3DCollection.h"
#include "TCurveSource.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The index of the curve sample the view's origin lies on; -1 when it lies on none.
int SampleOf(const TCurveSource* curve, TWidget2D* view) {
  double origin[3], sample[3];
  view->GetOrigin(origin);
  const int index = curve->FindNearestSample(origin);
  curve->GetSampleFrame(sample, nullptr, nullptr, nullptr, index);
  const double d[3] = {origin[0] - sample[0], origin[1] - sample[1], origin[2] - sample[2]};
  return Dot(d, d) < 1e-12 ? index : -1;
}

}  // namespace

TEST(MainFormDentalFrame, TheFrameDrivesTheCrossSectionsAndTheViewKeys) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1200, 900));

  TWidget2D* axial = frmmainform->GetViewPane()->GetWidget2DAt(0);
  vltest::DrawRampArch(axial);
  const TCurveSource* curve = frmmainform->GetItem3DCollection()->GetCurrentCPRSource();
  ASSERT_NE(curve, nullptr);
  ASSERT_GT(curve->GetSampleCount(), 20);

  // With the cursor cross as coordinate system the view keys leave the frame alone.
  EXPECT_FALSE(frmmainform->StepDentalFrame(1));
  TDentalCoordinate* frame = frmmainform->GetDentalFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPanoramicView(), frmmainform->GetPanoramicPane()->GetWidget2DAt(0));
  frmmainform->GetControl3DCollection()->EnableDentalControl();

  frmmainform->GetCrossSectionAction("3x1")->trigger();
  QApplication::processEvents();
  TPresenterWindow2D* pane = frmmainform->GetCrossSectionPane();
  ASSERT_EQ(pane->GetWidgetCount(), 3);
  TWidget2D* middle = pane->GetWidget2DAt(1);
  const int start = frame->GetCurrentIndex();
  EXPECT_EQ(SampleOf(curve, middle), start) << "the middle section stands at the frame's position";

  // One step of the 3D view's keys is the pan step, 1 mm: two samples of a 0.5 mm volume.
  ASSERT_TRUE(frmmainform->StepDentalFrame(1));
  const int stepped = frame->GetCurrentIndex();
  EXPECT_EQ(stepped, start + static_cast<int>(std::lround(xRawDataGlobal->MmToModel(1.0))));
  EXPECT_EQ(SampleOf(curve, middle), stepped);
  double tangent[3], normal[3];
  curve->GetSampleFrame(nullptr, nullptr, nullptr, tangent, stepped);
  middle->GetNormal(normal);
  EXPECT_GT(std::fabs(Dot(normal, tangent)), 0.999);

  // The coordinate system the views ask for is the axial slice and the middle section.
  double points[9][3];
  ASSERT_TRUE(frmmainform->GetCoordinateSystemFrame(nullptr, points));
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(points[4][a], normal[a], 1e-12);

  // Tilting is limited to 89 degrees.
  ASSERT_TRUE(frmmainform->TiltDentalFrame(95));
  EXPECT_NEAR(frame->GetTilt(), 89 * kPi / 180, 1e-12);
  EXPECT_TRUE(boxes.Messages().empty());

  delete frmmainform;
}
