// The wizard's steps on a real 3D view: Next of the trimming step crops the volume to the voxels
// the clipping box holds (a box never switched on crops nothing; the box starts over in both
// cases); the volume-template buttons show or hide the volume and the implant layout remembers
// its template.
#include "../LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <array>

namespace {

using WizardStepViews = vltest::LayoutSwitchTest;

TEST_F(WizardStepViews, NextCropsTheVolumeToTheClippingBox) {
  vltest::MessageRecorder boxes(QMessageBox::Yes);
  TRawData* volume = frmmainform->RawData();
  ASSERT_NE(volume, nullptr);
  const std::array<int, 3> full{volume->GetDims()[0], volume->GetDims()[1], volume->GetDims()[2]};
  ASSERT_EQ(full, (std::array<int, 3>{40, 40, 24}));

  struct Case {
    bool boxOn;
    std::array<int, 3> dims;
  } const cases[] = {{false, {40, 40, 24}}, {true, {21, 11, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxOn);
    manager->sideTripActive = false;
    manager->SetLayoutType(_LAYOUT_MPR);
    frmmainform->startTrim();
    ASSERT_EQ(manager->currentLayoutType, _WIZARD_TRIM_VOLUME);
    TRenderWindow* view = manager->GetRenderWindow(true);
    ASSERT_NE(view, nullptr);
    // A voxel is a model unit (0.5 mm isotropic): x 10..30, y 5..15, z 2..10.
    const double min[3] = {10.2, 5.7, 2.0}, max[3] = {30.4, 15.9, 10.3};
    view->SetClippingBox(c.boxOn ? 1 : 0, min, max);
    manager->WizardNext();
    // The side trip returns to where trimming started.
    EXPECT_EQ(manager->currentLayoutType, _LAYOUT_MPR);
    TRawData* now = frmmainform->RawData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ((std::array<int, 3>{now->GetDims()[0], now->GetDims()[1], now->GetDims()[2]}), c.dims);
    EXPECT_FALSE(view->IsClippingBoxReduced());
  }
}

TEST_F(WizardStepViews, TemplateButtonsShowOrHideTheVolume) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES);
  TRenderWindow* view = manager->GetRenderWindow(true);
  ASSERT_NE(view, nullptr);
  ui.teethBtn->setChecked(false);
  ui.teethBtn->click();
  EXPECT_TRUE(ui.teethBtn->isChecked());
  EXPECT_TRUE(frmmainform->wizardTemplatePath.endsWith("3D_Templates/CT/Dental/Teeth.3dv"));
  EXPECT_EQ(ReadSettingInt("MainSettings", "ImplantLayoutTemplate", -1), 3);
  EXPECT_TRUE(view->IsVolumeVisible());
  // Unchecked, no template is checked and the volume hides.
  ui.teethBtn->click();
  for (TVLButton* preset : {ui.xRayBtn, ui.bonesBtn, ui.softTissueBtn, ui.teethBtn}) EXPECT_FALSE(preset->isChecked());
  EXPECT_FALSE(view->IsVolumeVisible());
  // From code: the bone template, checked and shown.
  frmmainform->Wizard3DVolumeTemplateClick();
  EXPECT_TRUE(ui.bonesBtn->isChecked());
  EXPECT_TRUE(frmmainform->wizardTemplatePath.endsWith("/Bones.3dv"));
  EXPECT_TRUE(view->IsVolumeVisible());
}

}  // namespace
