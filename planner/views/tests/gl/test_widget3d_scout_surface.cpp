// Scout surfaces in the interactive 3D view under a real X server, driven by mouse events through
// the window system path: presses and drags of every button and modifier on a shown textured
// scout plane, made interactive as in the implant layouts, move nothing of it (neither its place
// nor its window and level).  A plain VTK image plane widget in the same place, given the same
// drags, is moved and re-windowed, so the drags do reach a plane under the pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TScoutPlane.h"
#include "Widget3DTest.h"
#include "xImagePlaneWidget.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vtkCamera.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkImagePlaneWidget.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>

namespace {

constexpr int kSize = 40;
constexpr int kWidgetSize = 300;
constexpr double kCentre = 20.0;

// Bone ball in the middle, so that the textured plane shows both ends of the window.
short BallValue(int i, int j, int k) {
  const double d2 = (i - kCentre) * (i - kCentre) + (j - kCentre) * (j - kCentre) + (k - kCentre) * (k - kCentre);
  return d2 <= 100.0 ? vltest::RenderWindowVolume::kBone : vltest::RenderWindowVolume::kAir;
}

// Origin, point 1, point 2, window and level of an image plane widget.
using PlaneState = std::array<double, 11>;

PlaneState State(vtkImagePlaneWidget* plane) {
  PlaneState s{};
  plane->GetOrigin(&s[0]);
  plane->GetPoint1(&s[3]);
  plane->GetPoint2(&s[6]);
  s[9] = plane->GetWindow();
  s[10] = plane->GetLevel();
  return s;
}

double Change(const PlaneState& a, const PlaneState& b) {
  double most = 0.0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
  return most;
}

class Widget3DScoutSurface : public vltest::Widget3DTest {
 protected:
  void SetUp() override { OpenWidget(kSize, BallValue, kWidgetSize); }

  void LookAtTheAxialPlane() { LookDownZ(kCentre, 30.0); }

  // The widget pixel over a world point.
  QPoint PixelOf(double x, double y, double z) const {
    const double world[3] = {x, y, z};
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    int size[2];
    presenter->GetWindowSize(size);
    return QPoint(static_cast<int>(std::lround(display[0])), size[1] - 1 - static_cast<int>(std::lround(display[1])));
  }

  // Every button with no modifier, Shift and Control, pressed at `start` and dragged; the camera
  // is put back before each drag, so each starts over the same point of the plane.
  void DragEverything(const QPoint& start) {
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    for (Qt::MouseButton button : buttons) {
      for (Qt::KeyboardModifiers modifier : modifiers) {
        LookAtTheAxialPlane();
        QTest::mousePress(widget.get(), button, modifier, start);
        QTest::mouseMove(widget.get(), start + QPoint(20, 10));
        QTest::mouseMove(widget.get(), start + QPoint(45, 30));
        QTest::mouseRelease(widget.get(), button, modifier, start + QPoint(45, 30));
      }
    }
    // Hovering alone.
    QTest::mouseMove(widget.get(), start + QPoint(-30, 5));
    QTest::mouseMove(widget.get(), start);
  }
};

TEST_F(Widget3DScoutSurface, ClicksAndDragsOnAShownScoutSurfaceChangeNothing) {
  const double centre[3] = {kCentre, kCentre, kCentre};
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  presenter->SetScoutMode(2, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  TScoutPlane* axial = presenter->GetScoutObject(0);
  ASSERT_NE(axial, nullptr);
  axial->SetVisible(1, 1);
  xImagePlaneWidget* scout = axial->GetPlaneWidget();
  ASSERT_TRUE(scout->GetEnabled());
  ASSERT_TRUE(scout->GetInteraction());
  EXPECT_FALSE(axial->IsOutlineVisible());
  LookAtTheAxialPlane();

  // A point of the axial plane away from the two planes seen edge-on through the centre.
  const QPoint start = PixelOf(kCentre + 8.0, kCentre - 7.0, kCentre);
  ASSERT_TRUE(widget->rect().contains(start));
  std::array<PlaneState, 3> before;
  for (int i = 0; i < 3; ++i) before[i] = State(presenter->GetScoutObject(i)->GetPlaneWidget());
  DragEverything(start);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Change(before[i], State(presenter->GetScoutObject(i)->GetPlaneWidget())), 0.0);
    EXPECT_TRUE(presenter->GetScoutObject(i)->GetPlaneWidget()->GetEnabled());
  }

  // The reference: VTK's own image plane widget on the same interactor, in the same place with
  // the same window, takes the same drags and changes.
  const PlaneState placed = before[0];
  presenter->SetScoutMode(1, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  ASSERT_FALSE(scout->GetEnabled());
  vtkNew<vtkImagePlaneWidget> plain;
  plain->SetInteractor(presenter->GetVTKRenderWindow()->GetInteractor());
  plain->SetDefaultRenderer(presenter->GetRenderer());
  plain->KeyPressActivationOff();
  plain->SetInputData(xRawDataGlobal->GetImageData());
  plain->SetOrigin(placed[0], placed[1], placed[2]);
  plain->SetPoint1(placed[3], placed[4], placed[5]);
  plain->SetPoint2(placed[6], placed[7], placed[8]);
  plain->UpdatePlacement();
  plain->SetWindowLevel(placed[9], placed[10], 0);
  plain->On();
  LookAtTheAxialPlane();
  const PlaneState reference = State(plain);
  DragEverything(start);
  EXPECT_GT(Change(reference, State(plain)), 1.0);
  plain->Off();
}

}  // namespace
