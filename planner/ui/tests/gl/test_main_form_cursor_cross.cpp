// The cursor cross in the real planner window's MPR layout (1920 x 1080 under Xvfb): the picture
// of the three slices with the cross in display mode 3 (stubs at the border, rotation and line-end
// handles, centre ticks), a click that moves the other slices through the clicked point, a
// Control turn of the wheel that steps the slice by one voxel and a drag of a rotation handle
// that turns the two other planes about the view's normal.  With VL_LAYOUT_SHOTS set to a
// folder the picture is saved there as cursor_cross.png.
#include "../PlannerHost.h"

#include "PlannerGlobals.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The lines' orange (246, 170, 51), also where a one-pixel line is antialiased over the image.
bool IsLineOrange(const QColor& c) {
  return c.hsvHue() >= 25 && c.hsvHue() <= 50 && c.hsvSaturation() > 100 && c.value() > 70;
}

// Orange pixels within 2 pixels of the point of the view's picture.
bool OrangeNear(const QImage& picture, double x, double y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
      if (picture.rect().contains(p) && IsLineOrange(picture.pixelColor(p))) return true;
    }
  return false;
}

double PlaneDistance(TWidget2D* plane, const double point[3]) {
  double o[3], n[3];
  plane->GetOrigin(o);
  plane->GetNormal(n);
  return (point[0] - o[0]) * n[0] + (point[1] - o[1]) * n[1] + (point[2] - o[2]) * n[2];
}

class MainFormCursorCross : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1920, 1080));
    ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
    vltest::Settle();
    cross = qobject_cast<TCoordinateSystem*>(frmmainform->GetControl3DCollection()->GetControl(_CURSOR_CROSS));
    ASSERT_NE(cross, nullptr);
    axial = frmmainform->GetSliceView(AXIAL);
    coronal = frmmainform->GetSliceView(CORONAL);
    sagittal = frmmainform->GetSliceView(SAGITTAL);
    ASSERT_TRUE(axial && coronal && sagittal);
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  TCoordinateSystem* cross = nullptr;
  TWidget2D* axial = nullptr;
  TWidget2D* coronal = nullptr;
  TWidget2D* sagittal = nullptr;
};

TEST_F(MainFormCursorCross, TheMPRPanesShowTheCrossAsStubsWithHandlesAndTicks) {
  cross->SetDisplayMode(3);
  EXPECT_EQ(cross->GetLayoutType(), _LAYOUT_MPR);
  for (TWidget2D* view : {axial, coronal, sagittal}) view->Draw(0);
  vltest::Settle();
  const QImage shot = frmmainform->grab().toImage();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath("cursor_cross.png"));
  }
  for (TWidget2D* view : {axial, coronal, sagittal}) {
    SCOPED_TRACE(view->GetImageType());
    const QImage picture = view->grab().toImage();
    TWidget2D* receivers[2];
    ASSERT_EQ(cross->GetReceivers(receivers, view), 2);
    for (TWidget2D* receiver : receivers) {
      double a[2], b[2];
      ASSERT_TRUE(cross->GetScoutLine(view, receiver, a, b, 0));
      const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
      const double ux = (b[0] - a[0]) / length, uy = (b[1] - a[1]) / length;
      // A stub runs from each border end 63 pixels in; the line between the stubs and the ticks
      // is left free.
      EXPECT_TRUE(OrangeNear(picture, a[0] + 55 * ux, a[1] + 55 * uy));
      EXPECT_TRUE(OrangeNear(picture, b[0] - 55 * ux, b[1] - 55 * uy));
      double centreWorld[3], c[2];
      cross->GetCentre(centreWorld);
      view->WorldToScreen(centreWorld, c);
      const double toCentre = (c[0] - a[0]) * ux + (c[1] - a[1]) * uy;
      if (toCentre > 120 && length - toCentre > 120) {
        EXPECT_TRUE(OrangeNear(picture, c[0] - 40 * ux, c[1] - 40 * uy)) << "centre tick";
        EXPECT_FALSE(OrangeNear(picture, c[0] - 90 * ux, c[1] - 90 * uy)) << "free between tick and stub";
      }
    }
  }
}

TEST_F(MainFormCursorCross, AClickAndAControlWheelStepMoveTheSlices) {
  const QPoint at(axial->width() / 2 + 23, axial->height() / 2 - 17);
  double clicked[3];
  axial->ScreenToWorld(at.x(), at.y(), clicked);
  QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  for (TWidget2D* plane : {coronal, sagittal}) EXPECT_NEAR(PlaneDistance(plane, clicked), 0, 1e-6) << plane->GetImageType();

  double before[3], after[3], normal[3];
  coronal->GetOrigin(before);
  coronal->GetNormal(normal);
  QWheelEvent wheel(QPointF(60, 60), coronal->mapToGlobal(QPoint(60, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(coronal, &wheel);
  coronal->GetOrigin(after);
  const double step = xRawDataGlobal->DirectionStepLength(normal);
  EXPECT_NEAR((after[0] - before[0]) * normal[0] + (after[1] - before[1]) * normal[1] + (after[2] - before[2]) * normal[2],
              step, 1e-9);
}

TEST_F(MainFormCursorCross, DraggingARotationHandleTurnsTheOtherPlanesAboutTheViewsNormal) {
  double handle[2];
  ASSERT_TRUE(cross->GetRotationHandlePoint(axial, handle, 0, TCoordinateSystem::kRotationKind));
  double centreWorld[3], c[2];
  cross->GetCentre(centreWorld);
  axial->WorldToScreen(centreWorld, c);
  const QPoint from(int(std::lround(handle[0])), int(std::lround(handle[1])));
  // A quarter of the way round to the other side of the centre: about 30 degrees.
  const double dx = from.x() - c[0], dy = from.y() - c[1];
  const double turn = 30 * 3.14159265358979323846 / 180;
  const QPoint to(int(std::lround(c[0] + std::cos(turn) * dx - std::sin(turn) * dy)),
                  int(std::lround(c[1] + std::sin(turn) * dx + std::cos(turn) * dy)));
  const double expected = std::fabs(std::atan2(dx * (to.y() - c[1]) - dy * (to.x() - c[0]),
                                               dx * (to.x() - c[0]) + dy * (to.y() - c[1])));
  double coronal0[3], sagittal0[3], axialNormal[3];
  coronal->GetNormal(coronal0);
  sagittal->GetNormal(sagittal0);
  axial->GetNormal(axialNormal);

  QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(cross->GetState(), TCoordinateSystem::kStateRotating);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(axial, &move);
  QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  EXPECT_EQ(cross->GetState(), TCoordinateSystem::kStateIdle);

  for (const auto& [view, before] : {std::pair<TWidget2D*, double*>{coronal, coronal0}, {sagittal, sagittal0}}) {
    double now[3];
    view->GetNormal(now);
    const double cosine = before[0] * now[0] + before[1] * now[1] + before[2] * now[2];
    EXPECT_NEAR(std::acos(std::clamp(cosine, -1.0, 1.0)), expected, 1e-6) << view->GetImageType();
    // Turned about the axial normal: nothing of it along that axis changes.
    EXPECT_NEAR(now[0] * axialNormal[0] + now[1] * axialNormal[1] + now[2] * axialNormal[2],
                before[0] * axialNormal[0] + before[1] * axialNormal[1] + before[2] * axialNormal[2], 1e-9);
  }
}

}  // namespace
