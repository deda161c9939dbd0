// The planner window's voxel tools on a bone block: the Volume menu opens the bone removal and
// path tracker tool boxes (the slices highlight their window while they are open), a removal
// is one undo step whose snapshot Undo restores, the traced path becomes the "PathTracker"
// curve, and the filter dialog's Apply is one step that Undo takes back.
#include "GlobalSettings.h"
#include "PlannerHost.h"
#include "T2DProvider.h"
#include "TBoneRemovalToolBox.h"
#include "TCPRCurve.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TFilterDialog.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TMainWindowVolumeToolHost.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TPathTrackerToolBox.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Copies the buffer, so a saved result keeps the voxels of that moment while the window's volume
// goes on changing. It reads the window's volume at the call, so the planner must be open.
std::vector<short> Voxels() {
  const TRawData& v = *frmmainform->RawData();
  return std::vector<short>(v.GetVoxelBuffer(), v.GetVoxelBuffer() + v.GetVoxelCount());
}

// The removal and the path tracker get their positions from the cursor cross and not from an
// argument, so a test moves the cross before it clicks a tool's button. The position is in model
// coordinates.
void PlaceCursor(double x, double y, double z) {
  const double model[3] = {x, y, z};
  frmmainform->GetControl3DCollection()->GetControl(_CURSOR_CROSS)->SetCentre(model);
}

// The box is found by its type among the window's direct children after the pending events have
// run. A missing menu entry or a box that did not open gives null, so the caller must check the
// result before using it.
template <class ToolBox>
ToolBox* OpenFromVolumeMenu(const char* entry) {
  QAction* action = frmmainform->GetVolumeMenuAction(entry);
  if (!action) return nullptr;
  action->trigger();
  QApplication::processEvents();
  return frmmainform->findChild<ToolBox*>(QString(), Qt::FindDirectChildrenOnly);
}

class MainFormVolumeTools : public testing::Test {
 protected:
  // After a fatal failure here gtest skips the test body but still runs TearDown.
  void SetUp() override {
    vltest::App();
    host = std::make_unique<vltest::PlannerHost>(vltest::BoneBlockHost());
    ASSERT_EQ(host->Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  }
  // The window goes while the host and the message recorder are still alive, since the fixture's
  // members are destroyed only after TearDown.
  void TearDown() override { delete frmmainform; }
  std::unique_ptr<vltest::PlannerHost> host;
  vltest::MessageRecorder boxes;
};

TEST_F(MainFormVolumeTools, BoneRemovalIsOneStepThatUndoRestores) {
  // The range must be stored before the box opens: the slice overlay is expected at 1000 to 2000
  // right after opening, with no control touched.
  WriteSettingInt("Bone_Removal", "Left", 1000);
  WriteSettingInt("Bone_Removal", "Right", 2000);
  WriteSettingInt("Bone_Removal", "Quality", 0);
  auto* box = OpenFromVolumeMenu<TBoneRemovalToolBox>("Bone/Tissue Removal");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), "Bone/Tissue Removal");
  T2DProvider* axial = frmmainform->GetSliceView(AXIAL)->GetProvider();
  EXPECT_EQ(axial->GetThresholdOverlayMode(), 1);
  EXPECT_EQ(axial->GetThresholdOverlayLow(), 1000);
  EXPECT_EQ(axial->GetThresholdOverlayHigh(), 2000);

  const std::vector<short> before = Voxels();
  PlaceCursor(8, 20, 20);
  box->chkRemoveMore->setChecked(true);
  const int opened = frmmainform->OpenedUndoSteps();
  box->btnRemoveBones->click();
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());
  const TRawData& volume = *frmmainform->RawData();
  EXPECT_EQ(volume.GetVoxel(8, 20, 20), volume.GetScalarLow());
  // These indices are 4, 10 and 10 away from the cursor's numbers, so the removal has to spread
  // beyond the spot under the cross.
  EXPECT_EQ(volume.GetVoxel(4, 10, 10), volume.GetScalarLow());
  frmmainform->Undo();
  EXPECT_EQ(Voxels(), before);

  box->close();
  QApplication::processEvents();
  EXPECT_EQ(axial->GetThresholdOverlayMode(), 0);
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(MainFormVolumeTools, PathTrackerGivesThePathTrackerCurve) {
  WriteSettingInt("Path_Tracker", "Left", 1000);
  WriteSettingInt("Path_Tracker", "Right", 2000);
  auto* box = OpenFromVolumeMenu<TPathTrackerToolBox>("Path Tracker");
  ASSERT_NE(box, nullptr);
  box->cmbQuality->setCurrentIndex(0);
  // Each button takes the cross where it stands at the click, so the cross moves first both times.
  // The end point is the last input: the curve is expected right after it, without another button.
  PlaceCursor(5, 12, 20);
  box->btnSetStartPoint->click();
  PlaceCursor(14, 27, 20);
  box->btnSetEndPoint->click();
  EXPECT_TRUE(boxes.Messages().empty());
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetName(), "PathTracker");
  box->close();
}

TEST_F(MainFormVolumeTools, FilterApplyIsOneStepThatUndoRestores) {
  const std::vector<short> before = Voxels();
  // The dialog takes ownership of its host. It lives on the stack and is destroyed at the end of
  // the test, before TearDown deletes its parent window, so the parent never deletes it as a
  // child.
  TFilterDialog dialog(std::make_unique<TMainWindowVolumeToolHost>(frmmainform), frmmainform);
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_FALSE(dialog.GetPreview().isNull());
  const int opened = frmmainform->OpenedUndoSteps();
  dialog.Apply();
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_NE(Voxels(), before);  // the 2 x 2 x 2 median moves the block's edges
  frmmainform->Undo();
  EXPECT_EQ(Voxels(), before);
}

// Both ways in, the Volume menu's "Filter Image" and the main toolbar's entry, run the same
// dialog on the window's volume; its Apply there is one step as above.
TEST_F(MainFormVolumeTools, TheVolumeMenuAndTheMainToolbarOpenTheFilterDialog) {
  const std::vector<short> before = Voxels();
  QStringList titles;
  // The replacement runner stands in for the user: it applies the filter and answers Accepted
  // without waiting. The single undo step checked below therefore also means that accepting after
  // Apply does not filter a second time.
  const TModalRunner::DialogRunner previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    titles << dialog.windowTitle();
    if (auto* filter = dynamic_cast<TFilterDialog*>(&dialog)) filter->Apply();
    return int(QDialog::Accepted);
  });
  const std::function<void()> routes[] = {
      [] { frmmainform->GetVolumeMenuAction("Filter Image")->trigger(); },
      [] { frmmainform->mainToolbar->ShowFilterImageDialog(true); }};
  // Each route ends with an undo, so the second one starts from the same voxels and the one saved
  // copy serves both.
  for (const auto& open : routes) {
    const int opened = frmmainform->OpenedUndoSteps();
    open();
    EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
    EXPECT_NE(Voxels(), before);
    frmmainform->Undo();
    EXPECT_EQ(Voxels(), before);
  }
  // The runner is set through a static call and refers to the local list of titles, so it must be
  // put back before the test returns. The checks above are EXPECTs, which do not leave the test
  // early.
  TModalRunner::SetDialogRunner(previous);
  EXPECT_EQ(titles, (QStringList{"Filter Image", "Filter Image"}));
  EXPECT_TRUE(boxes.Messages().empty());
}

}  // namespace
