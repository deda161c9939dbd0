// The planner window's panoramic curve tool: points clicked into the axial slice make a panoramic
// curve, and the panoramic view shows the volume resampled along it.
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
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

TEST(MainFormPanorama, ClickedCurvePointsMakeThePanorama) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1200, 900));

  TWidget2D* axial = frmmainform->GetViewPane()->GetWidget2DAt(0);
  ASSERT_EQ(axial->GetImageType(), AXIAL);
  ASSERT_NE(frmmainform->GetPanoramicPane(), nullptr);
  TWidget2D* panoramic = frmmainform->GetPanoramicPane()->GetWidget2DAt(0);
  ASSERT_NE(panoramic, nullptr);
  EXPECT_EQ(frmmainform->GetPresenterWindow(CPR, 0), frmmainform->GetPanoramicPane());
  EXPECT_EQ(panoramic->GetProvider()->GetWidth(), 0) << "no curve, no panorama";

  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  EXPECT_EQ(frmmainform->GetItem3DCollection()->GetMode(), TItem3DCollection::kModeCPRCurve);

  // An arch through the middle of the axial slice (model units: one unit is 0.5 mm).
  vltest::ClickModelPoints(axial, vltest::kRampArch);

  // The panorama spans the arch (about 55 model units of curve, one column per unit).
  T2DProvider* provider = panoramic->GetProvider();
  EXPECT_GT(provider->GetWidth(), 40);
  EXPECT_GT(provider->GetHeight(), 10);
  // Along the arch's middle row the values are the volume's: its apex (20, 8, 12) in the middle
  // column, its last point (34, 30, 12) in the last one.
  const double apex[2] = {provider->GetWidth() / 2.0, provider->GetHeight() / 2.0};
  const double last[2] = {provider->GetWidth() - 1.0, provider->GetHeight() / 2.0};
  EXPECT_NEAR(provider->GetPixelValue(apex), -500 + 40 * 20 + 20 * 8 + 5 * 12, 60);
  EXPECT_NEAR(provider->GetPixelValue(last), -500 + 40 * 34 + 20 * 30 + 5 * 12, 60);
  panoramic->Draw(0);
  const QImage shot = panoramic->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  int lit = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) lit += qGray(shot.pixel(x, y)) > 30;
  EXPECT_GT(lit, shot.width() * shot.height() / 10) << "the panoramic view shows no panorama";
  EXPECT_TRUE(boxes.Messages().empty());

  delete frmmainform;
}
