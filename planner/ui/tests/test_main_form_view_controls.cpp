// The view controls as a user reaches them in the planner window made by the real create entry:
// the Volume menu arms the thin slab and the fly camera for two clicks in a slice view and
// switches them off again, and its stack export writes the planned images into the report store.

#include "CXml.h"
#include "DataFolder.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TRenderWindow.h"
#include "TStackExportDialog.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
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

TEST_F(MainFormViewControls, TheStackExportWritesTheOverviewAndTheStackIntoTheReportStore) {
  ASSERT_NE(frmmainform->mainToolbar, nullptr);
  CXml& store = frmmainform->mainToolbar->ReportStore();
  QAction* entry = frmmainform->GetVolumeMenuAction("Export Image Stack...");
  ASSERT_NE(entry, nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = frmmainform->findChild<TStackExportDialog*>("stackExportDialog");
    ASSERT_NE(dialog, nullptr);
    seen = true;
    // 15 mm of axial depth at 4 mm: images at 0, 4, 8 and 12 mm.
    dialog->SpacingBox()->setValue(4);
    EXPECT_EQ(dialog->CountLabel()->text(), "4");
    dialog->ExportButton()->click();
    EXPECT_EQ(dialog->GetExportedCount(), 4);
    dialog->reject();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
  int stack = 0, overview = 0;
  store.GetIntData(QString(TStackExportDialog::kStackImages) + "IMAGE_COUNT", stack);
  store.GetIntData("Axial_Cross_Section::IMAGES::IMAGE_COUNT", overview);
  EXPECT_EQ(stack, 4);
  EXPECT_EQ(overview, 1);
}

}  // namespace
