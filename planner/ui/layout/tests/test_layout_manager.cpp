// The layout manager: its windows after Init, the look-ups, the default layout, the implant layout
// setting, the layout-type predicates and the panels it makes.
#include "../../tests/PlannerHost.h"

#include "GlobalSettings.h"
#include "T2DProvider.h"
#include "TCreateModelWidget.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TOrientationWidget.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TThreeDWidget.h"
#include "TVLSelectToothWidget.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_teethLibraryFrm.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkMatrix4x4.h>

#include <memory>
#include <set>

namespace {

// Each test gets a main window of its own, made by the planner host in SetUp and deleted in
// TearDown, and takes the manager under test from it. Showing the window has already carried out
// the first layout switch, so tests that need a manager before any switch make an OwnManager
// instead. Settings outlive the window, which is why a test that writes one also has to put it
// back.
class LayoutManagerTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests may use manager without
  // checking it for null.
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1200, 900));
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  TLayoutManager* manager = nullptr;
};

// A manager of its own on a host widget, beside the main window's (the panels go to the main
// window, the windows into the host).
struct OwnManager {
  // The host is declared before the manager, so it is destroyed after it: members go in reverse
  // order, and the windows' parent still exists while the manager's destructor runs.
  QWidget host;
  std::unique_ptr<TLayoutManager> manager = std::make_unique<TLayoutManager>();
  OwnManager() {
    host.resize(600, 400);
    // Init makes the windows but selects no layout; the manager stays in its state from before the
    // first switch until a test changes it.
    manager->Init(&host);
  }
};

}  // namespace

TEST_F(LayoutManagerTest, InitMakesTheFiveWindowsInTheViewHost) {
  ASSERT_EQ(manager->presenterWindows.size(), 5u);
  EXPECT_EQ(manager->parentWidget, frmmainform->ui->pnlParent);
  const struct {
    bool is3D;
    int imageType;
  } expected[] = {{false, AXIAL}, {false, CORONAL}, {false, SAGITTAL}, {true, IMAGE_3D}, {false, CPR}};
  // The position in presenterWindows carries meaning: 3 is the 3D window and 4 the panorama. Other
  // tests address the windows by these numbers, so a changed order in Init breaks them too.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    TPresenterWindow* window = manager->presenterWindows[size_t(i)];
    EXPECT_EQ(window->parentWidget(), frmmainform->ui->pnlParent);
    // qobject_cast gives null for a window of another class, so comparing with nullptr turns the
    // class of the window into the expected flag.
    EXPECT_EQ(qobject_cast<TPresenterWindow3D*>(window) != nullptr, expected[i].is3D);
    EXPECT_EQ(TLayoutManager::WindowImageType(window), expected[i].imageType);
    if (!expected[i].is3D) {
      ASSERT_NE(window->GetWidget2DAt(0), nullptr);
      EXPECT_EQ(window->GetWidget2DAt(0)->GetImageType(), expected[i].imageType);
    }
  }
  // The main window answers from the manager.
  EXPECT_EQ(frmmainform->GetSliceView(AXIAL), manager->presenterWindows[0]->GetWidget2DAt(0));
  EXPECT_EQ(frmmainform->GetPanoramicPane(), manager->presenterWindows[4]);
  EXPECT_EQ(frmmainform->GetLayoutType(), manager->currentLayoutType);
  // The first layout was selected; the switching mark that guards the 3D view is gone.
  EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
  // The flag is true from construction, so false here shows that the first switch ran to its end.
  EXPECT_FALSE(manager->switchingLayout);
}

TEST_F(LayoutManagerTest, InitHidesThePanoramaAndMarksTheFirstLayout) {
  OwnManager own;
  TLayoutManager& m = *own.manager;
  EXPECT_TRUE(m.switchingLayout) << "true from construction until the first switch";
  EXPECT_EQ(m.currentLayoutType, _LAYOUT_NONE);
  EXPECT_TRUE(m.firstLayoutPending);
  ASSERT_EQ(m.presenterWindows.size(), 5u);
  // isVisible would be false for all five windows, because the host has not been shown. isHidden
  // still tells the panorama, which Init hides, from the other four.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(m.presenterWindows[size_t(i)]->isHidden()) << i;
  EXPECT_TRUE(m.presenterWindows[4]->isHidden());
  // -1 means that no second window group exists; the TMJ layout sets the index when it appends
  // one.
  EXPECT_EQ(m.layoutGroupStart, -1);
}

TEST_F(LayoutManagerTest, LookUpsFindWindowsByImageTypeAndVisibility) {
  OwnManager own;
  TLayoutManager& m = *own.manager;
  own.host.show();
  // In Qt a child widget is visible only while its ancestors are, so the host must really be on
  // screen before look-ups that skip hidden windows say anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&own.host));
  TPresenterWindow* window3D = m.presenterWindows[3];
  EXPECT_EQ(m.GetPresenterWindow(IMAGE_3D, false), window3D);
  window3D->hide();
  EXPECT_EQ(m.GetPresenterWindow(IMAGE_3D, false), nullptr);
  EXPECT_EQ(m.GetPresenterWindow(IMAGE_3D, true), window3D);
  // The hidden panorama counts only with include hidden; an unknown type never.
  EXPECT_EQ(m.GetPresenterWindow(CPR, false), nullptr);
  EXPECT_EQ(m.GetPresenterWindow(CPR, true), m.presenterWindows[4]);
  EXPECT_EQ(m.GetPresenterWindow(7, true), nullptr);
  // The panorama's window is hidden at this point, so this look-up finds 2D views in hidden
  // windows as well.
  EXPECT_EQ(m.GetWidget2D(CPR), m.presenterWindows[4]->GetWidget2DAt(0));
  EXPECT_EQ(m.GetWidget2D(IMAGE_3D), nullptr);
  // Without OpenGL the 3D window has no view, so no render window either.
  EXPECT_EQ(m.GetRenderWindow(true), nullptr);
}

TEST_F(LayoutManagerTest, LayoutWindowNeedsTheSecondGroupAndAPositionFromZeroToThree) {
  // The main window's manager has only its first five windows here, so even the positions 0 to 3
  // give null.
  for (int position = -1; position <= 4; ++position) EXPECT_EQ(manager->GetLayoutWindow(position), nullptr) << position;
  // A second group as the TMJ layout appends it.
  OwnManager own;
  TLayoutManager& m = *own.manager;
  for (int i = 0; i < 4; ++i) m.presenterWindows.push_back(new TPresenterWindow2D(&own.host));
  // The group starts at the first appended window, and a position is added to that start: position
  // 2 gives 5 + 2 = 7. Without the range check, position -1 would land on index 4, the panorama of
  // the first group, and position 4 on index 9, past the nine windows.
  m.layoutGroupStart = 5;
  const struct {
    int position;
    int index;  // -1: none
  } cases[] = {{-1, -1}, {0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(m.GetLayoutWindow(c.position), c.index < 0 ? nullptr : m.presenterWindows[size_t(c.index)]);
  }
}

TEST_F(LayoutManagerTest, DefaultLayoutIsTheImplantLayoutOnlyWithALivePanoramicCurve) {
  // Choosing an implant layout is not enough: without a panoramic curve among the 3D items the
  // default remains the dental volume step.
  manager->implantLayoutType = _LAYOUT_IMPLANT_ORTHO;
  EXPECT_EQ(manager->GetDefaultLayoutType(), _WIZARD_DENTAL_VOLUME);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TObject3D* curve = items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(manager->GetDefaultLayoutType(), _LAYOUT_IMPLANT_ORTHO);
  manager->implantLayoutType = _LAYOUT_IMPLANT_SLIDES;
  EXPECT_EQ(manager->GetDefaultLayoutType(), _LAYOUT_IMPLANT_SLIDES);
  // The curve is only marked here, not taken out through the collection, so the default layout has
  // to look at the mark and not merely at the presence of an item.
  curve->MarkDeleted();
  EXPECT_EQ(manager->GetDefaultLayoutType(), _WIZARD_DENTAL_VOLUME) << "a deleted curve does not count";
}

TEST_F(LayoutManagerTest, ImplantLayoutSettingIsReadAndWrittenBack) {
  // Kept so that the last line of the test can restore the setting, which every manager made below
  // overwrites when it is destroyed.
  const int saved = ReadSettingInt("LayoutSettings", "ImplantLayout", 0);
  const struct {
    int setting;
    int layout;
  } reads[] = {{0, _LAYOUT_IMPLANT_SLIDES}, {1, _LAYOUT_IMPLANT_ORTHO}, {7, _LAYOUT_IMPLANT_SLIDES}};
  for (const auto& c : reads) {
    SCOPED_TRACE(c.setting);
    // Written anew in each pass, because the manager of the pass before has stored its own layout
    // in its destructor. Values other than 0 and 1, such as 7, read as the slides layout.
    WriteSettingInt("LayoutSettings", "ImplantLayout", c.setting);
    TLayoutManager m;
    EXPECT_EQ(m.implantLayoutType, c.layout);
    EXPECT_EQ(m.returnLayoutType, _WIZARD_DENTAL_VOLUME);
    EXPECT_EQ(m.outerReturnLayoutType, _WIZARD_DENTAL_VOLUME);
  }
  const struct {
    int layout;
    int written;
  } writes[] = {{_LAYOUT_IMPLANT_ORTHO, 1}, {_LAYOUT_IMPLANT_SLIDES, 0}};
  for (const auto& c : writes) {
    SCOPED_TRACE(c.layout);
    // 5 is neither of the expected results, so a destructor that wrote nothing would be noticed.
    WriteSettingInt("LayoutSettings", "ImplantLayout", 5);
    auto m = std::make_unique<TLayoutManager>();
    m->implantLayoutType = c.layout;
    // The setting is written by the destructor, so the manager has to go before the value is read
    // back.
    m.reset();
    EXPECT_EQ(ReadSettingInt("LayoutSettings", "ImplantLayout", -1), c.written);
  }
  WriteSettingInt("LayoutSettings", "ImplantLayout", saved);
}

TEST_F(LayoutManagerTest, PredicatesFollowTheCurrentLayoutType) {
  const std::set<int> cpr{4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 20};
  const std::set<int> panoramic{4, 5, 9, 10};
  const std::set<int> implant{9, 10};
  const std::set<int> airways{7, 8};
  const std::set<int> wizard{8, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int type = 0; type <= kLayoutTypeLast; ++type) {
    SCOPED_TRACE(type);
    // Only the number is set and no switch takes place, so the predicates are tested on the type
    // alone. Type 8, for example, is in the CPR, airways and wizard sets but not in the panoramic
    // one.
    manager->currentLayoutType = type;
    EXPECT_EQ(manager->HasCPRView(), cpr.count(type) == 1);
    EXPECT_EQ(manager->IsPanoramicLayout(), panoramic.count(type) == 1);
    EXPECT_EQ(manager->IsImplantLayout(0), implant.count(type) == 1);
    // An argument other than 0 is judged in place of the current type, so the answer is true in
    // every pass; 0 stands for the current layout.
    EXPECT_EQ(manager->IsImplantLayout(_LAYOUT_IMPLANT_ORTHO), true);
    // This one is a free function without an argument, yet it has to follow the type just set on
    // the main window's manager.
    EXPECT_EQ(IsAirwaysLayout(), airways.count(type) == 1);
    EXPECT_EQ(manager->IsWizardLayout(), wizard.count(type) == 1);
  }
  EXPECT_FALSE(manager->HasFullScreenWindow());
  manager->fullScreenWindow = manager->presenterWindows[0];
  EXPECT_TRUE(manager->HasFullScreenWindow());
  manager->fullScreenWindow = nullptr;
}

TEST_F(LayoutManagerTest, ConstructionMakesThePanelsHiddenUnderTheMainWindow) {
  // A freshly made manager: the main window's own has shown its first layout (whose 3D panel shows
  // the 3D buttons) already.
  OwnManager own;
  TLayoutManager* fresh = own.manager.get();
  const std::pair<QWidget*, const char*> panels[] = {
      {fresh->threeDWidget, "3D settings"},        {fresh->orientationWidget, "orientation"},
      {fresh->selectToothWidget, "tooth chooser"}, {fresh->teethLibraryHost, "teeth library"},
      {fresh->createModelWidget, "model"},         {fresh->createTrayWidget, "tray"},
      {fresh->freeModellation, "free modelling"}};
  for (const auto& [panel, name] : panels) {
    SCOPED_TRACE(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), frmmainform);
    EXPECT_TRUE(panel->isHidden());
  }
  EXPECT_EQ(fresh->orientationWidget->styleSheet(), "QWidget { background-color: black; }");
  for (QLabel* label : fresh->crossSectionLabels) {
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
  }
  ASSERT_NE(fresh->teethLibraryUi, nullptr);
  EXPECT_EQ(fresh->teethLibraryUi->label_2->parentWidget(), fresh->teethLibraryHost);
  EXPECT_EQ(fresh->selectToothInner, fresh->selectToothWidget->GetInnerWidget());
  // The jaw chooser is built into the tooth chooser.
  EXPECT_FALSE(fresh->selectToothInner->findChildren<QAbstractButton*>().isEmpty());
  for (vtkMatrix4x4* matrix : {fresh->actorMatrix.Get(), fresh->userMatrix.Get(), fresh->savedUserMatrix.Get()}) {
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->IsIdentity());
  }
  EXPECT_TRUE(fresh->panoramicPanelShown && fresh->crossSectionPanelShown && fresh->matchingPanelShown);
  EXPECT_FALSE(fresh->crossSectionPanelExpanded);
  // -1 means that no choice has been made. A side wizard that needs the region asks for it and
  // then stores the answer here.
  EXPECT_EQ(fresh->treatRegion, -1);
  EXPECT_EQ(fresh->wizardJaw, -1);
  EXPECT_EQ(fresh->crossSectionCount, 3);
  EXPECT_EQ(fresh->GetCreatedBookmarkCount(), 0);
}

TEST_F(LayoutManagerTest, ModellingToolsAreEnabledTogether) {
  TFreeModellation* panel = manager->freeModellation;
  // The buttons are disabled first, so that finding them enabled afterwards can only come from the
  // call under test.
  for (QToolButton* button : {panel->btnVolumeAdd, panel->btnVolumeSmooth, panel->btnVolumeFill,
                              panel->btnExtrusions, panel->btnExtrusionsSlot})
    button->setEnabled(false);
  manager->EnableModellingTools();
  for (QToolButton* button : {panel->btnVolumeAdd, panel->btnVolumeSmooth, panel->btnVolumeFill,
                              panel->btnExtrusions, panel->btnExtrusionsSlot})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

TEST_F(LayoutManagerTest, DrawWithoutAVisibleWindowDrawsNothing) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  // Draws the view and lets pending events run, so that the reference image shows the current
  // state and not an outstanding repaint.
  axial->Draw(0);
  QApplication::processEvents();
  const QImage shown = axial->grab().toImage();
  for (TPresenterWindow* window : manager->presenterWindows) window->hide();
  // A changed view that nobody redraws keeps showing what it showed.
  axial->GetProvider()->SetWindow(10.0, 5000.0);
  // All windows are hidden during this call. They are shown again before the grab, which must
  // still match the reference although the provider has changed.
  manager->Draw();
  for (TPresenterWindow* window : manager->presenterWindows) window->show();
  EXPECT_EQ(axial->grab().toImage(), shown);
  // The counterpart: the same change does reach the picture once the windows are visible, so the
  // equality above was not due to a change without effect.
  manager->Draw();
  EXPECT_NE(axial->grab().toImage(), shown) << "a visible window redraws";
}
