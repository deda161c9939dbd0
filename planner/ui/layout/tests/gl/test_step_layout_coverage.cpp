// The planner at 1920 x 1080 on a generated CBCT series, walked with Next to the implant step, its
// sleeve stage and the finish step, and switched to the orthogonal implant layout: in each, read
// from widget geometry, no visible panel, button, label or view lies under another visible
// widget, none is cut by its own panel, and every label and button has room for its text.  The
// pictures are saved in the test's output folder (test-output/step_layouts/ below the working
// folder, or $VL_TEST_OUTPUT_DIR) for a person to look at.
#include "../GeneratedSeriesPlannerTest.h"
#include "WidgetCoverage.h"

#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TRenderWindow.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <array>
#include <memory>

namespace {

class StepLayoutCoverage : public vltest::GeneratedSeriesPlannerTest {
 protected:
  StepLayoutCoverage() : GeneratedSeriesPlannerTest("step_layouts", false) {}

  // Lets the views draw, saves the picture and checks the window.
  void Check(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    SavePicture(Picture(), name);
    for (const QStringList& findings :
         {vltest::CoveredControls(frmmainform), vltest::CutControls(frmmainform), vltest::ElidedTexts(frmmainform)})
      EXPECT_TRUE(findings.isEmpty()) << findings.join("\n").toStdString();
  }
};

TEST_F(StepLayoutCoverage, ImplantSleeveAndFinishStepsShowEveryControlWhole) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::MessageRecorder boxes(QMessageBox::No);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false);
  Check("volume");
  while (manager->currentLayoutType != _LAYOUT_IMPLANT_SLIDES) {
    const int before = manager->currentLayoutType;
    if (before == _WIZARD_DENTAL_PANORAMIC) {
      // A lower-jaw curve across the middle of the volume, as if drawn: the curve step takes it up.
      TItem3DCollection* items = frmmainform->GetItem3DCollection();
      TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
      ASSERT_NE(curve, nullptr);
      const std::array<int, 3> x{20, 48, 76}, y{66, 30, 66}, z{20, 20, 20};
      curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
      items->SetCurrentCPR(curve);
    }
    ui.nextVLBtn->click();
    ASSERT_NE(manager->currentLayoutType, before) << "Next stays in step " << before;
  }
  ASSERT_FALSE(manager->sleeveStage);
  Check("implant");
  // The 3D view lies beside the panorama and under the strip and the docked table, not behind them.
  const QRect view = vltest::InWindowRect(manager->GetPresenterWindow(IMAGE_3D, true));
  EXPECT_LT(view.bottom(), vltest::InWindowRect(ui.vl2DPnl).top());
  EXPECT_GT(view.top(), vltest::InWindowRect(ui.pnlObjectToolbar).bottom());
  EXPECT_TRUE(ui.pnlObjectToolbar->isVisible());

  manager->SetLayoutType(_LAYOUT_IMPLANT_ORTHO, false);
  Check("implant_ortho");
  manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false);

  // With an implant the sleeve stage shows its sleeve panel in the side column.
  TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  ui.nextVLBtn->click();
  ASSERT_EQ(manager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  ASSERT_TRUE(manager->sleeveStage);
  frmmainform->SelectSceneObject(implant, 0);
  manager->ArrangeWindows();
  ASSERT_NE(manager->sleevePanel, nullptr);
  EXPECT_TRUE(manager->sleevePanel->isVisible());
  Check("sleeve");

  ui.nextVLBtn->click();
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_FINISH);
  Check("finish");
}

}  // namespace
