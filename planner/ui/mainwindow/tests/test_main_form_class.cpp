// The main window's generated form: every widget the layouts, panels and commands reach by object
// name exists once, the views' frames sit one level below their panels, and the sub-forms build
// on their hosts.
#include "FormPanelsStart.h"
#include "TestSupport.h"
#include "Ui_TLabelBorderPanel.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_matchingWizardFrm.h"
#include "Ui_modelUndercutFrm.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

// The widgets named by the window arrangement, the wizard pages, the implant panel and the
// commands.
const char* const kWidgetNames[] = {
    "abutmentRotationWidget", "addImplantBtn", "addModifyImplantPnl", "addPinBtn",
    "additionalSculptingPnl", "backVLBtn", "bonesBtn", "btnDrawAuto", "btnDrawManual",
    "btnMandible", "btnMaxilla", "btnRightReset", "changeMeasurementBtn", "changeMeasurementPnl",
    "companyLbl", "companyTitle", "contrastSettingsPnl", "editPinBtn", "exampleSettingsPnl",
    "finishPnl", "freeModellationPnl", "fullScreen2DSlidesPnl", "generateSrfcPnl", "hideCPRBtn",
    "hideCSBtn", "implantInfoLbl", "implantLbl", "implantPreviewOuterPnl", "implantPreviewPnl",
    "implantTitle", "label_18", "label_22", "label_26", "label_33", "label_36", "lbl3DTop",
    "lblCrossTop", "lblSuperpositionTop", "line_2", "lower2DViewLine", "measurementLbl",
    "modifyImplantBtn", "nextVLBtn", "pnlObjectToolbar", "pnlParent", "pnlSettings",
    "pnlVL2DSlides", "pnlVL2DSlidesButtons", "pnlVL2DSlidesInner", "pnlVLToolbar",
    "pnlVLWizardToolbar", "pnlWizardDrawCPR", "pnlWizardDrawNervesOuter", "redoBtn",
    "refAndMatchingScan3DPnl", "sculptingBtn", "sectionSettingsNormalPnl",
    "selectPanoBrightnessPnl", "selectPanoContrastPnl", "selectPanoLbl", "selectRefImplantBtn",
    "selectedImplantLbl", "settings3DLabel", "showCSBtn", "showHideVolume3D",
    "showHideVolume3DWidget", "showOffsetDistanceLegend", "sizeTitle", "softTissueBtn",
    "spBottomLine", "specialModeButtonsPnl", "specialModeLeft", "specialModePnl",
    "specialModeRight", "superPosButtons", "superPosButtonsInner",
    "superpositionControlViewLineLower", "superpositionControlViewLineUpper",
    "superpositionControlViewPnl", "superpositionControlViewPnlInner", "switchView2Btn",
    "switchView3Btn", "switchViewBtn", "teethBtn", "undoBtn", "undoRedoWidget",
    "upperLine2DViewSlides", "vl2DPnl", "vl2DPnlInner", "vl3DPnl", "vl3DPnlButtons", "vl3DPnlInner",
    "vlInfoTitle", "wizardExplanationLbl", "xRayBtn",
};

}  // namespace

TEST(MainFormClass, EveryNamedWidgetExistsOnce) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  for (const char* name : kWidgetNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(window.findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1);
  }
  // Members carry their names; the layouts too.
  EXPECT_EQ(ui.nextVLBtn->objectName(), "nextVLBtn");
  EXPECT_EQ(ui.pnlParent->objectName(), "pnlParent");
  EXPECT_EQ(ui.verticalLayout->objectName(), "verticalLayout");
  EXPECT_EQ(ui.horizontalLayout_34->objectName(), "horizontalLayout_34");
  EXPECT_EQ(ui.implantPreviewLayout->parentWidget(), ui.implantPreviewPnl);
  EXPECT_EQ(window.centralWidget(), ui.centralWidget);
  EXPECT_EQ(ui.verticalLayout->indexOf(ui.pnlParent), 0);
  // Back and Next carry tool tips; the main window paints Next's caption.
  EXPECT_EQ(ui.nextVLBtn->toolTip(), "Next");
  EXPECT_EQ(ui.backVLBtn->toolTip(), "Back");
}

TEST(MainFormClass, PanelsAreFreeHiddenChildrenOfTheViewHost) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // The window floats the form's column before its first arrangement.
  vl::form::FloatFormPanels(ui);
  const QList<QWidget*> panels = ui.LayoutPanels();
  EXPECT_FALSE(panels.isEmpty());
  for (QWidget* panel : panels) {
    SCOPED_TRACE(panel->objectName().toStdString());
    EXPECT_EQ(panel->parentWidget(), ui.pnlParent);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(ui.pnlParentLayout->indexOf(panel), -1) << "placed by the arrangement, not by a layout";
  }
  for (QWidget* panel : ui.FormPanels()) EXPECT_EQ(ui.pnlParentLayout->indexOf(panel), -1);
  // The view host takes the height the window's other rows leave.
  EXPECT_EQ(ui.verticalLayout->stretch(ui.verticalLayout->indexOf(ui.pnlParent)), 1);
  // The views are laid over frames one level below their panels.
  const std::pair<QWidget*, QWidget*> frames[] = {{ui.vl3DPnlInner, ui.vl3DPnl}, {ui.vl2DPnlInner, ui.vl2DPnl},
                                                 {ui.pnlVL2DSlidesInner, ui.pnlVL2DSlides},
                                                 {ui.superpositionControlViewPnlInner, ui.superpositionControlViewPnl}};
  for (const auto& [frame, panel] : frames) {
    EXPECT_EQ(frame->parentWidget(), panel);
    // A frame may carry an empty layout; it holds no widget.
    EXPECT_TRUE(frame->findChildren<QWidget*>().isEmpty()) << frame->objectName().toStdString();
    EXPECT_TRUE(!frame->layout() || frame->layout()->isEmpty()) << frame->objectName().toStdString();
  }
}

TEST(MainFormClass, SubFormsBuildOnTheirHosts) {
  vltest::App();
  QWidget host;
  Ui_matchingWizardFrm matching;
  matching.setupUi(&host);
  for (QWidget* w : std::initializer_list<QWidget*>{matching.bestFitBtn, matching.btnRegisterPoints,
                                                   matching.btnDeleteMarkerLeft, matching.btnDeleteMarkerRight,
                                                   matching.btnUseLastMatching})
    EXPECT_EQ(w->parentWidget(), matching.matchingPnl);
  EXPECT_EQ(matching.bestFitBtn->text(), "Best Fit");
  EXPECT_EQ(matching.btnRegisterPoints->text(), "Fit Points");

  QWidget guideHost, undercutHost, borderHost;
  Ui_createSurgicalGuideFrm guide;
  guide.setupUi(&guideHost);
  EXPECT_EQ(guide.modelBitesplintPnl->parentWidget(), &guideHost);
  Ui_modelUndercutFrm undercut;
  undercut.setupUi(&undercutHost);
  EXPECT_EQ(undercut.modelUndercutPnl->parentWidget(), &undercutHost);
  Ui_TLabelBorderPanel border;
  border.setupUi(&borderHost);
  EXPECT_EQ(border.title->parentWidget(), &borderHost);
}
