// The planner window's 3D measurement under a real X server: with "3D Measurement" checked, two
// left clicks on the volume in the 3D view pick the ends of a distance whose label gives the
// distance of the picked points, and a point sphere dragged onto another spot of the bone moves
// that end there.
#include "../PlannerHost.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <vtkProp.h>

#include <cmath>
#include <vector>

namespace {

double Distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

TEST(MainFormMeasure3D, TwoClicksOnTheVolumeMeasureTheirDistance) {
  vltest::App();
  vltest::MessageRecorder messages;
  vltest::PlannerHost host = vltest::BoneBlockHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1000, 900));
  TWidget3D* widget = frmmainform->Get3DView();
  TRenderWindow* view = frmmainform->GetRenderWindow();
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(view, nullptr);
  view->RenderHighQuality(true);

  // Widget pixel over a world point.
  const auto widgetPoint = [&](const double world[3]) {
    double display[3];
    view->WorldPointToDisplay(world, display);
    return QPoint(int(std::lround(display[0])),
                  widget->height() - 1 - int(std::lround(display[1])));
  };
  // What the view picks under a widget pixel, asked directly.
  const auto pickAt = [&](const QPoint& at, double point[3]) {
    int x = 0, y = 0;
    widget->WidgetToDisplay(at, x, y);
    vtkProp* prop = nullptr;
    return view->Pick(x, y, point, &prop, 0) > 0;
  };

  QAction* tool = frmmainform->GetVolumeMenuAction("3D Measurement");
  ASSERT_NE(tool, nullptr);
  tool->setChecked(true);

  // Two spots on the block's face towards the camera (which looks from the -y side).
  const double spots[2][3] = {{6, 10, 13}, {14, 10, 27}};
  double expected[2][3];
  for (int i = 0; i < 2; ++i) {
    const QPoint at = widgetPoint(spots[i]);
    ASSERT_TRUE(pickAt(at, expected[i])) << "spot " << i;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }

  T3DMeasurement* measurement = frmmainform->Get3DMeasurement();
  ASSERT_NE(measurement, nullptr);
  T3DMeasurementActors* actors = measurement->GetActors();
  EXPECT_EQ(actors->GetNextPoint(), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(actors->IsPointSet(i));
    EXPECT_LT(Distance(actors->GetPoint(i), expected[i]), 1e-6);
    // On the bone's face, where the spot is.
    EXPECT_NEAR(actors->GetPoint(i)[0], spots[i][0], 1.0);
    EXPECT_NEAR(actors->GetPoint(i)[2], spots[i][2], 1.0);
    EXPECT_NEAR(actors->GetPoint(i)[1], 10.0, 1.5);
  }
  const double length =
      Distance(actors->GetPoint(0), actors->GetPoint(1)) * frmmainform->RawData()->GetMinSpacing();
  EXPECT_EQ(actors->GetLengthText(), QString::asprintf("%.1fmm", length));
  EXPECT_NEAR(length, Distance(spots[0], spots[1]) * 0.5, 0.5);
  ASSERT_NE(actors->GetDistanceLineActor(), nullptr);

  // The red end dragged onto another spot of the bone moves there; the measurement stays one.
  const QPoint grab = widgetPoint(actors->GetPoint(1));
  const double target[3] = {10, 10, 20};
  const QPoint drop = widgetPoint(target);
  double dropped[3];
  ASSERT_TRUE(pickAt(drop, dropped));
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, grab);
  // Moves with the left button held (QTest's own moves carry no buttons).
  for (const QPoint& at : {(grab + drop) / 2, drop}) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, drop);
  QApplication::processEvents();
  ASSERT_EQ(frmmainform->Get3DMeasurement(), measurement);
  EXPECT_LT(Distance(actors->GetPoint(1), dropped), 1e-6);
  EXPECT_LT(Distance(actors->GetPoint(0), expected[0]), 1e-6);

  // "3D Angle" keeps the two points and asks for the vertex; a third click gives the angle.
  frmmainform->GetVolumeMenuAction("3D Angle")->setChecked(true);
  ASSERT_EQ(frmmainform->Get3DMeasurement(), measurement);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(actors->GetMode(), T3DMeasurementActors::kAngleMode);
  EXPECT_EQ(actors->GetNextPoint(), 3);
  const double vertex[3] = {6, 10, 27};
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widgetPoint(vertex));
  QApplication::processEvents();
  EXPECT_EQ(actors->GetNextPoint(), 0);
  EXPECT_TRUE(actors->GetAngleText().endsWith(QChar(0x00B0)));

  // The mode off: the measurement goes.
  tool = frmmainform->GetVolumeMenuAction("3D Angle");
  tool->setChecked(false);
  EXPECT_EQ(frmmainform->Get3DMeasurement(), nullptr);

  // A measurement still shown when the window closes goes with it.
  tool->setChecked(true);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widgetPoint(spots[0]));
  ASSERT_NE(frmmainform->Get3DMeasurement(), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
  delete frmmainform;
  EXPECT_EQ(frmmainform, nullptr);
}
