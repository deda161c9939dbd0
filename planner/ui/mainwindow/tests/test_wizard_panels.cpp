// The wizard panels after PrepareWizardLayouts: the central widget's style sheet, Back and Next
// sized for the screen, the seven view titles with their captions, tool tip and one 9-point font,
// the eighteen CAD wizards as hidden children of the panel parent in their order, and the
// panorama's height buttons named for what they do, also after a re-translation.
#include "../../layout/tests/LayoutSwitchHost.h"

#include "TCADWizard.h"
#include "TToolWidget.h"
#include "TVLButton.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace {

using WizardPanels = vltest::LayoutSwitchTest;

TEST_F(WizardPanels, StyleAndWizardBarFollowTheScreen) {
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  EXPECT_EQ(ui->centralWidget->styleSheet(), "color: white");
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  EXPECT_EQ(ui->backVLBtn->width(), std::lround(108.0 * screenWidth / 1920.0));
  EXPECT_EQ(ui->nextVLBtn->width(), std::lround(107.0 * screenWidth / 1920.0));
  EXPECT_EQ(ui->nextVLBtn->text(), "Next");
  EXPECT_TRUE(ui->nextVLBtn->HasTrailingIcon());
  EXPECT_TRUE(ui->nextVLBtn->styleSheet().endsWith("TVLButton#nextVLBtn { padding-left: 45px; }"));
  // The Apply face has no trailing icon and so no room for one; Next gets it back.
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_GENERATE_SURFACE, false), 1);
  EXPECT_FALSE(ui->nextVLBtn->styleSheet().contains("padding-left: 45px"));
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_TRUE(ui->nextVLBtn->styleSheet().endsWith("TVLButton#nextVLBtn { padding-left: 45px; }"));
  EXPECT_EQ(ui->backVLBtn->GetIconName(), "back.png");
  EXPECT_EQ(ui->undoBtn->GetIconName(), "undo.png");
  EXPECT_EQ(ui->redoBtn->GetIconName(), "redo.png");
}

TEST_F(WizardPanels, ViewTitlesShareOneFont) {
  const char* captions[] = {"FRONT VIEW", "SIDE VIEW", "BOTTOM VIEW", "BOTTOM VIEW",
                            "PANORAMA VIEW", "BOTTOM VIEW", "2D VIEW"};
  for (int i = 0; i < TfrmMainForm::kViewTitlePanelCount; ++i) {
    SCOPED_TRACE(i);
    QLabel* title = frmmainform->GetViewTitle(i);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), captions[i]);
    EXPECT_EQ(title->toolTip(), "Double Click to Change Layout");
    EXPECT_EQ(title->font().pointSize(), 9);
    EXPECT_EQ(frmmainform->GetViewTitlePanel(i)->parentWidget(), frmmainform->ui->pnlParent);
    EXPECT_TRUE(frmmainform->GetViewTitlePanel(i)->isHidden()) << "shown only by the layouts that need it";
  }
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  const QFont font = frmmainform->GetViewTitle(0)->font();
  for (QLabel* label : std::initializer_list<QLabel*>{ui->vlInfoTitle, ui->lbl3DTop, ui->lblCPRTop, ui->lblCrossTop,
                                                      ui->specialModeLbl, ui->lblSuperpositionTop, ui->refAndMatchLbl}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->font(), font);
  }
  EXPECT_EQ(frmmainform->GetViewTitle(7), nullptr);
}

TEST_F(WizardPanels, CADWizardsInTheirLayoutOrder) {
  const char* classes[] = {"TProjectSetupWizard",      "TEditObjectWizard",        "TReconstructionSetupWizard",
                           "TCrownBridgeWizard",       "TILProvisionalWizard",     "TCustomAbutmentWizard",
                           "TWaxupBridgeWizard",       "TScanAbutmentWizard",      "TCrownBridgeWaxupWizard",
                           "TScanAbutmentWaxupWizard", "TCrownBridgeMockupWizard", "TEggShellWizard",
                           "TDentureWizard",           "TDigitalWaxupWizard",      "TBarCustomAbutmentWizard",
                           "TBarScanAbutmentWizard",   "TEggShellWaxupWizard",     "TInlayOnlayWizard",
                           "TBoneSegmentationWizard",  "TToothSegmentationWizard"};
  QWidget* parent = frmmainform->ui->pnlParent;
  int lastIndex = -1;
  for (int type = _CAD_PROJECT_SETUP; type <= _CAD_TOOTH_SEGMENTATION; ++type) {
    SCOPED_TRACE(type);
    QWidget* wizard = frmmainform->GetCADWizardWidget(type);
    ASSERT_NE(wizard, nullptr);
    const char* name = classes[type - _CAD_PROJECT_SETUP];
    EXPECT_TRUE(wizard->inherits(name));
    EXPECT_EQ(wizard->objectName(), name);
    EXPECT_EQ(wizard->parentWidget(), parent);
    // Every page is a tool panel; all but the two set-up pages are workflow wizards on it.
    const bool setUp = type == _CAD_PROJECT_SETUP || type == _CAD_RECONSTRUCTION_SETUP;
    EXPECT_TRUE(wizard->inherits("TToolWidget"));
    EXPECT_EQ(wizard->inherits("TCADWizard"), !setUp);
    if (auto* cad = qobject_cast<TCADWizard*>(wizard)) {
      EXPECT_EQ(cad->GetPageCode(), type);
      int page = 0;
      EXPECT_FALSE(cad->Next(page, 0)) << "no reconstruction applies yet";
    }
    // Made in this order: each comes after the one before among the parent's children.
    const int index = parent->children().indexOf(wizard);
    EXPECT_GT(index, lastIndex);
    lastIndex = index;
  }
  EXPECT_EQ(frmmainform->GetCADWizardWidget(34), nullptr);
  EXPECT_EQ(frmmainform->GetCADWizardWidget(55), nullptr);
}

TEST_F(WizardPanels, PanoramaHeightButtonsAreNamedForWhatTheyDo) {
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  EXPECT_EQ(ui->btnPlus->text(), "Zoom in");
  EXPECT_EQ(ui->btnMinus->text(), "Zoom out");
  frmmainform->RetranslateWizardPanelTexts();
  EXPECT_EQ(ui->btnPlus->text(), "Zoom in");
  EXPECT_EQ(ui->btnMinus->text(), "Zoom out");
  EXPECT_EQ(frmmainform->GetViewTitle(4)->text(), "PANORAMA VIEW");
  EXPECT_EQ(ui->nextVLBtn->text(), "Next");
}

}  // namespace
