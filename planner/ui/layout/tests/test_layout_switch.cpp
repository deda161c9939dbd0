// The layout switch: every layout type is entered and left again with the switch over afterwards
// (flag and busy cursor), Next and Back show the face of the layout, side wizards go back where
// they came from, the maximised window is kept per layout, the TMJ group is made once, and an
// unreadable registration scan leaves the previous layout up.
#include "LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TSculptingWidget.h"
#include "TPresenterWindow.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

using vltest::LayoutSwitchTest;

// Lists the layout types whose two step buttons read Apply and Cancel, without the trailing icon.
// For every other type the loop below expects Next, Back and the icon, so a new type with the
// Apply face has to be added here.
bool IsApplyFace(int type) { return type == 19 || type == 22 || type == 30 || type == 31; }

TEST_F(LayoutSwitchTest, EveryLayoutTypeIsEnteredAndLeft) {
  // Layouts may ask something while they are entered or left; the recorder answers No.
  vltest::MessageRecorder boxes(QMessageBox::No);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  for (int type = _LAYOUT_3D; type <= kLayoutTypeLast; ++type) {
    if (type >= 23 && type <= 25) continue;  // numbers without a layout
    if (type == _WIZARD_STL_REGISTRATION) continue;  // needs a scan; its own tests below
    SCOPED_TRACE(type);
    // The starting layout must differ from the one tested, since selecting the current layout
    // returns 0 and not 1. MPR itself is therefore entered from the 3D layout.
    const int from = type == _LAYOUT_MPR ? _LAYOUT_3D : _LAYOUT_MPR;
    // The result is not checked: after most passes the planner is already in this layout and the
    // call returns 0. Only the layout it ends in matters.
    manager->SetLayoutType(from, false);
    ASSERT_EQ(manager->currentLayoutType, from);
    EXPECT_EQ(manager->SetLayoutType(type, false), 1);
    EXPECT_EQ(manager->currentLayoutType, type);
    EXPECT_FALSE(manager->switchingLayout);
    // Qt keeps override cursors on a stack, so null means that each busy cursor set during the
    // switch has been taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    TVLButton* next = frmmainform->ui->nextVLBtn;
    TVLButton* back = frmmainform->ui->backVLBtn;
    if (IsApplyFace(type)) {
      EXPECT_EQ(next->text(), "Apply");
      EXPECT_EQ(back->text(), "Cancel");
      EXPECT_FALSE(next->HasTrailingIcon());
    } else {
      EXPECT_EQ(next->text(), "Next");
      EXPECT_EQ(back->text(), "Back");
      EXPECT_TRUE(next->HasTrailingIcon());
    }
    // Selecting it again changes nothing.
    EXPECT_EQ(manager->SetLayoutType(type, false), 0);
    EXPECT_EQ(manager->SetLayoutType(from, false), 1);
    EXPECT_EQ(manager->currentLayoutType, from);
    EXPECT_FALSE(manager->switchingLayout);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(LayoutSwitchTest, ReselectingACADWizardBringsItsPanelBack) {
  ASSERT_EQ(manager->SetLayoutType(_CAD_CUSTOM_ABUTMENT, false), 1);
  QWidget* wizard = frmmainform->GetCADWizardWidget(_CAD_CUSTOM_ABUTMENT);
  ASSERT_NE(wizard, nullptr);
  wizard->hide();
  // 0 says that no switch took place, not that nothing happened: selecting the current CAD wizard
  // again still shows its hidden panel.
  EXPECT_EQ(manager->SetLayoutType(_CAD_CUSTOM_ABUTMENT, false), 0);
  EXPECT_FALSE(wizard->isHidden());
}

TEST_F(LayoutSwitchTest, FinishPageIsReachedOnce) {
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_FINISH, false), 1);
  EXPECT_TRUE(manager->finishReached);
  EXPECT_FALSE(frmmainform->ui->nextVLBtn->isEnabled());
  EXPECT_EQ(manager->SetLayoutType(_WIZARD_FINISH, false), 0);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_TRUE(manager->finishReached) << "stays reached";
}

TEST_F(LayoutSwitchTest, SideWizardAsksForTheRegionOnceAndRemembersWhereItCameFrom) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  int asked = 0;
  vltest::DialogAnswer answer([&](QDialog& dialog) {
    ++asked;
    // The handler takes each dialog to be a message box, which holds as long as the region
    // question is the only dialog this test meets.
    auto& box = static_cast<QMessageBox&>(dialog);
    EXPECT_EQ(box.windowTitle(), "Orientation");
    EXPECT_EQ(box.text(), "Please select the region to treat.");
    for (QAbstractButton* button : box.buttons()) {
      // The button is found by its text. Choosing Mandible is what makes treatRegion 1 below.
      if (button->text() == "Mandible") button->click();
    }
    return 0;
  });
  manager->StartSideWizard(_WIZARD_TEETH);
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_TEETH);
  // The layout that was current when the side wizard started is kept as the place to return to.
  EXPECT_EQ(manager->returnLayoutType, _LAYOUT_MPR);
  EXPECT_TRUE(manager->sideTripActive);
  EXPECT_EQ(manager->treatRegion, 1);
  EXPECT_EQ(asked, 1);

  // A side trip started from the teeth wizard keeps the teeth wizard's own return target.
  manager->StartSideWizard(_WIZARD_CREATE_MODEL);
  // Two return targets make nesting possible: the teeth wizard's own target, MPR, moves to the
  // outer one, and the inner one now names the teeth wizard.
  EXPECT_EQ(manager->outerReturnLayoutType, _LAYOUT_MPR);
  EXPECT_EQ(manager->returnLayoutType, _WIZARD_TEETH);
  // Entering the teeth wizard a second time finds treatRegion already set, so the count of
  // questions stays at 1.
  manager->SetLayoutType(_WIZARD_TEETH, false);
  EXPECT_EQ(asked, 1) << "the region is asked only once";
}

TEST_F(LayoutSwitchTest, RegistrationWithoutAScanGoesBackWhereTheSideTripStarted) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  // No scan file has been chosen, so the registration step cannot stay up. The planner ends in the
  // 3D layout, where the side trip began, with the switch completed.
  manager->StartSideWizard(_WIZARD_STL_REGISTRATION);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_3D);
  EXPECT_FALSE(manager->switchingLayout);
}

TEST_F(LayoutSwitchTest, MaximisedWindowIsTakenPerLayoutOrKept) {
  // The setting's name ends in the layout type and its value is the image type of the window to
  // maximise, with -1 for none. It is read when the layout is entered, so it has to be written
  // before the switch.
  WriteSettingInt("LayoutSettings", "Layout_FullScreen_2", IMAGE_3D);
  WriteSettingInt("LayoutSettings", "Layout_FullScreen_3", -1);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_EQ(manager->fullScreenWindow, nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  ASSERT_NE(manager->fullScreenWindow, nullptr);
  EXPECT_EQ(manager->fullScreenWindow, manager->GetPresenterWindow(IMAGE_3D, true));

  // Kept: the maximised window of layout 2 stays although layout 3 stores none.
  TPresenterWindow* maximised = manager->fullScreenWindow;
  // The second argument decides: true carries the maximised window over, false takes what the new
  // layout has stored.
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, true), 1);
  EXPECT_EQ(manager->fullScreenWindow, maximised);
  // Entered again to take the window from the setting once more; leaving with false then drops it,
  // because layout 3 stores -1.
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_EQ(manager->fullScreenWindow, nullptr);
  // Put back to none, since the setting outlives the test and would maximise the 3D window for
  // later ones.
  WriteSettingInt("LayoutSettings", "Layout_FullScreen_2", -1);
}

TEST_F(LayoutSwitchTest, TMJGroupIsMadeOnce) {
  const size_t before = manager->presenterWindows.size();
  EXPECT_EQ(manager->GetLayoutWindow(0), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_TMJ, false), 1);
  ASSERT_EQ(manager->presenterWindows.size(), before + 4);
  // The group is appended behind the existing windows, so its start is the old size: with five
  // windows it starts at 5 and the list grows to nine.
  EXPECT_EQ(manager->layoutGroupStart, static_cast<int>(before));
  const int expected[] = {AXIAL, CORONAL, SAGITTAL, IMAGE_3D};
  std::vector<TPresenterWindow*> group;
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(manager->GetLayoutWindow(i), nullptr);
    EXPECT_EQ(TLayoutManager::WindowImageType(manager->GetLayoutWindow(i)), expected[i]);
    group.push_back(manager->GetLayoutWindow(i));
  }
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_TMJ, false), 1);
  EXPECT_EQ(manager->presenterWindows.size(), before + 4);
  // Comparing the pointers, and not just the count, shows that the second visit uses the same four
  // windows and has not replaced them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->GetLayoutWindow(i), group[size_t(i)]);
}

TEST_F(LayoutSwitchTest, UnreadableRegistrationScanKeepsThePreviousLayout) {
  QTemporaryDir folder;
  const QString file = folder.filePath("scan.stl");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The file exists and opens, but its solid holds no facet, so the failure comes from reading the
  // contents and not from a missing file.
  out.write("solid nothing here\nendsolid\n");
  // Closing flushes the text to disk before the manager reads the file by its name.
  out.close();

  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  vltest::MessageRecorder boxes;
  manager->currentScanFile = file;
  // The failure is noticed in the middle of a switch, so everything begun has to be undone: the
  // layout type, the switching flag, the busy cursor and the registration view.
  EXPECT_EQ(manager->SetLayoutType(_WIZARD_STL_REGISTRATION, false), 0);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_MPR);
  EXPECT_FALSE(manager->switchingLayout);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The path is cleared as well, so a later selection of the step does not meet the same
  // unreadable file again.
  EXPECT_TRUE(manager->currentScanFile.isEmpty());
  EXPECT_EQ(manager->registrationView, nullptr);
  ASSERT_FALSE(boxes.Messages().empty());
  EXPECT_TRUE(boxes.Messages().front().text.contains("Invalid STL file!"));
  // And the planner goes on switching.
  EXPECT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
}

TEST_F(LayoutSwitchTest, ImplantModificationSurvivesOnlyBetweenImplantLayouts) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  // Entering an implant layout records it. GetDefaultLayoutType returns this value as soon as
  // there is a live panoramic curve, and the manager's destructor writes it to the settings.
  EXPECT_EQ(manager->implantLayoutType, _LAYOUT_IMPLANT_SLIDES);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_ORTHO, false), 1);
  EXPECT_EQ(manager->implantLayoutType, _LAYOUT_IMPLANT_ORTHO);
}

TEST_F(LayoutSwitchTest, DentalPanoramicEditWithoutCurveMakesAManualOneWithoutJaw) {
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_DENTAL_EDIT_CPR, false), 1);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  // The step needs a curve to edit, so it adds an item of this name when there is none. No jaw is
  // chosen for it: wizardJaw stays -1 and neither jaw button is checked.
  EXPECT_NE(items->FindItemByName("manual"), nullptr);
  EXPECT_EQ(manager->wizardJaw, -1);
  EXPECT_FALSE(frmmainform->ui->btnMandible->isChecked());
  EXPECT_FALSE(frmmainform->ui->btnMaxilla->isChecked());
}

TEST_F(LayoutSwitchTest, SculptingPanelLivesOnlyInTheSculptingSteps) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false), 1);
  const TSculptingWidget* panel = frmmainform->GetSculptingWidget();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_CUT_SCAN, false), 1);
  // Both steps share one panel, so moving directly from one to the other must not make a new one;
  // only leaving for a layout outside them ends it.
  EXPECT_EQ(frmmainform->GetSculptingWidget(), panel) << "made once";
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_EQ(frmmainform->GetSculptingWidget(), nullptr);
}

}  // namespace

namespace {

TEST_F(LayoutSwitchTest, CrossSectionGridFollowsTheLayout) {
  // Implant layout: 1 x crossSectionCount, turned when the section pane is maximised.
  manager->crossSectionCount = 5;
  // With a count of 5 the sections stand below each other, as 1 column and 5 rows.
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  TPresenterWindow* pane = manager->GetPresenterWindow(CORONAL, true);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetColumns(), 1);
  EXPECT_EQ(pane->GetRows(), 5);
  EXPECT_FALSE(manager->firstLayoutPending);

  // Stored before the implant layout is entered the second time, so that the switch itself
  // maximises the section pane and turns the grid from 1 x 5 to 5 x 1.
  WriteSettingInt("LayoutSettings", "Layout_FullScreen_9", CORONAL);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_EQ(pane->GetWidgetCount(), 1) << "leaving clears the sections";
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  EXPECT_EQ(manager->fullScreenWindow, pane);
  EXPECT_EQ(pane->GetColumns(), 5);
  EXPECT_EQ(pane->GetRows(), 1);
  WriteSettingInt("LayoutSettings", "Layout_FullScreen_9", -1);

  // This step has a grid of its own, 3 columns and 1 row, although the section count was set to 5
  // above.
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_SORBELIX_PINS, false), 1);
  EXPECT_EQ(pane->GetColumns(), 3);
  EXPECT_EQ(pane->GetRows(), 1);
}

TEST_F(LayoutSwitchTest, OrthogonalViewsShareTheCoronalPlace) {
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  manager->presenterWindows[1]->setGeometry(100, 50, 600, 300);
  // The column's lower edge is at 400 + 356 = 756, the figure from which the height of the button
  // rows is taken off below.
  ui->pnlVL2DSlides->setGeometry(100, 400, 900, 356);
  const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  // The views keep the column's button rows free.
  const int bottom = 756 - std::max(int(std::lround(55.0 * screenHeight / 1080.0)), ui->pnlVL2DSlidesButtons->height() + 6);
  struct Case {
    bool stacked;
    QRect parts[3];  // positions 2, 1, 0
  };
  // Stacked views share the height from the coronal window's top to bottom. On a screen 1080 high
  // with a button row of at most 49 pixels, bottom is 756 - 55 = 701 and h is (701 - 50) / 3 =
  // 217. Views side by side share the column's width of 900, so w is 300, and keep the coronal
  // window's height.
  const int h = (bottom - 50) / 3, w = 900 / 3;
  const Case cases[] = {
      {true, {QRect(100, 50, 600, h), QRect(100, 50 + h, 600, h), QRect(100, 50 + 2 * h, 600, h)}},
      {false, {QRect(100, 50, w, 300), QRect(100 + w, 50, w, 300), QRect(100 + 2 * w, 50, w, 300)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stacked);
    // The coronal window's rectangle is the input of the arrangement and is also overwritten by
    // it, so it has to be set again for each case.
    manager->presenterWindows[1]->setGeometry(100, 50, 600, 300);
    manager->ArrangeOrthoViews(c.stacked);
    // The parts run from the top down or from left to right, and the windows fill them in reverse:
    // window 2 first, window 0 last.
    EXPECT_EQ(manager->presenterWindows[2]->geometry(), c.parts[0]);
    EXPECT_EQ(manager->presenterWindows[1]->geometry(), c.parts[1]);
    EXPECT_EQ(manager->presenterWindows[0]->geometry(), c.parts[2]);
    EXPECT_TRUE(manager->crossSectionLabels[0]->styleSheet().contains(c.stacked ? "border-bottom" : "border-left"));
    EXPECT_FALSE(manager->crossSectionLabels[0]->isHidden());
    EXPECT_FALSE(manager->crossSectionLabels[1]->isHidden());
    if (!c.stacked) {
      EXPECT_TRUE(manager->crossSectionLabels[2]->isHidden());
    }
  }
}

}  // namespace

namespace {

TEST_F(LayoutSwitchTest, MaximisingAndEnlargingAWindow) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  TPresenterWindow* sagittal = manager->presenterWindows[2];
  manager->ToggleFullScreen(sagittal);
  EXPECT_EQ(manager->fullScreenWindow, sagittal);
  manager->ToggleFullScreen(sagittal);
  EXPECT_EQ(manager->fullScreenWindow, nullptr);

  manager->ToggleFullScreen(sagittal);
  // Enlarging and maximising exclude each other, so enlarging the maximised window first ends its
  // full-screen state.
  manager->SetEnlargedWindow(sagittal);
  EXPECT_EQ(manager->fullScreenWindow, nullptr);
  EXPECT_TRUE(manager->enlargedArrangement);
  // Enlarging moves the window to the front of the list, so positions no longer tell the image
  // type while it lasts. The pointer was taken before the reordering for this reason.
  EXPECT_EQ(manager->presenterWindows[0], sagittal);
  manager->SetEnlargedWindow(nullptr);
  EXPECT_FALSE(manager->enlargedArrangement);
  // Null ends the enlargement and restores the order from Init, in which each window's position
  // equals its image type.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TLayoutManager::WindowImageType(manager->presenterWindows[size_t(i)]), i);
}

}  // namespace

namespace {

TEST_F(LayoutSwitchTest, ChangedPanoramaOptionRebuildsTheLayoutOnTheNextSelection) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_DENTAL_CPR, false), 1);
  const int shown = manager->show3DForCPRLayouts;
  manager->SetShow3DForCPR(shown, false);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_DENTAL_CPR) << "the same value changes nothing";
  manager->SetShow3DForCPR(shown ? 0 : 1, true);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_DENTAL_CPR) << "kept on request";
  // This call changes the value again without asking to keep the layout, so the current type is
  // replaced by _LAYOUT_REBUILD. Without that mark the next selection of the same layout would
  // count as a repeat and return 0.
  manager->SetShow3DForCPR(shown, false);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_REBUILD);
  EXPECT_EQ(manager->SetLayoutType(_LAYOUT_DENTAL_CPR, false), 1) << "rebuilt, not ignored";
}

TEST_F(LayoutSwitchTest, CrossSectionsForTheCurrentLayoutGoToTheImplantLayout) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  // The coronal window is maximised beforehand, which lets the test see both that it stays so
  // across the switch and that the sections are laid out for it, in one row.
  manager->ToggleFullScreen(manager->GetPresenterWindow(CORONAL, true));
  manager->ShowCrossSectionsForCurrentLayout();
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  TPresenterWindow* pane = manager->GetPresenterWindow(CORONAL, true);
  EXPECT_EQ(manager->fullScreenWindow, pane) << "the maximised window is kept";
  EXPECT_EQ(pane->GetColumns(), manager->crossSectionCount);
  EXPECT_EQ(pane->GetRows(), 1);
}

}  // namespace
