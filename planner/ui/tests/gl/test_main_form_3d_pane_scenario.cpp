// The planner window's 3D view driven as a user drives it, under a real X server: real mouse
// events turn, pan and zoom the camera, pick an implant, open the view's menu and drag a face of
// the crop box; after every step the test looks at what the view shows.
#define QTEST_QPA_MOUSE_HANDLING

#include "Planner3DViewTest.h"
#include "PlannerModule.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "vtkBoxRepresentation2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkConeSource.h>
#include <vtkRenderer.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 40;
constexpr short kAir = -1000;
constexpr short kBone = 1800;
// A pixel this much brighter than the background on its row shows bone.
constexpr int kBoneContrast = 60;

// Bone in x 4..15, y 10..29, z 10..29 (voxel = model unit), air elsewhere: off the volume's
// centre, so a turn of the camera about the centre moves it on screen.
bool IsBone(int i, int j, int k) { return i >= 4 && i < 16 && j >= 10 && j < 30 && k >= 10 && k < 30; }

vltest::PlannerHost BoneBlockHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) {
    return IsBone(i, j, k) ? kBone : kAir;
  });
}

// One rendered frame of the view, read back.
struct Frame {
  QImage image;
  // The background runs from dark at the bottom to lighter at the top and changes only from row
  // to row: the view's left edge shows it for every row (the volume never reaches it).
  int Background(const QPoint& at) const { return qGray(image.pixel(0, at.y())); }
  bool IsBone(const QPoint& at) const {
    return image.rect().contains(at) && qGray(image.pixel(at)) > Background(at) + kBoneContrast;
  }
  bool IsBackground(const QPoint& at) const {
    return image.rect().contains(at) && std::abs(qGray(image.pixel(at)) - Background(at)) < 12;
  }
  // The centre of the bone pixels (every second pixel) and how many there are.
  QPointF BoneCentre(int* count = nullptr) const {
    double x = 0, y = 0;
    int n = 0;
    for (int row = 0; row < image.height(); row += 2)
      for (int column = 0; column < image.width(); column += 2)
        if (IsBone(QPoint(column, row))) {
          x += column;
          y += row;
          ++n;
        }
    if (count) *count = n;
    return n ? QPointF(x / n, y / n) : QPointF(-1, -1);
  }
};

double Angle(const double a[3], const double b[3]) {
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::acos(std::max(-1.0, std::min(1.0, dot))) * 180.0 / M_PI;
}

class MainForm3DPaneScenario : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    if (HasFatalFailure()) return;
    // The frontal preset, fitted to the volume: the bone block left of the centre.
    view->ApplyCameraPreset(4);
  }
  void TearDown() override { delete frmmainform; }

  Frame Shot() const {
    presenter->RenderHighQuality(true);
    QApplication::processEvents();
    return Frame{view->grabFramebuffer()};
  }
  // A drag with real mouse events, in steps.
  void Drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& from,
            const QPoint& to) {
    QTest::mouseMove(view, from);
    QTest::mousePress(view, button, modifiers, from);
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step) QTest::mouseMove(view, from + (to - from) * step / kSteps);
    QTest::mouseRelease(view, button, modifiers, to);
    QApplication::processEvents();
  }
  void Direction(double out[3]) const { presenter->GetDirectionOfProjection(out); }
  double ParallelScale() const {
    return presenter->GetRenderer()->GetActiveCamera()->GetParallelScale();
  }

  vltest::PlannerHost host = BoneBlockHost();
};

}  // namespace

TEST_F(MainForm3DPaneScenario, CameraFollowsTheMouseAndTheWheel) {
  const QPoint air(view->width() / 2 + view->width() / 4, view->height() / 2);
  int boneCount = 0;
  const QPointF boneBefore = Shot().BoneCentre(&boneCount);
  ASSERT_GT(boneCount, 50);
  double before[3];
  Direction(before);

  // A right drag to the side turns the camera about the volume: the view direction changes and
  // the bone block, off the centre, moves across the screen.
  {
    SCOPED_TRACE("rotate");
    Drag(Qt::RightButton, Qt::NoModifier, air, air + QPoint(120, 0));
    double after[3];
    Direction(after);
    EXPECT_GT(Angle(before, after), 10.0);
    const QPointF bone = Shot().BoneCentre();
    EXPECT_GT(std::fabs(bone.x() - boneBefore.x()), 10.0);
    EXPECT_FALSE(view->IsCameraDragged());
  }

  // Shift with the right button pans: the direction stays, the bone follows the pointer.
  {
    SCOPED_TRACE("pan");
    view->ApplyCameraPreset(4);
    const QPointF start = Shot().BoneCentre();
    const QPoint shift(-60, 40);
    Drag(Qt::RightButton, Qt::ShiftModifier, air, air + shift);
    double after[3];
    Direction(after);
    EXPECT_LT(Angle(before, after), 1e-6);
    const QPointF moved = Shot().BoneCentre() - start;
    EXPECT_NEAR(moved.x(), shift.x(), 4.0);
    EXPECT_NEAR(moved.y(), shift.y(), 4.0);
  }

  // The wheel zooms the parallel projection in and out by its factors, and the bone grows.
  {
    SCOPED_TRACE("wheel");
    view->ApplyCameraPreset(4);
    int countBefore = 0;
    Shot().BoneCentre(&countBefore);
    const double scale = ParallelScale();
    const QPoint at = view->rect().center();
    QWheelEvent forward(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &forward);
    EXPECT_NEAR(ParallelScale(), scale / TWidget3D::kWheelZoomIn, 1e-9 * scale);
    int countAfter = 0;
    Shot().BoneCentre(&countAfter);
    EXPECT_GT(countAfter, countBefore * 1.2);
    QWheelEvent back(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &back);
    EXPECT_NEAR(ParallelScale(), scale / TWidget3D::kWheelZoomIn / TWidget3D::kWheelZoomOut,
                1e-9 * scale);
  }
}

TEST_F(MainForm3DPaneScenario, PickMenuAndCropBoxByMouse) {
  // A left click on a placed implant selects it and shows its rotation handles.
  {
    SCOPED_TRACE("pick");
    const double up[3] = {0, 0, 1};
    const double place[3] = {28, 20, 20};
    TImplant* implant = items->AddImplantAtPoint(place, up);
    ASSERT_NE(implant, nullptr);
    Shot();
    double origin[3];
    implant->GetOrigin(origin);
    EXPECT_EQ(view->GetSelectedImplant(), nullptr);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At(origin));
    QApplication::processEvents();
    EXPECT_EQ(view->GetSelectedImplant(), implant);
    EXPECT_TRUE(implant->IsSelected());
    EXPECT_TRUE(presenter->HasMarkerPair());
    double first[3], second[3];
    EXPECT_TRUE(view->GetImplantHandles(first, second));
    // A click did not move it.
    double after[3];
    implant->GetOrigin(after);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(after[i], origin[i]) << i;

    // A click in the air leaves the camera as it was and keeps the volume bright.
    double direction[3], again[3];
    Direction(direction);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, view->height() / 2));
    Direction(again);
    EXPECT_LT(Angle(direction, again), 1e-9);
  }

  // A right click opens the view's own menu (closed again by a timer).
  {
    SCOPED_TRACE("menu");
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QMenu* menu = view->GetContextMenu();
      shown = menu && QApplication::activePopupWidget() == menu && !menu->actions().isEmpty();
      if (menu) menu->close();
    });
    // Air at the left edge, where no child widget of the view lies on top.
    const QPoint air(8, view->height() / 2 + 60);
    ASSERT_EQ(view->childAt(air), nullptr);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, air);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  // "Crop Box" shows the box; dragging its -x cone into the bone crops the rendered volume there.
  QAction* crop = frmmainform->GetCropBoxAction();
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->text(), "Crop Box");
  // Below the row of the cones.
  const double cut[3] = {6, 20, 14};    // cropped away
  const double kept[3] = {13, 20, 14};  // stays
  {
    SCOPED_TRACE("crop");
    Frame frame = Shot();
    ASSERT_TRUE(frame.IsBone(At(cut)));
    ASSERT_TRUE(frame.IsBone(At(kept)));
    crop->trigger();
    ASSERT_TRUE(view->IsCropBoxShown());
    Shot();
    double cone[3];
    view->GetCropBoxRepresentation()->GetCone(0)->GetCenter(cone);
    ASSERT_TRUE(view->IsCropBoxHandleAt(At(cone)));
    const double target[3] = {10, cone[1], cone[2]};
    Drag(Qt::LeftButton, Qt::NoModifier, At(cone), At(target));

    EXPECT_NEAR(view->GetCropBoxRepresentation()->GetBounds()[0], 10.0, 1.0);
    frame = Shot();
    EXPECT_TRUE(frame.IsBackground(At(cut))) << qGray(frame.image.pixel(At(cut)));
    EXPECT_TRUE(frame.IsBone(At(kept)));
  }

  // A right drag that starts on a cone turns the camera; the box keeps its faces.
  {
    SCOPED_TRACE("right drag over a cone");
    double cone[3];
    view->GetCropBoxRepresentation()->GetCone(1)->GetCenter(cone);
    const QPoint onCone = At(cone);
    ASSERT_TRUE(view->IsCropBoxHandleAt(onCone));
    double bounds[6];
    for (int i = 0; i < 6; ++i) bounds[i] = view->GetCropBoxRepresentation()->GetBounds()[i];
    double before[3], after[3];
    Direction(before);
    Drag(Qt::RightButton, Qt::NoModifier, onCone, onCone + QPoint(-100, 0));
    Direction(after);
    EXPECT_GT(Angle(before, after), 10.0);
    for (int i = 0; i < 6; ++i)
      EXPECT_DOUBLE_EQ(view->GetCropBoxRepresentation()->GetBounds()[i], bounds[i]) << i;
  }

  // Switched off, the box goes and the cropping stays.
  crop->trigger();
  EXPECT_FALSE(view->IsCropBoxShown());
  view->ApplyCameraPreset(4);
  EXPECT_TRUE(Shot().IsBackground(At(cut)));
}
