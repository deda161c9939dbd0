#pragma once
// Ui_TfrmMainFormClass: the main window's widget tree, a plain form structure of pointers (the
// widgets belong to the window through Qt parenthood; the structure itself to the window).
//
// The tree: the window, `centralWidget`, the view host `pnlParent`, then 26 panels that are all
// direct children of `pnlParent`, built in a fixed order and laid out as one column of
// `pnlParent`'s layout (FormPanels() lists them).  The column is only the design: at run time the
// layout manager takes each panel it uses out of the column and floats it over the views, and it
// moves a wizard step's panel into the wizard bar's settings column `pnlSettings`.  The views are
// laid over empty placeholders of the panels (`vl3DPnlInner`, `vl2DPnlInner`,
// `pnlVL2DSlidesInner`, `superpositionControlViewPnlInner`), never inserted into them.
//
// Each group of panels is built in a file of its own (Ui_TfrmMainFormClass<Group>.cpp, one
// builder and one text setter per group); the recurring style sheets and the fonts come from
// MainFormStyles.h.  Every widget carries its member name as its object name; texts come from
// retranslateUi, translated in the context "TfrmMainFormClass".
//
// Ui_TfrmMainFormClass and the sub-forms (Ui_matchingWizardFrm, Ui_createSurgicalGuideFrm,
// Ui_modelUndercutFrm, Ui_TLabelBorderPanel): the main form's frame (window, pnlParent with its
// 26 panels as one column in creation order, stacked in raise order; FormPanels, RaiseOrder),
// its shared style sheets and fonts (MainFormStyles.h), the three 3D panels with their styles
// and texts, and the least form of the distance-colouring, surface, special-mode, superposition,
// volume-options, registration-caption and threshold-surface panels; the main window floats the
// column before its first arrangement (FormPanelsStart); the sub-forms are the widget trees with
// every object name the layouts and commands use, plain widgets without their styles, icons and
// most texts.
//
// The 2D view panels (vl2DPnl, pnlVL2DSlides; Prepare2DViewPanels, Frame2DViewPanels): the
// implant layouts frame the panorama and the slides with the titled panels; their buttons are
// the commands of their pane's view bar (TCPRToolbar of the panorama, TMPRToolbar of the
// slides): the bar's own render-mode menu, its thickness and spacing menus opened below the
// panel button, step the panorama's height by 5 mm and switch the slides between 5x1, ortho and
// 3x1; the offset row (-20..20) and the implant-layout row (-89..89) move the panoramic frame
// like the "Panoramic frame" sliders; the arrows collapse, open and enlarge the panoramic and
// cross-section strips (ArrangePanoramicPanel, ArrangeCrossSectionPanel, modes 0-2); a title's
// double click maximises its view and remembers it per layout (FullScreenDoubleClick).

#include "TClickLabel.h"
#include "TVLButton.h"

#include <QFrame>
#include <QFormLayout>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QSlider;
class QSpinBox;
class TColorButton;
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
  QLabel* superpositionControlViewLineUpper = nullptr;
  QWidget* superpositionControlViewPnlInner = nullptr;
  QLabel* superpositionControlViewLineLower = nullptr;
  QWidget* superPosButtons = nullptr;
  QWidget* superPosButtonsInner = nullptr;
  TClickLabel* hideMatchingDownBtn = nullptr;
  TClickLabel* hideMatchingUpBtn = nullptr;
  QLabel* spBottomLine = nullptr;
  QWidget* refAndMatchingScan3DPnl = nullptr;
  QLabel* refAndMatchLbl = nullptr;
  QLabel* label_32 = nullptr;
  QWidget* refAndMatchingScan3DPnlInner = nullptr;
  QWidget* refAndMatchingScanLeft = nullptr;
  QWidget* refAndMatchingScanRight = nullptr;
  QWidget* refAndMatchingScan3DButtonsPnl = nullptr;
  QWidget* view3DButtonsPnl = nullptr;
  // The layouts the form leaves empty for the running system to fill.
  QHBoxLayout* refAndMatchingScanLeftLayout = nullptr;
  QHBoxLayout* refAndMatchingScanRightLayout = nullptr;
  QVBoxLayout* vl3DPnlInnerLayout = nullptr;
  QHBoxLayout* view3DButtonsPnlLayout = nullptr;
  QVBoxLayout* exampleSettingsPnlLayout = nullptr;
  QHBoxLayout* contrastSettingsPnlLayout = nullptr;
  QVBoxLayout* pnlVLToolbarLayout = nullptr;
  // The volume options bar, the captions of the STL registration and the threshold surface panel.
  QWidget* widgetVolumeOptions = nullptr;
  QLabel* label_13 = nullptr;
  QLabel* label1STLRegistration = nullptr;
  QLabel* label2STLRegistration = nullptr;
  QLabel* label3STLRegistration = nullptr;
  QWidget* pnlGenerateSurface = nullptr;
  QFrame* frame_3 = nullptr;
  QLabel* label_8 = nullptr;
  QSpinBox* edtThreshold = nullptr;
  QSlider* sldThreshold = nullptr;
  QLabel* label_10 = nullptr;
  QComboBox* cmbQuality = nullptr;
  TColorButton* btnColor = nullptr;
  QLabel* label_9 = nullptr;
  // The distance colouring panel's title with its rule and the legend's end labels.
  QLabel* label_31 = nullptr;
  QLabel* label_34 = nullptr;
  QLabel* showOffsetDistanceLegendLeft = nullptr;
  QLabel* showOffsetDistanceLegendRight = nullptr;
  // The surface page: heading, special filter, threshold host, quality, save, colour and export.
  QLabel* label_44 = nullptr;
  QLabel* label_45 = nullptr;
  QLabel* label_46 = nullptr;
  QLabel* label_47 = nullptr;
  QLabel* label_48 = nullptr;
  QLabel* label_49 = nullptr;
  QLabel* label_50 = nullptr;
  QLabel* label_51 = nullptr;
  QLabel* label_52 = nullptr;
  QLabel* label_53 = nullptr;
  QToolButton* toolButton_6 = nullptr;
  TVLButton* useImageFilterBtn = nullptr;
  QWidget* selectTresholdPnl = nullptr;
  QHBoxLayout* selectTresholdPnlLayout = nullptr;
  TVLButton* lowBtn = nullptr;
  TVLButton* highBtn = nullptr;
  TVLButton* saveAsBoneBtn = nullptr;
  TVLButton* saveAsFaceBtn = nullptr;
  TVLButton* saveAsGingivaBtn = nullptr;
  TVLButton* btnColorWhite = nullptr;
  TVLButton* btnColorLIghtGreen = nullptr;
  TVLButton* btnColorLightPink = nullptr;
  TVLButton* btnColorYellow = nullptr;
  TVLButton* btnColorRed = nullptr;
  TVLButton* btnColorDarkGreen = nullptr;
  TVLButton* btnColorLightBlue = nullptr;
  TVLButton* btnColorBlue = nullptr;
  QToolButton* btnColorPurple = nullptr;
  TVLButton* btnColorGray = nullptr;
  TVLButton* btnExportSurface = nullptr;
  // All thirteen checkable buttons share one parent, so each set keeps its own exclusivity.
  QButtonGroup* surfaceQualityGroup = nullptr;
  QButtonGroup* surfaceColourGroup = nullptr;
  // The ten swatches in row order with the colour names their style sheets show.
  QList<QAbstractButton*> SurfaceSwatches() const;
  static QStringList SurfaceSwatchColourNames();
  // The special mode panel: title rule, slider host and arrow buttons.
  QLabel* label_35 = nullptr;
  QWidget* specialModeSettingsPnl = nullptr;
  QToolButton* toolButton_16 = nullptr;
  QToolButton* toolButton_17 = nullptr;
  QToolButton* toolButton_18 = nullptr;
  QToolButton* toolButton_19 = nullptr;
  // The superposition control view's settings row.
  QWidget* superpositionSettingsLeftPnl = nullptr;
  QWidget* superpositionSettingsMiddlePnl = nullptr;
  QWidget* superpositionSettingsRightPnl = nullptr;
  TVLButton* superposBtn = nullptr;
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
  TButton* btnGenerateSurface = nullptr;
  QWidget* additionalSculptingPnl = nullptr;
  TVLButton* btnAdditionalSculpting = nullptr;
  QWidget* freeModellationPnl = nullptr;
  QWidget* specialModePnl = nullptr;
  QLabel* specialModeLbl = nullptr;
  QWidget* specialModeButtonsPnl = nullptr;
  QWidget* specialModeLeft = nullptr;
  QWidget* specialModeRight = nullptr;
  QWidget* showOffsetDistanceLegend = nullptr;
  TVLButton* btnShowColorDifference = nullptr;
  TClickLabel* visualizationLeftBtn = nullptr;
  TClickLabel* visualizationRightBtn = nullptr;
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
  // Under Add/Modify: how the panorama and the slides place an implant (two clicks).
  QLabel* implantPlacementHintLbl = nullptr;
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
  // The 26 panels of pnlParent, in creation order (= their order in pnlParent's column).
  QList<QWidget*> FormPanels() const;
  // The same panels in their raise order: the stacking order setupUi leaves, bottom to top.
  QList<QWidget*> RaiseOrder() const;
  // The panels the window arrangement floats at pnlParent's level (never moved into the wizard
  // bar's settings column), in creation order.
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
  // Panels 2 to 5 (distance colouring, surface generation, special mode, superposition).
  void setupOtherPanels(QMainWindow* window);
  void setupColouringPanel();
  void setupSurfacePage();
  void setupSpecialModePanel();
  void setupSuperpositionPanel();
  // Panels 22 to 26 (volume options, registration captions, threshold surface).
  void setupSurfacePanels(QMainWindow* window);
  // Puts the 26 panels into pnlParent's column in creation order (a builder may have laid one
  // elsewhere), each a direct child of pnlParent.
  void columnInCreationOrder();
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
