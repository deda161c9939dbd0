// The trimming step on a real 3D view: Next crops the volume to the voxels the clipping box
// holds and leads into the dental wizard; a box that was never switched on crops nothing; in
// both cases the box starts over afterwards.
#include "../LayoutSwitchHost.h"

#include "TRawData.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <array>

namespace {

using WizardTrimStep = vltest::LayoutSwitchTest;

TEST_F(WizardTrimStep, NextCropsTheVolumeToTheClippingBox) {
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

}  // namespace
