// The planner window's cross-section grid: after a panoramic curve is drawn in the axial slice,
// the "Cross Sections" choice shows a grid of sections standing across the curve around its
// middle, and "Off" puts the pane away again.
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

TEST(MainFormCrossSections, GridStandsAcrossTheDrawnCurve) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1200, 900));

  TPresenterWindow2D* pane = frmmainform->GetCrossSectionPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->isVisible()) << "no grid chosen yet";
  EXPECT_EQ(frmmainform->GetPresenterWindow(CPR, 0), frmmainform->GetPanoramicPane());
  EXPECT_EQ(qobject_cast<TPresenterWindow2D*>(frmmainform->GetPanoramicPane())->GetPaneImageType(), CPR);

  // The arch of the panoramic curve, clicked into the axial slice.
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  vltest::DrawRampArch(axial);
  const TCurveSource* curve = frmmainform->GetItem3DCollection()->GetCurrentCPRSource();
  ASSERT_NE(curve, nullptr);
  ASSERT_GT(curve->GetSampleCount(), 20);

  ASSERT_NE(frmmainform->GetCrossSectionAction("3x1"), nullptr);
  frmmainform->GetCrossSectionAction("3x1")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(pane->isVisible());
  ASSERT_EQ(pane->GetGridText(), "3x1");
  ASSERT_EQ(pane->GetWidgetCount(), 3);

  std::vector<int> samples;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TWidget2D* view = pane->GetWidget2DAt(i);
    ASSERT_NE(view, nullptr);
    double origin[3], normal[3], sample[3], tangent[3];
    view->GetOrigin(origin);
    view->GetNormal(normal);
    // Each section lies on a curve sample and stands across the curve there.
    const int index = curve->FindNearestSample(origin);
    ASSERT_TRUE(curve->GetSampleFrame(sample, nullptr, nullptr, tangent, index));
    EXPECT_LT(Distance(origin, sample), 1e-6);
    EXPECT_GT(std::fabs(normal[0] * tangent[0] + normal[1] * tangent[1] + normal[2] * tangent[2]), 0.999);
    samples.push_back(index);
    // And shows the volume.
    EXPECT_TRUE(view->HasImage());
    const QImage shot = view->grab().toImage();
    int lit = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) lit += qGray(shot.pixel(x, y)) > 30;
    EXPECT_GT(lit, shot.width() * shot.height() / 20) << "the section shows no volume";
  }
  // Around the curve's middle, in order along it, apart.
  EXPECT_NEAR(samples[1], curve->GetSampleCount() / 2, 1);
  EXPECT_LT(samples[0], samples[1]);
  EXPECT_LT(samples[1], samples[2]);

  frmmainform->GetCrossSectionAction("Off")->trigger();
  EXPECT_FALSE(pane->isVisible());
  EXPECT_EQ(pane->GetWidgetCount(), 1);
  EXPECT_TRUE(boxes.Messages().empty());

  delete frmmainform;
}
