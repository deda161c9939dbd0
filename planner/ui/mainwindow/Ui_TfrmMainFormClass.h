#pragma once
// Ui_TfrmMainFormClass: the main window's widget tree, a plain form structure of pointers (the
// widgets belong to the window through Qt parenthood; the structure itself to the window).
//
// The window's central widget holds, in `verticalLayout`, the view host `pnlParent`.  The layout
// manager creates its presenter windows inside `pnlParent`; every panel a layout may show is a
// direct child of `pnlParent` as well and starts hidden, so the window arrangement shows it and
// places it with absolute geometries.  The views of a panel are laid over its empty inner frame
// (`vl3DPnlInner`, `vl2DPnlInner`, `pnlVL2DSlidesInner`, `superpositionControlViewPnlInner`),
// which sits one level below the panel.
//
// The side panel `pnlVLWizardToolbar` holds the panel title, the step text, the settings column
// `pnlSettings` with the wizard pages, the undo and redo buttons and the Back and Next buttons.
//
// Every widget carries its member name as its object name; texts come from retranslateUi.

#include "TClickLabel.h"
#include "TVLButton.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QMainWindow;
class QToolButton;
class QVBoxLayout;

struct Ui_TfrmMainFormClass {
  QWidget* centralWidget = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  // The view host: the layout manager's presenter windows and the layouts' panels.  Its layout
  // holds widgets that stay in the flow (the viewer toolbar's group); the panels are free.
  QWidget* pnlParent = nullptr;
  QVBoxLayout* pnlParentLayout = nullptr;
  QHBoxLayout* horizontalLayout_34 = nullptr;
  QHBoxLayout* implantPreviewLayout = nullptr;

  QWidget* vl3DPnl = nullptr;
  TClickLabel* lbl3DTop = nullptr;
  QWidget* vl3DPnlInner = nullptr;
  QWidget* vl3DPnlButtons = nullptr;
  TVLButton* headFrontBtn = nullptr;
  TVLButton* headBackBtn = nullptr;
  TVLButton* headLeftBtn = nullptr;
  TVLButton* headRightBtn = nullptr;
  TVLButton* headTopBtn = nullptr;
  TVLButton* headBottomBtn = nullptr;
  TVLButton* xRayBtn = nullptr;
  TVLButton* bonesBtn = nullptr;
  TVLButton* softTissueBtn = nullptr;
  TVLButton* teethBtn = nullptr;
  TVLButton* scout3DBtn = nullptr;
  TVLButton* scout3DBtnPlane = nullptr;
  TVLButton* sculptingBtn = nullptr;
  QWidget* showHideVolume3DWidget = nullptr;
  TVLButton* showHideVolume3D = nullptr;
  QWidget* vl2DPnl = nullptr;
  TClickLabel* lblCPRTop = nullptr;
  QLabel* upper2DViewLine = nullptr;
  QWidget* vl2DPnlInner = nullptr;
  QWidget* vl2DPnlButtons = nullptr;
  TVLButton* cprPlusBtn = nullptr;
  TVLButton* cprMinusBtn = nullptr;
  TVLButton* cprMPRBtn = nullptr;
  TVLButton* cprThickBtn = nullptr;
  TClickLabel* hideCPRBtn = nullptr;
  QLabel* lower2DViewLine = nullptr;
  QWidget* pnlVL2DSlides = nullptr;
  TClickLabel* lblCrossTop = nullptr;
  QLabel* upperLine2DViewSlides = nullptr;
  QWidget* pnlVL2DSlidesInner = nullptr;
  QWidget* pnlVL2DSlidesButtons = nullptr;
  TVLButton* csMPRBtn = nullptr;
  TVLButton* csSpacingBtn = nullptr;
  TVLButton* csThickBtn = nullptr;
  TVLButton* switchViewBtn = nullptr;
  TVLButton* switchView2Btn = nullptr;
  TVLButton* switchView3Btn = nullptr;
  TClickLabel* showCSBtn = nullptr;
  TClickLabel* hideCSBtn = nullptr;
  QWidget* fullScreen2DSlidesPnl = nullptr;
  TVLButton* csMPRBtnFullScreen = nullptr;
  TVLButton* csSpacingBtnFullScreen = nullptr;
  TVLButton* csThickBtnFullScreen = nullptr;
  TVLButton* switchViewLowerBtn = nullptr;
  TVLButton* switchView2LowerBtn = nullptr;
  TVLButton* switchView3LowerBtn = nullptr;
  QWidget* sectionSettingsFullPnl = nullptr;
  QLabel* label_26 = nullptr;
  QLabel* lowerLine2DViewSlides = nullptr;
  QWidget* superpositionControlViewPnl = nullptr;
  TClickLabel* lblSuperpositionTop = nullptr;
  QFrame* superpositionControlViewLineUpper = nullptr;
  QWidget* superpositionControlViewPnlInner = nullptr;
  QFrame* superpositionControlViewLineLower = nullptr;
  QWidget* superPosButtons = nullptr;
  QWidget* superPosButtonsInner = nullptr;
  TVLButton* hideMatchingDownBtn = nullptr;
  TVLButton* hideMatchingUpBtn = nullptr;
  QFrame* spBottomLine = nullptr;
  QWidget* refAndMatchingScan3DPnl = nullptr;
  QLabel* refAndMatchLbl = nullptr;
  QWidget* pnlVLToolbar = nullptr;
  QWidget* pnlObjectToolbar = nullptr;
  QWidget* pnlVLWizardToolbar = nullptr;
  QLabel* vlInfoTitle = nullptr;
  QLabel* wizardExplanationLbl = nullptr;
  QWidget* pnlSettings = nullptr;
  QWidget* settings3DLabel = nullptr;
  QWidget* contrastSettingsPnl = nullptr;
  QWidget* exampleSettingsPnl = nullptr;
  QWidget* selectPanoLbl = nullptr;
  QWidget* selectPanoBrightnessPnl = nullptr;
  QWidget* selectPanoContrastPnl = nullptr;
  QWidget* pnlWizardDrawCPR = nullptr;
  QLabel* label_18 = nullptr;
  TVLButton* btnMaxilla = nullptr;
  TVLButton* btnMandible = nullptr;
  TVLButton* btnDrawManual = nullptr;
  TVLButton* btnDrawAuto = nullptr;
  TVLButton* btnCPRReset = nullptr;
  TVLButton* btnPlus = nullptr;
  TVLButton* btnMinus = nullptr;
  QWidget* pnlWizardDrawNervesOuter = nullptr;
  QLabel* label_22 = nullptr;
  TVLButton* btnLeftNerve = nullptr;
  TVLButton* btnRightNerve = nullptr;
  TVLButton* btnNerveStep = nullptr;
  TVLButton* btnLeftReset = nullptr;
  TVLButton* btnRightReset = nullptr;
  QWidget* generateSrfcPnl = nullptr;
  TVLButton* btnGenerateSurface = nullptr;
  QWidget* additionalSculptingPnl = nullptr;
  TVLButton* btnAdditionalSculpting = nullptr;
  QWidget* freeModellationPnl = nullptr;
  QWidget* specialModePnl = nullptr;
  QLabel* specialModeLbl = nullptr;
  QWidget* specialModeButtonsPnl = nullptr;
  TVLButton* specialModeLeft = nullptr;
  TVLButton* specialModeRight = nullptr;
  QLabel* showOffsetDistanceLegend = nullptr;
  TVLButton* btnShowColorDifference = nullptr;
  TVLButton* visualizationLeftBtn = nullptr;
  TVLButton* visualizationRightBtn = nullptr;
  QWidget* finishPnl = nullptr;
  QLabel* label_33 = nullptr;
  TVLButton* sendProjectBtn = nullptr;
  TVLButton* continueBtn = nullptr;
  TVLButton* createReportBtn = nullptr;
  TVLButton* exportToSTLBtn = nullptr;
  TVLButton* exportAsGroupBtn = nullptr;
  TVLButton* exportAsSeparateBtn = nullptr;
  TVLButton* middleBtn = nullptr;
  TVLButton* btnCreateModel = nullptr;
  QWidget* sectionSettingsNormalPnl = nullptr;
  QLabel* label_36 = nullptr;
  QWidget* implantPreviewOuterPnl = nullptr;
  QLabel* selectedImplantLbl = nullptr;
  QWidget* implantPreviewPnl = nullptr;
  QLabel* companyTitle = nullptr;
  QLabel* companyLbl = nullptr;
  QLabel* implantTitle = nullptr;
  QLabel* implantLbl = nullptr;
  QLabel* sizeTitle = nullptr;
  QLabel* measurementLbl = nullptr;
  TClickLabel* implantInfoLbl = nullptr;
  QWidget* changeMeasurementPnl = nullptr;
  TClickLabel* changeMeasurementBtn = nullptr;
  QWidget* abutmentRotationWidget = nullptr;
  QWidget* addModifyImplantPnl = nullptr;
  TVLButton* addImplantBtn = nullptr;
  TVLButton* modifyImplantBtn = nullptr;
  TVLButton* addPinBtn = nullptr;
  TVLButton* editPinBtn = nullptr;
  TVLButton* selectRefImplantBtn = nullptr;
  TVLButton* btnBoneAnalysis = nullptr;
  TVLButton* btnThinSlab = nullptr;
  QFrame* line_2 = nullptr;
  QWidget* undoRedoWidget = nullptr;
  TVLButton* undoBtn = nullptr;
  TVLButton* redoBtn = nullptr;
  QWidget* backNextWidget = nullptr;
  TVLButton* backVLBtn = nullptr;
  TVLButton* nextVLBtn = nullptr;

  void setupUi(QMainWindow* window);
  void retranslateUi(QMainWindow* window);
  // Every panel of pnlParent that a layout may show (its direct children built here), in
  // creation order.
  QList<QWidget*> LayoutPanels() const;

  // Layouts the panel groups share while the tree is built.
  QVBoxLayout* pnlVLWizardToolbarLayout = nullptr;
  QVBoxLayout* pnlSettingsLayout = nullptr;

 private:
  // One builder and one text setter per group of panels, each group in its own file.
  void setup3DViewPanels(QMainWindow* window);
  void setup2DViewPanels(QMainWindow* window);
  void setupImplantPanels(QMainWindow* window);
  void setupWizardToolbar(QMainWindow* window);
  void finishWizardToolbar(QMainWindow* window);
  void setupStepPanels(QMainWindow* window);
  void setupNervePanoPanels(QMainWindow* window);
  void setupOtherPanels(QMainWindow* window);
  void setupFinishPanel(QMainWindow* window);
  void retranslate3DViewPanels();
  void retranslate2DViewPanels();
  void retranslateWizardToolbar();
  void retranslateStepPanels();
  void retranslateNervePanoPanels();
  void retranslateImplantPanels();
  void retranslateFinishPanel();
  void retranslateOtherPanels();

  // ---- m2d ----
 public:
  // The 2D view panels' rows: the panoramic button row and its slider host, the slides' button
  // area with its rule.
  QLabel* label_19 = nullptr;
  QWidget* widget_2 = nullptr;
  QWidget* offsetSettingsPnl = nullptr;
  QWidget* widget_6 = nullptr;
  // ---- mwizard ----
 public:
  // The wizard bar (panel 11): title column, rules, step spacer.
  QWidget* vlTitleStatus = nullptr;
  QLabel* label_20 = nullptr;
  QWidget* spacerWidget_3 = nullptr;
  QLabel* lineAboveNextBack = nullptr;
  // The nerve page (panel 20).
  QLabel* label_65 = nullptr;
  class QToolButton* toolButton_4 = nullptr;
  QLabel* label_66 = nullptr;
  QLabel* label = nullptr;
  QLabel* label_14 = nullptr;
  QLabel* label_21 = nullptr;
  QWidget* nerveDiameterPnl = nullptr;
  QHBoxLayout* nerveDiameterLayout = nullptr;
  TVLButton* btnAutoMoveToNextNerve = nullptr;
  QLabel* label_16 = nullptr;
  QLabel* label_23 = nullptr;
  QWidget* nextStepDstPnl = nullptr;
  QHBoxLayout* nextStepDstLayout = nullptr;
  // The panoramic-curve page (panel 21); buttonGroup_2 is a child of the window.
  QLabel* label_62 = nullptr;
  class QToolButton* toolButton_3 = nullptr;
  QLabel* label_63 = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_64 = nullptr;
  QLabel* label_73 = nullptr;
  QLabel* label_61 = nullptr;
  QLabel* label_72 = nullptr;
  class QButtonGroup* buttonGroup_2 = nullptr;
  QLabel* label_11 = nullptr;
  QLabel* label_12 = nullptr;
  QLabel* label_60 = nullptr;
  QLabel* label_15 = nullptr;
  // ---- mimpl ----
 public:
  QLabel* label_27 = nullptr;
  TVLButton* selectedImplantInfoBtn = nullptr;
  QWidget* pnlImplantInfo = nullptr;
  QLabel* label_3 = nullptr;
  QLabel* label_6 = nullptr;
  QLabel* label_24 = nullptr;
  QLabel* label_30 = nullptr;
  QWidget* defineDegreeDifferencePnl = nullptr;
  QLabel* label_7 = nullptr;
  QLabel* label_59 = nullptr;
  QWidget* widget = nullptr;
  QLabel* label_17 = nullptr;
  QToolButton* toolButton_7 = nullptr;
  QLabel* label_55 = nullptr;
  TVLButton* btnVintrello = nullptr;
  TVLButton* btnVintrelloTray = nullptr;
  TVLButton* btnVintrelloModel = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_5 = nullptr;
  QLabel* label_68 = nullptr;
  QLabel* label_71 = nullptr;
  TVLButton* exportEachObjBtn = nullptr;

 private:
  // Panels 12 (selected implant) and 13 (change measurement), built first by setupImplantPanels.
  void setupSelectedImplantPanels(QMainWindow* window);
  void retranslateSelectedImplantPanels();
  // ---- mslider ----
 public:
  // The 3D template step's explanation (in settings3DLabel) and the pano layer step's title,
  // explanation and view option heading (in selectPanoLbl).
  QToolButton* wizardExplanationInfoBtn = nullptr;
  QLabel* wizardExplanationLine = nullptr;
  QLabel* wizardExplanationWhite = nullptr;
  QLabel* label_28 = nullptr;
  QToolButton* toolButton = nullptr;
  QLabel* label_56 = nullptr;
  QLabel* label_54 = nullptr;
  QLabel* label_57 = nullptr;
  QLabel* label_29 = nullptr;
  // The empty inner boxes of the two slider hosts; the rows go behind them.
  QHBoxLayout* selectPanoBrightnessInner = nullptr;
  QHBoxLayout* selectPanoContrastInner = nullptr;
};
