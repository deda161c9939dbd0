// The view controls as a user reaches them in the planner window made by the real create entry:
// the Volume menu arms the thin slab and the fly camera for two clicks in a slice view and
// switches them off again, and its stack export writes the planned images into the implant report.

#include "CXml.h"
#include "DataFolder.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TButton.h"
#include "TMainToolbar.h"
#include "TRenderWindow.h"
#include "TReportData.h"
#include "TMPRToolbar.h"
#include "TStackExportDialog.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QSlider>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

class MainFormViewControls : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    vltest::ArrangeAllViews();
    views = frmmainform->SliceViews();
    ASSERT_EQ(views.size(), 3u);
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items, nullptr);
    window = frmmainform->GetRenderWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  static QPoint At(TWidget2D* view, const double world[3]) {
    double s[2];
    view->WorldToScreen(world, s);
    return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
  }
  // The two placement clicks in the view with a move between them.
  static void TwoClicks(TWidget2D* view, const double first[3], const double second[3]) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At(view, first));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At(view, first));
    QTest::mouseMove(view, At(view, second));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At(view, second));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At(view, second));
    QApplication::processEvents();
  }

  vltest::PlannerHost host = vltest::PatternPlannerHost();
  std::vector<TWidget2D*> views;
  TItem3DCollection* items = nullptr;
  TRenderWindow* window = nullptr;
};

TEST_F(MainFormViewControls, PlaceThinSlabArmsTwoClicksAndUncheckingEndsTheSlab) {
  QAction* entry = frmmainform->GetVolumeMenuAction("Place Thin Slab");
  ASSERT_NE(entry, nullptr);
  entry->setChecked(true);
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeThinSlab);

  TWidget2D* axial = views[0];
  double origin[3];
  axial->GetOrigin(origin);
  const double centre[3] = {origin[0], origin[1], origin[2]};
  const double thickness[3] = {origin[0], origin[1] + 8, origin[2]};
  TwoClicks(axial, centre, thickness);
  EXPECT_EQ(items->GetMode(), 0) << "one placement per arming";
  double n[3], c[3];
  ASSERT_TRUE(window->GetThinSlabPlanes(n, c, nullptr));
  EXPECT_NEAR(std::fabs(n[1]), 1, 0.05);
  EXPECT_NEAR(window->GetSlabThickness(), 8, 0.5);

  entry->setChecked(false);
  EXPECT_FALSE(window->HasThinSlab());
}

TEST_F(MainFormViewControls, FlyCameraArmsTwoClicksThatPlaceTheCamera) {
  QAction* entry = frmmainform->GetVolumeMenuAction("Fly Camera");
  ASSERT_NE(entry, nullptr);
  entry->setChecked(true);
  TWidget2D* axial = views[0];
  double origin[3];
  axial->GetOrigin(origin);
  const double position[3] = {origin[0] - 6, origin[1], origin[2]};
  const double target[3] = {origin[0] + 6, origin[1] + 4, origin[2]};
  TwoClicks(axial, position, target);
  double p[3], f[3];
  window->GetCameraPosition(p);
  window->GetCameraFocalPoint(f);
  EXPECT_NEAR(p[0], position[0], 0.5);
  EXPECT_NEAR(f[0], target[0], 0.5);
  EXPECT_NEAR(f[1], target[1], 0.5);
  EXPECT_FALSE(window->IsParallelProjection());

  entry->setChecked(false);
  EXPECT_TRUE(window->IsParallelProjection());
}

// "Cross Section Options" from the Volume menu: a report tab of the axial view with the coronal
// and sagittal reference images and the stack, in the implant report's store; the dialog leaves
// the planner usable and "Open Report" closes it.
TEST_F(MainFormViewControls, TheCrossSectionOptionsAddAReportTabWithReferencesAndTheStack) {
  ASSERT_NE(tReportData, nullptr);
  QAction* entry = frmmainform->GetVolumeMenuAction("Export Image Stack...");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  auto* dialog = frmmainform->findChild<TStackExportDialog*>("exportMPRDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "Cross Section Options");
  EXPECT_EQ(dialog->CreateButton()->text(), "Create");
  EXPECT_EQ(dialog->CloseButton()->text(), "Close");
  EXPECT_EQ(dialog->OpenReportButton()->text(), "Open Report");
  EXPECT_DOUBLE_EQ(dialog->ThicknessBox()->value(), 2.0);
  EXPECT_EQ(dialog->RangeSlider()->value(), 50);
  EXPECT_FALSE(dialog->FullRangeBox()->isChecked());

  // 15 mm of axial depth at 4 mm: images at 0, 4, 8 and 12 mm.
  dialog->FullRangeBox()->setChecked(true);
  dialog->ThicknessBox()->setValue(4);
  dialog->CreateButton()->click();
  EXPECT_EQ(dialog->GetExportedCount(), 4);
  EXPECT_EQ(dialog->ProgressBar()->maximum(), 5 * 4 + 10);
  EXPECT_EQ(dialog->ProgressBar()->value(), dialog->ProgressBar()->maximum());
  const CXml& store = tReportData->store;
  int tabs = 0, images = 0;
  QString type;
  EXPECT_EQ(store.GetIntData("TAB_COUNT", tabs), 0);
  EXPECT_EQ(tabs, 1);
  store.GetStringData(QString("TAB_0::TAB_TYPE"), type);
  EXPECT_EQ(type, "Axial_Cross_Section");
  store.GetIntData("TAB_0::IMAGES::IMAGE_COUNT", images);
  EXPECT_EQ(images, 2 + 4) << "the coronal and sagittal references, then the stack";

  dialog->OpenReportButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  // Opened again it keeps its values.
  entry->trigger();
  EXPECT_DOUBLE_EQ(dialog->ThicknessBox()->value(), 4.0);
  EXPECT_TRUE(dialog->FullRangeBox()->isChecked());
  dialog->CloseButton()->click();
  EXPECT_FALSE(dialog->isVisible());
}

// Each plane pane's bar owns its own "Cross Section Options": "Add Stack To Report" on the axial
// and then the coronal pane opens two dialogs, each its pane's bar's and on that pane's view, with
// values of its own; opening one closes the other, and the bar's slots act on its own.
TEST_F(MainFormViewControls, EachPlanePaneBarOwnsItsCrossSectionOptions) {
  TWidget2D* axial = views[0];
  TWidget2D* coronal = views[1];
  ASSERT_EQ(axial->GetImageType(), AXIAL);
  ASSERT_EQ(coronal->GetImageType(), CORONAL);
  const auto barOf = [](TWidget2D* view) {
    QWidget* pane = view->parentWidget();
    return pane ? pane->findChild<TMPRToolbar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  };
  const auto addStack = [](TMPRToolbar* bar) {
    for (QAction* action : bar->GetImageToolsMenu()->actions())
      if (action->text() == "Add Stack To Report") {
        action->trigger();
        return true;
      }
    return false;
  };
  TMPRToolbar* axialBar = barOf(axial);
  TMPRToolbar* coronalBar = barOf(coronal);
  ASSERT_NE(axialBar, nullptr);
  ASSERT_NE(coronalBar, nullptr);
  EXPECT_EQ(axialBar->GetStackDialog(), nullptr) << "made on its first opening";

  ASSERT_TRUE(addStack(axialBar));
  TStackExportDialog* axialDialog = axialBar->GetStackDialog();
  ASSERT_NE(axialDialog, nullptr);
  EXPECT_TRUE(axialDialog->isVisible());
  EXPECT_EQ(axialDialog->windowTitle(), "Cross Section Options");
  EXPECT_EQ(axialDialog->SourceView(), axial);
  axialDialog->ThicknessBox()->setValue(6);

  ASSERT_TRUE(addStack(coronalBar));
  TStackExportDialog* coronalDialog = coronalBar->GetStackDialog();
  ASSERT_NE(coronalDialog, nullptr);
  EXPECT_NE(coronalDialog, axialDialog);
  EXPECT_EQ(coronalDialog->SourceView(), coronal);
  EXPECT_TRUE(coronalDialog->isVisible());
  EXPECT_FALSE(axialDialog->isVisible()) << "one stack shows at a time";
  EXPECT_DOUBLE_EQ(coronalDialog->ThicknessBox()->value(), 2.0) << "the coronal pane's own values";

  // The axial bar's dialog kept its thickness; the bar's slot closes its own dialog only.
  ASSERT_TRUE(addStack(axialBar));
  EXPECT_EQ(axialBar->GetStackDialog(), axialDialog);
  EXPECT_DOUBLE_EQ(axialDialog->ThicknessBox()->value(), 6.0);
  EXPECT_FALSE(coronalDialog->isVisible());
  axialBar->closeStackExportDlg();
  EXPECT_FALSE(axialDialog->isVisible());
}

}  // namespace
