// What an implant draws into a 2D view over its outlines: the placement preview and its label,
// the colours and pen width of a frame, the info text, the hotspot and handles of a selected
// implant with its navigation buttons around the hotspot, and nothing at all while hidden or
// while its first point is being placed.

#include "ImplantTestSupport.h"
#include "TBitmap.h"
#include "TInfoBox.h"
#include "TItemNaviButtons.h"
#include "TNaviButtons.h"
#include "TObjectType.h"
#include "TWidget2D.h"

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>

#include <utility>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

TEST(ImplantDrawingRules, PreviewLengthRoundsToTheHalfMillimetre) {
  struct Case {
    double mm;
    const char* label;
  };
  const Case cases[] = {{10.31, "10.5mm"}, {10.29, "10.0mm"}, {10.79, "10.5mm"}, {10.8, "11.0mm"}, {0, "0.0mm"}};
  for (const Case& c : cases) EXPECT_EQ(TImplant::PreviewLabel(c.mm), QString(c.label)) << c.mm;
  EXPECT_EQ(TImplant::PreviewLabel(0.1), QString("0.0mm"));
}

TEST(ImplantDrawingRules, RotationAngleIsSignedOnScreenAndLabelledInWholeDegreesRoundedUp) {
  const double c[2] = {100, 100};
  struct Case {
    double current[2], press[2];
    double degrees;
  };
  // Screen y points down: from the ray to the right to the ray downwards is +90.
  const Case cases[] = {{{110, 100}, {100, 110}, 90},
                        {{100, 110}, {110, 100}, -90},
                        {{110, 100}, {130, 100}, 0},
                        {{90, 100.0001}, {90, 99.9999}, 0.0011459}};  // across the 180 degree seam
  for (const Case& k : cases) EXPECT_NEAR(TImplant::ScreenRotationDegrees(c, k.current, k.press), k.degrees, 1e-4);
  EXPECT_EQ(TImplant::RotationLabel(12.1), QString("13") + QChar(0xB0));
  EXPECT_EQ(TImplant::RotationLabel(0), QString("0") + QChar(0xB0));
  EXPECT_EQ(TImplant::RotationLabel(-12.9), QString("-12") + QChar(0xB0));
}

class ImplantViewDrawingTest : public ImplantTest {
 protected:
  ImplantViewDrawingTest() : pane(volume.Get()) {}

  // The view's surface after a fresh frame and the implant's drawing.
  QImage Frame(TImplant& implant) {
    pane.widget->Draw(0);
    implant.DrawSender(pane.widget);
    return pane.widget->GetBitmap()->toImage();
  }
  QImage Blank() {
    pane.widget->Draw(0);
    return pane.widget->GetBitmap()->toImage();
  }

  scenetest::ViewPane pane;
};

TEST_F(ImplantViewDrawingTest, FrameStyleDimsUnselectedObjectsAndThinsSelectedSurfaceObjects) {
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  implant->SetColor(QColor(0, 255, 0, 255));
  struct Case {
    int selected, subType;
    int alpha, width;
  };
  const Case cases[] = {{0, 0, 170, 2}, {1, 0, 255, 3}, {1, _MESH_OBJECT, 255, 2}, {0, _MESH_OBJECT, 170, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " sub kind " << c.subType);
    implant->SetSubType(c.subType);
    implant->TObject3D::SetSelected(c.selected);
    const TImplant::DrawStyle style = implant->GetDrawStyle();
    EXPECT_EQ(style.outline.alpha(), c.alpha);
    EXPECT_EQ(style.penWidth, c.width);
  }
}

TEST_F(ImplantViewDrawingTest, InfoTextNamesTheSizeOfParametricAndLibraryImplants) {
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  implant->SetName("Implant 1");
  implant->SetImplantLength(10);
  const QString separator = QString(" : ") + QChar(0xF8);
  // The diameter keeps its decimal: a 3.5 mm implant read as "4 mm" in the views.
  for (const auto& c : {std::make_pair(4.1, "4.1 mm"), std::make_pair(3.5, "3.5 mm"), std::make_pair(5.0, "5.0 mm")}) {
    implant->SetGenericDiameter(c.first);
    EXPECT_EQ(implant->GetInfoText(), "Implant 1" + separator + c.second + " x 10.0 mm") << c.first;
  }
  // The name setter brings the box along.
  implant->SetName("Implant 2");
  EXPECT_EQ(implant->GetInfoBox()->GetLine(0), "Implant 2" + separator + "5.0 mm x 10.0 mm");
  // Other kinds show no text.
  implant->SetType(_TOOTH);
  EXPECT_EQ(implant->GetInfoText(), QString());
}

TEST_F(ImplantViewDrawingTest, PlacementPreviewShowsTheRoundedLengthInRed) {
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  // 10.31 mm apart in the slice (one model unit is 0.5 mm).
  const double first[3] = {8, 10, 4}, second[3] = {8 + 20.62, 10, 4};
  implant->SetPlacementPoints(first, second);
  implant->SetInteractionMode(TImplant::kModePlacing);
  const QImage shown = Frame(*implant);
  EXPECT_EQ(implant->GetInfoBox()->GetLine(0), QString("10.5mm"));
  // The line ends at 10.5 mm (21 units): red there, nothing red beyond it.
  auto redAt = [&](double x) {
    const double p[3] = {x, 10, 4};
    const auto s = pane.Screen(p);
    const QColor c = shown.pixelColor(static_cast<int>(s[0]), static_cast<int>(s[1]));
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
  };
  EXPECT_TRUE(redAt(8 + 10));
  EXPECT_TRUE(redAt(8 + 21));
  EXPECT_FALSE(redAt(8 + 21 + 6));
}

TEST_F(ImplantViewDrawingTest, HiddenOrFirstPointImplantsDrawNothing) {
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  implant->SetSelected(1);
  const QImage blank = Blank();
  EXPECT_NE(Frame(*implant), blank);
  implant->SetInteractionMode(23);
  EXPECT_EQ(Frame(*implant), blank);
  implant->SetInteractionMode(0);
  implant->SetVisible(0);
  EXPECT_EQ(Frame(*implant), blank);
}

TEST_F(ImplantViewDrawingTest, SelectedImplantShowsItsHotspotAndButtonsAroundIt) {
  auto implant = Place({20, 16, 4}, {0, 0, 1}, 16);
  implant->SetColor(QColor(0, 255, 0));
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  ASSERT_NE(control, nullptr);
  control->GetButtons()->Build();
  control->GetButtons()->SetUnfolded(true);
  const QImage blank = Blank();
  const QImage shown = Frame(*implant);
  double h[2];
  ASSERT_TRUE(implant->GetHotspotScreenPosition(h, pane.widget));
  // The hotspot icon is tinted in the implant's colour: greener than the slice under it.
  int tinted = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const int x = static_cast<int>(h[0]) + dx, y = static_cast<int>(h[1]) + dy;
      if (!shown.valid(x, y)) continue;
      const QColor now = shown.pixelColor(x, y), before = blank.pixelColor(x, y);
      tinted += now.green() > now.red() + 20 && now != before;
    }
  EXPECT_GT(tinted, 10);
  // The unfolded buttons belong to this view and stand around the hotspot.
  TNaviButtons* buttons = control->GetButtons();
  EXPECT_EQ(buttons->GetView(), pane.widget);
  const QRect area = buttons->GetArea();
  ASSERT_FALSE(area.isEmpty());
  // An implant offers the size buttons beside the hotspot (its arrows are the mouse's).
  EXPECT_LT(std::hypot(area.center().x() - h[0], area.center().y() - h[1]), 60);
  EXPECT_TRUE(buttons->GetButton(TNaviButtons::kBigger)->isVisible());
  EXPECT_FALSE(buttons->GetButton(TNaviButtons::kUp)->isVisible());
  // A deselected implant keeps only its hotspot: no buttons.
  implant->SetSelected(0);
  EXPECT_EQ(implant->GetNaviButtons(), nullptr);
  EXPECT_NE(Frame(*implant), blank);
}

TEST_F(ImplantViewDrawingTest, AxisAndHandlesFollowTheImplantAndItsAbutment) {
  auto implant = Place({20, 16, 4}, {0, 0, 1}, 16);
  implant->SetAbutmentHeight(2);  // 4 units
  double platform[3];
  implant->GetPlatformPoint(platform);
  double base[3], end[3];
  implant->GetProstheticAxisPoints(base, end, 1);
  implanttest::ExpectNear(Vec{base[0], base[1], base[2]}, Vec{platform[0], platform[1], platform[2]});
  implant->GetProstheticAxisPoints(base, end, 0);
  implanttest::ExpectNear(Vec{base[0], base[1], base[2]}, Vec{platform[0], platform[1], platform[2] + 4});
  implanttest::ExpectNear(Vec{end[0], end[1], end[2]}, Vec{platform[0], platform[1], platform[2] + 4 + 40});
  double normal[3];
  ASSERT_TRUE(implant->GetAbutmentNormal(normal));
  implanttest::ExpectNear(Vec{normal[0], normal[1], normal[2]}, Vec{0, 0, 1});
  // The rotate handles stand 5 mm (10 units) beyond the apex and above the platform.
  double a[3], b[3];
  ASSERT_TRUE(implant->GetRotateHandlePoints(a, b, 1));
  implanttest::ExpectNear(Vec{b[0], b[1], b[2]}, Vec{platform[0], platform[1], platform[2] + 10});
  EXPECT_NEAR(a[2], platform[2] - 16 - 10, 1e-6);
  // A tilted abutment tilts the axis by its angle.
  implant->SetAbutmentAngle(30);
  implant->GetProstheticAxisPoints(base, end, 0);
  const double d[3] = {end[0] - base[0], end[1] - base[1], end[2] - base[2]};
  EXPECT_NEAR(d[2] / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), std::cos(M_PI / 6), 1e-6);
}

TEST_F(ImplantViewDrawingTest, PinShowsNoInfoBoxAndItsProstheticAxisIsAPoint) {
  QTemporaryDir folder;
  const QString pinFile = folder.filePath("fixation_pin.stl");
  implanttest::WriteCylinderSTL(pinFile, 0.75, 20.0);
  TImplant pin;
  pin.SetSTLFileName(pinFile);
  const Vec at = {20, 16, 4}, along = {1, 0, 0}, across = {0, 1, 0};
  pin.SetImplantOrientation(at.data(), along.data(), across.data());
  ASSERT_TRUE(pin.IsFixationPin());
  double base[3], end[3];
  pin.GetProstheticAxisPoints(base, end, 0);
  implanttest::ExpectNear(Vec{end[0], end[1], end[2]}, Vec{base[0], base[1], base[2]});
  // Its info text would be drawn near the anchor: the same frame with the box shown or not.
  pin.SetInfoVisible(1);
  const QImage shown = Frame(pin);
  EXPECT_NE(shown, Blank());  // the pin cuts the view and shows its hotspot
  pin.SetInfoVisible(0);
  EXPECT_EQ(Frame(pin), shown);
}

TEST_F(ImplantViewDrawingTest, SelectedSurfaceObjectShowsItsPivotAndRotationRing) {
  auto object = Place({20, 16, 4}, {0, 0, 1}, 16);
  object->SetImplantType(1);
  object->SetSubType(_MESH_OBJECT);
  object->SetSelected(1);
  double ring[2], c[2];
  ASSERT_TRUE(object->GetRotationRingSize(ring, pane.widget));
  EXPECT_NEAR(ring[1] - ring[0], 30, 1e-9);
  ASSERT_TRUE(object->GetPivotScreenPosition(c, pane.widget));
  const QImage shown = Frame(*object);
  // Blue on the ring's circle in all four directions, orange at the pivot.
  const double r = ring[1] / 2;
  const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : steps) {
    bool blue = false;
    for (int k = -1; k <= 1 && !blue; ++k) {
      const int x = static_cast<int>(std::lround(c[0] + d[0] * (r + k)));
      const int y = static_cast<int>(std::lround(c[1] + d[1] * (r + k)));
      const QColor p = shown.pixelColor(x, y);
      blue = shown.valid(x, y) && p.blue() > 150 && p.red() < 100;
    }
    EXPECT_TRUE(blue) << d[0] << "," << d[1];
  }
  const QColor centre = shown.pixelColor(static_cast<int>(c[0]) + 3, static_cast<int>(c[1]));
  EXPECT_GT(centre.red(), centre.blue() + 60);
}

}  // namespace
