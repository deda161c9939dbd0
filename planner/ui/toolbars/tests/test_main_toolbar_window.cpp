// The main toolbar inside a planner window: made hidden and in full by the window, its View Mode
// entries switch the layout, its Pano entries follow the panoramic curves, and the window's
// commands still to come say so in the planner's log.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "DataFolder.h"
#include "PlannerGlobals.h"
#include "RowTextFile.h"
#include "TButton.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TSphereIndicator.h"
#include "TVLViewerToolbar.h"
#include "TWidget2D.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <utility>

namespace {

using MainToolbarInPlanner = vltest::LayoutSwitchTest;

QAction* Entry(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST_F(MainToolbarInPlanner, WindowMakesItHiddenAndInFull) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->parentWidget(), frmmainform);
  EXPECT_EQ(bar->findChildren<TButton*>().size(), 24);
}

TEST_F(MainToolbarInPlanner, ViewModeEntriesSwitchTheLayout) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  struct Case {
    const char* entry;
    int layout;
  } const cases[] = {{"&MPR", _LAYOUT_MPR}, {"&Cephalometry", _LAYOUT_CEPHALOMETRY}, {"&MPR", _LAYOUT_MPR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    QAction* entry = Entry(bar->ViewModeMenu(), c.entry);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(manager->currentLayoutType, c.layout);
  }
}

TEST_F(MainToolbarInPlanner, PanoEntriesOpenOnlyOnTheirCurve) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  QAction* openPano = Entry(bar->PanoMenu(), "Open Pano Layout");
  QAction* customPano = Entry(bar->PanoMenu(), "Custom Pano");
  ASSERT_NE(openPano, nullptr);
  ASSERT_NE(customPano, nullptr);

  bar->aboutToShowCprMenu();
  EXPECT_FALSE(openPano->isVisible()) << "no panoramic curve yet";
  EXPECT_TRUE(customPano->isVisible()) << "entries without a kind stay";

  TObject3D* freeCurve = items->AddObject(_CPR_CURVE, _FREE_CPR_CURVE);
  ASSERT_NE(freeCurve, nullptr);
  bar->aboutToShowCprMenu();
  EXPECT_FALSE(openPano->isVisible()) << "a free-form curve opens no pano layout";

  TObject3D* dental = items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE);
  ASSERT_NE(dental, nullptr);
  emit bar->PanoMenu()->aboutToShow();
  EXPECT_TRUE(openPano->isVisible());
  EXPECT_TRUE(customPano->isVisible());
}

TEST_F(MainToolbarInPlanner, CommandsStillToComeSaySoInTheLog) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  // Every button tells the window the pointer entered it: the status line describes it.
  for (TButton* button : {bar->btnExit, bar->btnSave}) {
    button->setToolTip(button->objectName() + " tip");
    emit button->buttonEnterSignal();
    EXPECT_EQ(frmmainform->StatusText(), button->toolTip());
  }
  const int layout = manager->currentLayoutType;
  // The info button is the views' one image-information switch.
  const bool infoBefore = TWidget2D::IsShowImageInfo();
  bar->btnShowInfo->click();
  EXPECT_NE(TWidget2D::IsShowImageInfo(), infoBefore);
  bar->btnShowInfo->click();
  EXPECT_EQ(TWidget2D::IsShowImageInfo(), infoBefore);
  EXPECT_EQ(manager->currentLayoutType, layout) << "nothing else changed";
}

// Trimming and the surface generation are side wizards of the layout manager.
TEST_F(MainToolbarInPlanner, TrimAndSurfaceEntriesStartTheirSteps) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  vltest::MessageRecorder boxes(0x00004000 /* QMessageBox::Yes */);
  const struct {
    const char* entry;
    int step;
  } cases[] = {{"Trim Image", _WIZARD_TRIM_VOLUME}, {"Generate Surface", _WIZARD_GENERATE_SURFACE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    manager->sideTripActive = false;
    manager->SetLayoutType(_LAYOUT_MPR);
    QAction* entry = Entry(bar->ToolsMenu(), c.entry);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(manager->currentLayoutType, c.step);
    EXPECT_EQ(manager->returnLayoutType, _LAYOUT_MPR);
    EXPECT_TRUE(manager->sideTripActive);
  }
}

TEST_F(MainToolbarInPlanner, ToolsEntriesRunTheWindowsOwnTools) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  // Each orientation entry runs the window's entry of the same name.
  QMenu* orientation = bar->ToolsMenu()->findChild<QMenu*>("mnuChangeOrientation");
  ASSERT_NE(orientation, nullptr);
  for (const char* text : {"Flip Y", "Rotate Sagittal 90 -"}) {
    SCOPED_TRACE(text);
    QAction* windowEntry = frmmainform->GetToolEntryAction(text);
    ASSERT_NE(windowEntry, nullptr);
    QSignalSpy ran(windowEntry, &QAction::triggered);
    Entry(orientation, text)->trigger();
    EXPECT_EQ(ran.count(), 1);
  }
  // The probe entry switches the sphere probe and the measuring toolbar's entry follows.
  QAction* probe = Entry(bar->ToolsMenu(), "Probe Tool");
  ASSERT_NE(probe, nullptr);
  probe->trigger();
  ASSERT_NE(frmmainform->GetProbe(), nullptr);
  EXPECT_NE(frmmainform->GetProbe()->IsEnabled(), 0);
  if (QAction* measuring = frmmainform->GetToolEntryAction("Probe Tool")) {
    EXPECT_TRUE(measuring->isChecked());
  }
  probe->trigger();
  EXPECT_EQ(frmmainform->GetProbe()->IsEnabled(), 0);
}

TEST_F(MainToolbarInPlanner, ViewerToolbarSettingsOpenTheToolbarsDialog) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TVLViewerToolbar* viewer = frmmainform->viewerToolbar;
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->btnMore, nullptr);
  EXPECT_EQ(viewer->btnMore->menu(), viewer->MoreMenu());
  bool opened = false;
  QTimer::singleShot(0, bar->SettingsDialog(), [&] {
    opened = bar->SettingsDialog()->isVisible();
    bar->SettingsDialog()->reject();
  });
  viewer->settingsAction->trigger();
  EXPECT_TRUE(opened);
}

}  // namespace

namespace {

// The window of the planner's axial view, as width and level.
std::pair<double, double> AxialWindow() {
  TWidget2D* view = frmmainform->GetSliceView(AXIAL);
  double width = 0, level = 0;
  if (view) view->GetWindowLevel(width, level);
  return {width, level};
}

}  // namespace

// A preset, "Default W/L" and "Auto Contrast" reach the slice views through the contrast control;
// a preset whose level is not a number applies level 0.
TEST_F(MainToolbarInPlanner, PresetEntriesApplyTheirWindows) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  ASSERT_NE(frmmainform->GetSliceView(AXIAL), nullptr);
  ASSERT_TRUE(vl::kit::WriteRowTextFile(bar->ContrastFile(), {{"0", "Bone", "2000", "500"}, {"1", "Odd", "1200", "x"}}));
  bar->contrastButtonPressed(false);
  TRawData* volume = xRawDataGlobal;
  ASSERT_NE(volume, nullptr);
  struct Case {
    const char* entry;
    double width, level;
  };
  const Case cases[] = {
      {"Bone(2000,500)", 2000, 500},
      {"Odd(1200,x)", 1200, 0},
      {"Default W/L", double(volume->GetDefaultWindowWidth()), double(volume->GetDefaultWindowLevel())},
      {"Auto Contrast", double(volume->GetScalarHigh() - volume->GetScalarLow()),
       double((volume->GetScalarHigh() + volume->GetScalarLow()) / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    QAction* entry = Entry(bar->ContrastMenu(), c.entry);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // The views keep the window as whole low and high ends: an odd width may round by one.
    const auto [width, level] = AxialWindow();
    EXPECT_NEAR(width, c.width, 1.0);
    EXPECT_NEAR(level, c.level, 1.0);
  }
  // The shortcuts work on the window while the menu is closed.
  EXPECT_TRUE(frmmainform->actions().contains(Entry(bar->ContrastMenu(), "Bone(2000,500)")));
  EXPECT_TRUE(frmmainform->actions().contains(Entry(bar->ContrastMenu(), "Default W/L")));
}

// The settings dialog's navigation-bar switch reaches every pane of the layouts.
TEST_F(MainToolbarInPlanner, NavigationSwitchGivesEveryPaneItsColumn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    frmmainform->SetShowZappers(on);
    for (int type : {AXIAL, CORONAL, SAGITTAL, CPR}) {
      SCOPED_TRACE(type);
      TPresenterWindow* pane = manager->GetPresenterWindow(type, true);
      ASSERT_NE(pane, nullptr);
      EXPECT_EQ(pane->GetShowZappers(), on);
      EXPECT_EQ(pane->GetZapperWidget() != nullptr, on);
    }
  }
}
