// The planner window's panoramic curve tool: points clicked into the axial slice make a panoramic
// curve, and the panoramic view shows the volume resampled along it.
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "RampPlannerTest.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TPresenter2D.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ExportCPRToolBoxRunner.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

class MainFormPanorama : public vltest::RampPlannerTest {};

}  // namespace

TEST_F(MainFormPanorama, ClickedCurvePointsMakeThePanorama) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));

  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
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
  // The panorama comes with the layouts, after the volume: its height is clamped to the volume's
  // depth (12 mm here).
  EXPECT_GT(provider->GetHeight(), 5);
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
}

// The curve tool before a jaw is chosen: the first click says what is missing and adds nothing;
// once a jaw is chosen the same clicks draw the curve.
TEST_F(MainFormPanorama, CurveToolWithoutAJawAsksForOne) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);

  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  const QLabel* status = frmmainform->findChild<QLabel*>("statusLabel");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Please select Upper/Lower jaw");
  vltest::ClickModelPoints(axial, std::vector<std::array<double, 3>>{vltest::kRampArch[0]});
  ASSERT_FALSE(boxes.Messages().empty()) << "nothing told the user to choose a jaw";
  EXPECT_EQ(boxes.Messages().front().text, "Please select Upper/Lower jaw");
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetPointCount(), 0);

  boxes.Clear();
  frmmainform->GetPlanAction("Lower Jaw")->setChecked(true);
  vltest::ClickModelPoints(axial, vltest::kRampArch);
  curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetPointCount(), 3);
  EXPECT_EQ(curve->GetJaw(), 1);  // the lower jaw, chosen after the tool
  EXPECT_EQ(curve->GetName(), "Mandible_CPR");
  EXPECT_GT(frmmainform->GetPanoramicPane()->GetWidget2DAt(0)->GetProvider()->GetWidth(), 40);
  EXPECT_TRUE(boxes.Messages().empty());
}


// Starting the curve tool and clicking the curve's points leaves every slice view where it was:
// the axial view keeps its plane, and the coronal view beside it (the pane's middle view) is
// neither put on the axial plane nor moved out of its place.
TEST_F(MainFormPanorama, SliceViewsStayPutWhileTheCurveIsDrawn) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  const std::vector<TWidget2D*> views = frmmainform->SliceViews();
  ASSERT_EQ(views.size(), 3u);
  struct Placement {
    QRect source, target;
    double normal[3];
  };
  auto placements = [&] {
    std::vector<Placement> all;
    for (int i = 0; i < 3; ++i) {
      TWidget2D* view = views[size_t(i)];
      Placement p;
      view->GetPresenter()->GetDrawRects(p.source, p.target);
      view->GetNormal(p.normal);
      all.push_back(p);
    }
    return all;
  };
  const std::vector<Placement> before = placements();
  vltest::DrawRampArch(views[0]);
  ASSERT_EQ(frmmainform->GetItem3DCollection()->GetCurrentCPR()->GetPointCount(), 3);
  const std::vector<Placement> after = placements();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].source, before[i].source);
    EXPECT_EQ(after[i].target, before[i].target);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(after[i].normal[k], before[i].normal[k]);
  }
}

// The finish toolbar's "Cancel" while a curve is drawn drops that curve: the curve shown before
// it comes back with its panorama, the tool is released and nothing is left being drawn.  A
// first curve cancelled leaves no curve and an empty panorama.
TEST_F(MainFormPanorama, CancelDropsTheCurveBeingDrawn) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  T2DProvider* panorama = frmmainform->GetPanoramicPane()->GetWidget2DAt(0)->GetProvider();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  QAction* tool = frmmainform->GetPlanAction("Panoramic Curve");

  // A first curve, cancelled half way through: nothing remains.
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  tool->setChecked(true);
  vltest::ClickModelPoints(axial, std::vector<std::array<double, 3>>{vltest::kRampArch[0], vltest::kRampArch[1]});
  ASSERT_NE(items->GetCurrentCPR(), nullptr);
  ASSERT_EQ(items->GetCurrentCPR()->GetPointCount(), 2);
  // The slot the finish toolbar's cancel button calls.
  frmmainform->CancelCPRCurve();
  EXPECT_EQ(items->GetCurrentCPR(), nullptr);
  EXPECT_EQ(items->FindItemOfType(_CPR_CURVE), nullptr);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(items->GetMode(), 0);
  EXPECT_EQ(panorama->GetImageData(), nullptr);

  // A finished curve, then a second one cancelled: the first is back.
  tool->setChecked(true);
  vltest::ClickModelPoints(axial, vltest::kRampArch);
  frmmainform->FinishCPRCurve();
  TCPRCurve* first = items->GetCurrentCPR();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->IsDrawing());
  const int width = panorama->GetWidth();
  ASSERT_GT(width, 40);
  tool->setChecked(true);
  ASSERT_NE(items->GetCurrentCPR(), first);
  vltest::ClickModelPoints(axial, std::vector<std::array<double, 3>>{vltest::kRampArch[2]});
  frmmainform->CancelCPRCurve();
  EXPECT_EQ(items->GetCurrentCPR(), first);
  EXPECT_EQ(first->GetPointCount(), 3);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(panorama->GetWidth(), width);
  EXPECT_NE(panorama->GetImageData(), nullptr);
  EXPECT_TRUE(boxes.Messages().empty());
}

// The panorama's export to a file belongs to the report export: without it built in, the
// panoramic toolbar's entry says so and changes nothing.
TEST_F(MainFormPanorama, PanoramicExportSaysItIsNotAvailableYet) {
  const vl::ExportCPRToolBoxRunner installed = vl::SetExportCPRToolBoxRunner({});
  const int before = frmmainform->GetItem3DCollection()->GetCount();
  static_cast<TViewServices*>(frmmainform)->OpenPanoramicExport();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages().front().text, "The panoramic export is not available in this version.");
  EXPECT_EQ(frmmainform->GetItem3DCollection()->GetCount(), before);
  vl::SetExportCPRToolBoxRunner(installed);
}
