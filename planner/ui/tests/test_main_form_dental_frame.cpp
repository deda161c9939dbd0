// The planner window's panoramic frame: once it is the coordinate system, the cross-section grid
// stands across the drawn curve at the frame's position, the 3D view's step and tilt keys move and
// tilt it, and the offset and tilt sliders move it and follow it.
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "RampPlannerTest.h"
#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TCurveSource.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPanoramicFrameSliders.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

namespace {

class MainFormDentalFrame : public vltest::RampPlannerTest {};

}  // namespace

TEST_F(MainFormDentalFrame, TheFrameDrivesTheCrossSectionsAndTheViewKeys) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));

  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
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
}

// The "Panoramic frame" panel's sliders: without a curve they say why and stay at 0; with one
// they make the frame the coordinate system, tilt its cross sections and move the curve across the
// arch, and they show what the frame's other controls do without moving it again.
TEST_F(MainFormDentalFrame, TheSlidersTiltTheSectionsAndMoveTheCurve) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  TPanoramicFrameSliders* sliders = frmmainform->GetPanoramicFrameSliders();
  ASSERT_NE(sliders, nullptr);
  EXPECT_FALSE(sliders->isVisible()) << "closed until asked for";
  // The "Panorama" menu opens the panel.
  QAction* open = nullptr;
  for (QAction* entry : frmmainform->menuBar()->actions())
    if (entry->menu() && entry->text() == "Panorama")
      for (QAction* action : entry->menu()->actions())
        if (action->text() == "Panoramic frame") open = action;
  ASSERT_NE(open, nullptr);
  open->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(sliders->isVisible());
  TDentalCoordinate* frame = frmmainform->GetDentalFrame();
  ASSERT_NE(frame, nullptr);
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();

  // No curve yet: the slider goes back and the note says what is missing.
  sliders->GetTiltSlider()->setValue(10);
  EXPECT_EQ(sliders->GetTilt(), 0);
  EXPECT_FALSE(sliders->GetNote().isEmpty());
  EXPECT_NE(controls->GetCoordinateSystem(nullptr), frame);

  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  vltest::DrawRampArch(axial);
  const TCurveSource* curve = frmmainform->GetItem3DCollection()->GetCurrentCPRSource();
  ASSERT_NE(curve, nullptr);
  ASSERT_GT(curve->GetSampleCount(), 20);
  frmmainform->GetCrossSectionAction("3x1")->trigger();
  QApplication::processEvents();
  TWidget2D* middle = frmmainform->GetCrossSectionPane()->GetWidget2DAt(1);
  ASSERT_NE(middle, nullptr);

  sliders->GetTiltSlider()->setValue(15);
  EXPECT_TRUE(sliders->GetNote().isEmpty());
  EXPECT_EQ(controls->GetCoordinateSystem(nullptr), frame) << "the sliders move the panoramic frame";
  EXPECT_NEAR(frame->GetTilt(), 15 * kPi / 180, 1e-12);
  double tangent[3], normal[3];
  curve->GetSampleFrame(nullptr, nullptr, nullptr, tangent, frame->GetCurrentIndex());
  middle->GetNormal(normal);
  EXPECT_NEAR(std::fabs(Dot(normal, tangent)), std::cos(15 * kPi / 180), 1e-3) << "the section tilted";

  TCPRCurve* planning = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(planning, nullptr);
  std::vector<std::array<double, 3>> unshifted;
  for (int i = 0; i < curve->GetSampleCount(); ++i) {
    std::array<double, 3> p{};
    curve->GetSampleFrame(p.data(), nullptr, nullptr, nullptr, i);
    unshifted.push_back(p);
  }
  sliders->GetOffsetSlider()->setValue(4);
  EXPECT_NEAR(planning->GetOffset(), 4, 1e-9);
  // The middle section stands on the shifted curve, four model units off the drawn one.
  EXPECT_EQ(SampleOf(curve, middle), frame->GetCurrentIndex());
  double after[3];
  middle->GetOrigin(after);
  double nearest = 1e9;
  for (const auto& p : unshifted)
    nearest = std::min(nearest, std::hypot(after[0] - p[0], after[1] - p[1], after[2] - p[2]));
  EXPECT_NEAR(nearest, 4, 0.6) << "the section went across the arch";
  EXPECT_EQ(sliders->GetOffsetValue()->text(), QStringLiteral("2.0 mm"));

  // The frame's other controls: the 3D view's tilt key, the panorama's wheel, the reset.
  ASSERT_TRUE(frmmainform->TiltDentalFrame(5));
  EXPECT_EQ(sliders->GetTilt(), 20);
  frame->ShiftCurve(-1);
  EXPECT_EQ(sliders->GetOffset(), 3);
  controls->ResetCoordinates();
  EXPECT_EQ(sliders->GetTilt(), 0);
  EXPECT_EQ(frame->GetTilt(), 0);
  EXPECT_TRUE(boxes.Messages().empty());
}

// A bookmark taken while the frame stands on the curve keeps the panoramic position and the
// cross-section angle and takes the frame back there; one taken without the frame keeps (0,0,0)
// and 0 and leaves the frame where it is.
TEST_F(MainFormDentalFrame, BookmarksKeepAndGiveBackThePanoramicPosition) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  ASSERT_NE(frmmainform->tLayoutManager, nullptr);
  const QList<TLayoutBookmark>& bookmarks = frmmainform->tLayoutManager->bookmarks;
  TDentalCoordinate* frame = frmmainform->GetDentalFrame();
  ASSERT_NE(frame, nullptr);

  // Before the frame is on: nothing of the panorama is kept.
  ASSERT_EQ(frmmainform->AddBookmark("plain"), 1);
  EXPECT_EQ(std::vector<double>(bookmarks.last().origin, bookmarks.last().origin + 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(bookmarks.last().cprAngle, 0.0);

  vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
  frmmainform->GetControl3DCollection()->EnableDentalControl();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(frmmainform->StepDentalFrame(1));
  frame->SetDisplayAngle(0.3);
  const int index = frame->GetCurrentIndex();
  const double angle = frame->GetAngle();
  ASSERT_NE(angle, 0.0);
  double origin[3];
  frame->GetPanoramicView()->GetOrigin(origin);
  ASSERT_EQ(frmmainform->AddBookmark("arch"), 1);
  EXPECT_EQ(std::vector<double>(bookmarks.last().origin, bookmarks.last().origin + 3),
            std::vector<double>(origin, origin + 3));
  EXPECT_EQ(bookmarks.last().cprAngle, angle);

  // Moved and turned elsewhere, the bookmark takes the frame back.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(frmmainform->StepDentalFrame(1));
  frame->SetDisplayAngle(-0.2);
  ASSERT_NE(frame->GetCurrentIndex(), index);
  ASSERT_EQ(frmmainform->ApplyBookmark("arch"), 1);
  EXPECT_EQ(frame->GetCurrentIndex(), index);
  EXPECT_DOUBLE_EQ(frame->GetAngle(), angle);

  // The bookmark without a position does not move the frame.
  ASSERT_EQ(frmmainform->ApplyBookmark("plain"), 1);
  EXPECT_EQ(frame->GetCurrentIndex(), index);
  EXPECT_DOUBLE_EQ(frame->GetAngle(), angle);
  EXPECT_TRUE(boxes.Messages().empty());
}
