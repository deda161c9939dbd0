// The 3D view's button bar in the running planner: the presets keep at most one checked and load
// their volume template, the scout pair stays exclusive and stored and shows lines or textured
// slices, the orientation buttons turn the camera, show/hide flips the layout's 3D view and the
// title's double click goes full screen.
#include "GlobalSettings.h"
#include "Planner3DViewTest.h"
#include "TLayoutManager.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TProjectFileSet.h"
#include "TScoutPlane.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xImagePlaneWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>

namespace {

class MainForm3DPanels : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    ASSERT_NE(frmmainform->ui, nullptr);
    ui = frmmainform->ui;
  }
  void TearDown() override { delete frmmainform; }

  // The camera's direction of projection.
  std::array<double, 3> Looking() const {
    double d[3];
    presenter->GetRenderer()->GetActiveCamera()->GetDirectionOfProjection(d);
    return {d[0], d[1], d[2]};
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  Ui_TfrmMainFormClass* ui = nullptr;
};

TEST_F(MainForm3DPanels, ButtonsGetTheirIconsAndToolTips) {
  for (TVLButton* button : {ui->showHideVolume3D, ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn,
                            ui->sculptingBtn, ui->scout3DBtn, ui->scout3DBtnPlane, ui->headTopBtn, ui->headBottomBtn,
                            ui->headLeftBtn, ui->headRightBtn, ui->headFrontBtn, ui->headBackBtn})
    EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
  EXPECT_TRUE(ui->sculptingBtn->isCheckable());
  EXPECT_EQ(ui->sculptingBtn->toolTip(), "Sculpting");
  EXPECT_EQ(ui->lbl3DTop->toolTip(), "Double Click to Change Layout");
  EXPECT_EQ(ui->refAndMatchLbl->text(), "MATCHING SCAN");
  EXPECT_EQ(ui->xRayBtn->text(), "X-Ray");
  EXPECT_EQ(ui->teethBtn->text(), "Teeth");
  for (TVLButton* preset : {ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn}) {
    EXPECT_EQ(preset->iconSize(), QSize(25, 25));
    EXPECT_EQ(preset->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }
  EXPECT_EQ(ui->headBackBtn->styleSheet(), "TVLButton { background-color: black; }");
}

// A language change runs the form's retranslation, which puts back the form's texts; the
// window's own texts come back right after it.
TEST_F(MainForm3DPanels, RunTimeTextsSurviveALanguageChange) {
  frmmainform->languageChanged();
  EXPECT_EQ(ui->refAndMatchLbl->text(), "MATCHING SCAN");
  EXPECT_EQ(ui->xRayBtn->text(), "X-Ray");
  EXPECT_EQ(ui->softTissueBtn->text(), "Soft Tissues");
  EXPECT_EQ(ui->sculptingBtn->toolTip(), "Sculpting");
  EXPECT_EQ(ui->lbl3DTop->text(), "3D VIEW");
}

TEST_F(MainForm3DPanels, PresetsKeepAtMostOneCheckedAndLoadTheirTemplate) {
  frmmainform->CopyDefaultDentalTemplates();
  const struct {
    TVLButton* button;
    const char* name;
  } clicks[] = {{ui->bonesBtn, "Bones"}, {ui->teethBtn, "Teeth"}, {ui->xRayBtn, "X-Ray"}, {ui->softTissueBtn, "Soft Tissues"}};
  TVLButton* presets[] = {ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn};
  // The first layout applied the bone template from code (and checked its button): start with
  // none checked, so each click checks its preset.
  for (TVLButton* preset : presets) preset->setChecked(false);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    c.button->click();
    for (TVLButton* preset : presets) EXPECT_EQ(preset->isChecked(), preset == c.button);
    EXPECT_EQ(presenter->GetTemplatePath(),
              TProjectFileSet::DentalTemplatePath(frmmainform->PlannerDataFolder(), QString::fromLatin1(c.name)));
  }
  // Clicking the checked one again leaves none checked.
  ui->softTissueBtn->click();
  for (TVLButton* preset : presets) EXPECT_FALSE(preset->isChecked());
}

TEST_F(MainForm3DPanels, TheScoutPairIsExclusiveAndStored) {
  const struct {
    TVLButton* clicked;
    bool lines, planes;
    int mode;
  } steps[] = {{ui->scout3DBtn, true, false, 1},
               {ui->scout3DBtnPlane, false, true, 2},
               {ui->scout3DBtnPlane, false, false, 0},
               {ui->scout3DBtnPlane, false, true, 2},
               {ui->scout3DBtn, true, false, 1}};
  for (const auto& step : steps) {
    step.clicked->click();
    EXPECT_EQ(ui->scout3DBtn->isChecked(), step.lines);
    EXPECT_EQ(ui->scout3DBtnPlane->isChecked(), step.planes);
    EXPECT_EQ(ReadSettingInt("Volume", "ScoutMode", -1), step.mode);
    EXPECT_EQ(presenter->GetScoutMode(), step.mode);
    // What the 3D view then shows: the three slices' outlines (lines) or their textured planes
    // (surfaces), or no scouts at all.
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      TScoutPlane* scout = presenter->GetScoutObject(i);
      if (step.mode == 0) {
        EXPECT_EQ(scout, nullptr);
        continue;
      }
      ASSERT_NE(scout, nullptr);
      EXPECT_EQ(scout->IsOutlineVisible(), step.mode == 1);
      EXPECT_EQ(scout->GetPlaneWidget()->GetEnabled() != 0, step.mode == 2);
      EXPECT_TRUE(scout->HasArea());
    }
  }
}

TEST_F(MainForm3DPanels, OrientationButtonsTurnTheCamera) {
  const struct {
    TVLButton* button;
    int axis;  // the axis the camera then looks along
  } cases[] = {{ui->headTopBtn, 2},  {ui->headBottomBtn, 2}, {ui->headLeftBtn, 0},
               {ui->headRightBtn, 0}, {ui->headFrontBtn, 1}, {ui->headBackBtn, 1}};
  std::array<double, 3> previous{};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    c.button->click();
    const std::array<double, 3> d = Looking();
    EXPECT_NEAR(std::fabs(d[c.axis]), 1.0, 1e-6);
    EXPECT_NE(d, previous) << "each button turns to another side";
    previous = d;
  }
}

TEST_F(MainForm3DPanels, ShowHideFlipsTheLayoutsThreeDViewAndTheButtonFollows) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  const int before = manager->show3DForCPRLayouts;
  ui->showHideVolume3D->click();
  EXPECT_EQ(manager->show3DForCPRLayouts, before ? 0 : 1);
  EXPECT_EQ(ui->showHideVolume3D->isChecked(), manager->show3DForCPRLayouts != 0);
  ui->showHideVolume3D->click();
  EXPECT_EQ(manager->show3DForCPRLayouts, before);
}

TEST_F(MainForm3DPanels, SculptingShowsAndHidesTheSculptingTools) {
  auto* tools = frmmainform->findChild<QToolBar*>(QStringLiteral("sculptToolbar"));
  ASSERT_NE(tools, nullptr);
  tools->hide();
  ui->sculptingBtn->click();
  EXPECT_TRUE(ui->sculptingBtn->isChecked());
  EXPECT_FALSE(tools->isHidden());
  ui->sculptingBtn->click();
  EXPECT_FALSE(ui->sculptingBtn->isChecked());
  EXPECT_TRUE(tools->isHidden());
}

TEST_F(MainForm3DPanels, DoubleClickOnTheTitleTogglesFullScreenAndStoresIt) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  const int layout = manager->GetLayoutType();
  const QString key = QStringLiteral("Layout_FullScreen_%1").arg(layout);
  emit ui->lbl3DTop->doubleClicked();
  ASSERT_NE(manager->fullScreenWindow, nullptr);
  EXPECT_EQ(TLayoutManager::WindowImageType(manager->fullScreenWindow), IMAGE_3D);
  EXPECT_EQ(ReadSettingInt("LayoutSettings", key, -1), int(IMAGE_3D));
  emit ui->lbl3DTop->doubleClicked();
  EXPECT_EQ(manager->fullScreenWindow, nullptr);
  EXPECT_EQ(ReadSettingInt("LayoutSettings", key, 0), -1);
}

}  // namespace
