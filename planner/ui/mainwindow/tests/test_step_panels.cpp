// The 3D template step's explanation and the pano layer step's panel: their form, and the
// brightness and contrast rows re-windowing the planner's 2D views.
#include "../../tests/PlannerHost.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TVLSettingsSlider.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QToolButton>

TEST(StepPanels, FormBuildsBothPanelsHiddenUnderTheViewHost) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  for (QWidget* panel : {ui.settings3DLabel, ui.selectPanoLbl}) {
    EXPECT_EQ(panel->parentWidget(), ui.pnlParent);
    EXPECT_TRUE(panel->isHidden());
  }
  EXPECT_EQ(ui.wizardExplanationWhite->text(),
            "Select the desired 3D template and adjust it using the volume options bar at the bottom.");
  EXPECT_TRUE(ui.wizardExplanationWhite->wordWrap());
  EXPECT_EQ(ui.wizardExplanationLine->styleSheet(), "border-top: 1px solid #ff8c3c; ");
  EXPECT_EQ(ui.wizardExplanationInfoBtn->text(), "i");
  EXPECT_EQ(ui.label_28->text(), "Choose Pano layer");
  EXPECT_TRUE(ui.label_28->font().bold());
  EXPECT_EQ(ui.label_54->text(),
            "Choose Pano layer by dragging and rotating the orange line in the Front or Side View.");
  EXPECT_EQ(ui.label_57->text(), "View Option");
  EXPECT_EQ(ui.toolButton->styleSheet(), "color: #ff8c3c;\nborder: none;");
  for (QWidget* host : {ui.selectPanoBrightnessPnl, ui.selectPanoContrastPnl}) {
    EXPECT_EQ(host->parentWidget(), ui.selectPanoLbl);
    EXPECT_EQ(host->minimumHeight(), 32);
    EXPECT_EQ(host->maximumHeight(), 32);
    // One empty inner box that the row will follow.
    ASSERT_EQ(host->layout()->count(), 1);
    ASSERT_NE(host->layout()->itemAt(0)->layout(), nullptr);
    EXPECT_EQ(host->layout()->itemAt(0)->layout()->count(), 0);
  }
}

// The rows follow the volume's range with their fixed defaults (shown within the range), and
// moving one re-windows the slice views: interactive while it moves, final after the release.
TEST(StepPanels, BrightnessAndContrastRowsReWindowTheSliceViews) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();  // values -500 .. 1955
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  TVLSettingsSlider* contrast = frmmainform->GetPanoramicLayerSlider(0);
  TVLSettingsSlider* brightness = frmmainform->GetPanoramicLayerSlider(1);
  ASSERT_NE(brightness, nullptr);
  ASSERT_NE(contrast, nullptr);
  EXPECT_EQ(brightness->labelText(), "Brightness");
  EXPECT_EQ(brightness->minimum(), -500);
  EXPECT_EQ(brightness->maximum(), 1955);
  EXPECT_EQ(brightness->pageStep(), 200);
  EXPECT_EQ(brightness->slider()->singleStep(), 50);
  EXPECT_EQ(contrast->labelText(), "Contrast");
  EXPECT_EQ(contrast->minimum(), 0);
  EXPECT_EQ(contrast->maximum(), 2455);
  // 4000 lies beyond this volume's range: kept as the default, never shown or restored raw.
  EXPECT_EQ(contrast->defaultValue(), 4000);
  EXPECT_EQ(contrast->textValue(), "2455");
  EXPECT_EQ(brightness->defaultValue(), 1000);
  EXPECT_EQ(brightness->textValue(), "1000");

  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  double width = 0, level = 0;
  axial->GetWindowLevel(width, level);
  const double centre[3] = {20, 20, 12};  // value -500 + 800 + 400 + 60 = 760
  const int greyBefore = vltest::ShownGreyAt(axial, centre);

  // A value set or typed renders at final quality at once.
  brightness->setValue(1500);
  double newWidth = 0, newLevel = 0;
  axial->GetWindowLevel(newWidth, newLevel);
  EXPECT_DOUBLE_EQ(newWidth, width);
  EXPECT_DOUBLE_EQ(newLevel, 1500);
  EXPECT_EQ(axial->GetProvider()->IsInteractive(), 0);
  QApplication::processEvents();
  EXPECT_LT(vltest::ShownGreyAt(axial, centre), greyBefore - 20) << "a higher level shows the tissue darker";

  // Dragged: interactive; released: the same window once more, at final quality.
  brightness->slider()->setSliderDown(true);
  brightness->setValue(1550);
  EXPECT_EQ(axial->GetProvider()->IsInteractive(), 1);
  brightness->slider()->setSliderDown(false);
  EXPECT_EQ(axial->GetProvider()->IsInteractive(), 0);
  axial->GetWindowLevel(newWidth, newLevel);
  EXPECT_DOUBLE_EQ(newLevel, 1550);

  contrast->setValue(800);
  axial->GetWindowLevel(newWidth, newLevel);
  EXPECT_DOUBLE_EQ(newWidth, 800);
  EXPECT_DOUBLE_EQ(newLevel, 1550);
  TWidget2D* coronal = frmmainform->GetSliceView(CORONAL);
  ASSERT_NE(coronal, nullptr);
  coronal->GetWindowLevel(newWidth, newLevel);
  EXPECT_DOUBLE_EQ(newWidth, 800);

  // A reset restores the default as far as the range reaches.
  contrast->loadDefaultSlot();
  EXPECT_EQ(contrast->value(), 2455);
  axial->GetWindowLevel(newWidth, newLevel);
  EXPECT_DOUBLE_EQ(newWidth, 2455);
  delete frmmainform;
}
