// The crop box of the 3D view under a real X server: where it is placed, faces dragged through
// the box widget's own VTK event handling, the cropping of the rendered volume, faces dragged
// past the volume, the press that reaches the box, and a view without presenter.

#include "Widget3DTest.h"
#include "vtkBoxRepresentation2.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <vtkBoxWidget2.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkCommand.h>
#include <vtkConeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkProp3DCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using vltest::Point;

constexpr int kSize = 32;
constexpr double kLast = kSize - 1.0;  // the volume's last model coordinate
constexpr int kWidgetSize = 200;

// Bone everywhere: the whole volume is bright on screen.
short AllBone(int, int, int) { return vltest::RenderWindowVolume::kBone; }

bool Bright(const QColor& colour) { return colour.green() > 60; }

class CropBoxTest : public vltest::Widget3DTest {
 protected:
  CropBoxTest() {
    OpenWidget(kSize, AllBone, kWidgetSize);
    // Looking down the z axis at the whole volume.
    LookDownZ(15.5, 20);
    widget->ShowCropBox();
    presenter->RenderHighQuality(true);
  }
  vtkBoxRepresentation2* Box() const { return widget->GetCropBoxRepresentation(); }

  // Display pixel (VTK, origin bottom left) of a world point.
  void Display(const double world[3], int& x, int& y) const {
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    x = int(std::lround(display[0]));
    y = int(std::lround(display[1]));
  }
  QPoint WidgetPoint(const double world[3]) const {
    int x = 0, y = 0;
    Display(world, x, y);
    return QPoint(x, kWidgetSize - 1 - y);
  }

  // Drags the cone of `face` to the world point `to`, in steps, through the interactor: what the
  // box widget sees of a real drag.
  void DragFace(int face, const double to[3]) {
    double from[3];
    Box()->GetCone(face)->GetCenter(from);
    vtkRenderWindowInteractor* interactor = widget->GetRenderWindow()->GetInteractor();
    int x = 0, y = 0;
    Display(from, x, y);
    interactor->SetEventInformation(x, y, 0, 0, 0, 0);
    interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      double at[3];
      for (int i = 0; i < 3; ++i) at[i] = from[i] + (to[i] - from[i]) * step / kSteps;
      Display(at, x, y);
      interactor->SetEventInformation(x, y, 0, 0, 0, 0);
      interactor->InvokeEvent(vtkCommand::MouseMoveEvent, nullptr);
    }
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
  }

  void ExpectBounds(const double* bounds, const double expected[6], double tolerance) {
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], tolerance) << "bound " << i;
  }

};

const double kVolumeBounds[6] = {0, kLast, 0, kLast, 0, kLast};

}  // namespace

// The box lies on the volume's bounds in a volume view and in a surface view (which has no
// volume of its own); only single faces move, by their six cones.
TEST_F(CropBoxTest, BoxLiesOnTheVolumeAndOnlyItsFacesMove) {
  for (int type : {3, 6}) {
    SCOPED_TRACE(type);
    auto view = std::make_unique<TWidget3D>(nullptr, Qt::WindowFlags(), type);
    vtkBoxRepresentation2* box = view->GetCropBoxRepresentation();
    ASSERT_NE(box, nullptr);
    ExpectBounds(box->GetBounds(), kVolumeBounds, 1e-9);
    vtkBoxWidget2* boxWidget = view->GetCropBoxWidget();
    EXPECT_FALSE(boxWidget->GetRotationEnabled());
    EXPECT_FALSE(boxWidget->GetTranslationEnabled());
    EXPECT_FALSE(boxWidget->GetScalingEnabled());
    EXPECT_EQ(box->GetSelectedFaceProperty()->GetOpacity(), 0.0);
    EXPECT_FALSE(view->IsCropBoxShown());
    // The centre handle is not pickable: six cones, each on its face, pointing outwards.
    EXPECT_EQ(box->GetHandlePicker()->GetPickList()->GetNumberOfItems(), 6);
    const double faces[6][3] = {{0, 15.5, 15.5}, {kLast, 15.5, 15.5}, {15.5, 0, 15.5},
                                {15.5, kLast, 15.5}, {15.5, 15.5, 0}, {15.5, 15.5, kLast}};
    for (int face = 0; face < 6; ++face) {
      const double* centre = box->GetCone(face)->GetCenter();
      const double* direction = box->GetCone(face)->GetDirection();
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], faces[face][i], 1e-9);
      const int axis = face / 2;
      EXPECT_DOUBLE_EQ(direction[axis], face % 2 ? 1.0 : -1.0);
      EXPECT_GT(box->GetCone(face)->GetHeight(), 0.0);
    }
  }
}

// A face dragged into the volume stays where it was put, the rendered volume is cut there (the
// cut half shows the background) and the camera does not move.  ResetCropBox puts the box
// back on the volume; the cropping stays until a face moves again.
TEST_F(CropBoxTest, DraggingAFaceCropsTheRenderedVolume) {
  double dop[3];
  presenter->GetDirectionOfProjection(dop);
  const double centre[3] = {15.5, 15.5, 15.5};
  const int middle = WidgetPoint(centre).x();
  // Off the row of the cones and the centre handle.
  const double quarter[3] = {6.0, 8.0, 15.5};
  const double threeQuarters[3] = {23.0, 8.0, 15.5};
  const QPoint left = WidgetPoint(quarter);
  const QPoint right = WidgetPoint(threeQuarters);
  widget->HideCropBox();
  presenter->RenderHighQuality(true);
  QImage picture = widget->grabFramebuffer();
  ASSERT_TRUE(Bright(picture.pixelColor(left)));
  ASSERT_TRUE(Bright(picture.pixelColor(right)));
  widget->ShowCropBox();
  presenter->RenderHighQuality(true);

  DragFace(1, centre);  // the +x face

  const double* bounds = Box()->GetBounds();
  EXPECT_NEAR(bounds[1], 15.5, 0.5);
  EXPECT_DOUBLE_EQ(bounds[0], 0.0);
  EXPECT_TRUE(presenter->IsClippingBoxEnabled());
  double low[3], high[3];
  presenter->GetClippingBox(low, high);
  EXPECT_NEAR(high[0], bounds[1], 1e-9);
  EXPECT_DOUBLE_EQ(high[1], kLast);
  EXPECT_DOUBLE_EQ(low[0], 0.0);
  double after[3];
  presenter->GetDirectionOfProjection(after);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(after[i], dop[i]);

  // The cut half is background, the kept half still bone; hiding the box keeps the cropping.
  widget->HideCropBox();
  presenter->RenderHighQuality(true);
  picture = widget->grabFramebuffer();
  EXPECT_TRUE(Bright(picture.pixelColor(left)));
  EXPECT_FALSE(Bright(picture.pixelColor(right))) << qPrintable(picture.pixelColor(right).name());
  int brightRight = 0;
  for (int x = middle + 4; x < right.x() + 10; ++x) brightRight += Bright(picture.pixelColor(x, right.y()));
  EXPECT_EQ(brightRight, 0);

  widget->ResetCropBox();
  ExpectBounds(Box()->GetBounds(), kVolumeBounds, 1e-9);
  presenter->GetClippingBox(low, high);
  EXPECT_NEAR(high[0], 15.5, 0.5);
}

// Faces dragged past the volume (or past the opposite face) snap back onto the volume: the box
// and the cropping never leave it and the box never turns inside out.
TEST_F(CropBoxTest, FacesDraggedPastTheVolumeSnapBack) {
  struct Case {
    const char* name;
    int face;
    double to[3];
  };
  const Case cases[] = {
      {"+x far out", 1, {80.0, 15.5, 15.5}},
      {"-y far out", 2, {15.5, -60.0, 15.5}},
      {"-x past +x and out", 0, {90.0, 15.5, 15.5}},
      {"+y past -y and out", 3, {15.5, -70.0, 15.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    widget->ResetCropBox();
    presenter->ResetClippingBox();
    DragFace(c.face, c.to);
    EXPECT_FALSE(Box()->IsInverted());
    const double* bounds = Box()->GetBounds();
    double low[3], high[3];
    presenter->GetClippingBox(low, high);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(bounds[2 * i], 0.0);
      EXPECT_LE(bounds[2 * i + 1], kLast);
      EXPECT_LE(bounds[2 * i], bounds[2 * i + 1]);
      EXPECT_NEAR(low[i], bounds[2 * i], 1e-9);
      EXPECT_NEAR(high[i], bounds[2 * i + 1], 1e-9);
    }
    // The dragged face sits on the volume's bound it was dragged through.
    const int axis = c.face / 2;
    const bool towardsHigh = c.to[axis] > 15.5;
    EXPECT_DOUBLE_EQ(towardsHigh ? bounds[2 * axis + 1] : bounds[2 * axis],
                     towardsHigh ? kLast : 0.0);
  }
  // Rendering the snapped boxes is fine.
  presenter->RenderHighQuality(true);
}

// A left press reaches the box only over one of its cones while it is shown.
TEST_F(CropBoxTest, PressReachesTheBoxOnlyOverACone) {
  double cone[3];
  Box()->GetCone(1)->GetCenter(cone);
  const QPoint onCone = WidgetPoint(cone);
  const QPoint inside(kWidgetSize / 2 - 30, kWidgetSize / 2 + 30);
  struct Case {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    bool shown;
    bool overCone;
    bool taken;
  };
  const Case cases[] = {
      {"left on a cone", onCone, Qt::LeftButton, true, true, true},
      {"left off the cones", inside, Qt::LeftButton, true, false, false},
      {"right on a cone", onCone, Qt::RightButton, true, true, false},
      {"box hidden", onCone, Qt::LeftButton, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.shown ? widget->ShowCropBox() : widget->HideCropBox();
    presenter->RenderHighQuality(true);
    EXPECT_EQ(widget->IsCropBoxHandleAt(c.at), c.overCone);
    QMouseEvent press(QEvent::MouseButtonPress, c.at, widget->mapToGlobal(c.at), c.button, c.button,
                      Qt::NoModifier);
    EXPECT_EQ(widget->PressCropBox(&press), c.taken);
    widget->GetRenderWindow()->GetInteractor()->InvokeEvent(vtkCommand::LeftButtonReleaseEvent,
                                                            nullptr);
  }
}

// Without presenter every crop box call is ignored.
TEST_F(CropBoxTest, ViewWithoutPresenterIgnoresTheBox) {
  widget->ReleasePresenter();
  EXPECT_EQ(widget->GetCropBoxWidget(), nullptr);
  widget->ResetCropBox();
  widget->ShowCropBox();
  widget->HideCropBox();
  widget->ApplyCropBox();
  EXPECT_FALSE(widget->IsCropBoxShown());
  const QPoint at(kWidgetSize / 2, kWidgetSize / 2);
  EXPECT_FALSE(widget->IsCropBoxHandleAt(at));
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(widget->PressCropBox(&press));
}
