#pragma once
// Ui_settingsDialog: the planner's settings dialog form, built once on the main toolbar's member
// dialog.  Six pages: "General" (fonts, appearance, default window/level, crosshair type), "3D
// Settings" (rendering speeds, hardware rendering, stereo), "Implant Planning" (planning values,
// display switches, default colours), "Implant Report" (default names, base font size, logo),
// "Sleeve Settings" and "Model Settings" (the four guide-tool library pages, each with its
// selector, value widgets and the buttons New, Save, Save As..., Delete, Set As Default).
//
// A plain form structure; the widgets belong to the dialog through Qt parenthood.  The pages are
// built in Ui_settingsDialogPages.cpp (pages 0 to 3) and Ui_settingsDialogToolPages.cpp (4, 5);
// their texts are set once as they are built, in the translation context "settingsDialog".
//
// Ui_settingsDialog, SettingsDialogValues, SettingsToolPageValues,
// TMainToolbar::settingsSelected: the settings dialog whole, 681 x 570 on every page, opened by
// "Settings..." of the main toolbar's Tools menu, the viewer toolbar's More menu and the implant
// panel's tool tabs: the six pages with every control, the guide-tool pictures (drawn for the
// program, Resources/svg, loaded only on the tool pages); every opening fills the controls from
// options.ini and the window's fonts (the zapper switch from MainSettings/ShowZappers), OK
// writes the keys and applies them (fonts, texts under icons, updateSleevesGuidesModels,
// scan-model colours, step buttons, safety zones and warnings, zapper toolbars, render speeds,
// the volume's window by the W/L choice, redraw), Cancel applies nothing beyond what acts at
// once (crosshair, middle button, capture switch, logo, live font preview, library buttons); the
// library pages' New, Save, Save As... (names asked through SettingsTextPrompt), Delete and Set
// As Default write the files at once, a save keeps every untouched value as stored (a clamped
// spin box does not rewrite it), names with "/" or "\" are refused and a file that cannot be
// written is reported; the implant step value is written but not passed to the implants (their
// step buttons keep their own step).

#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TButton;
class TClickLabel;

// One guide-tool library page: its selector and its five buttons.
struct SettingsToolPage {
  QGroupBox* group = nullptr;
  QComboBox* selector = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* saveAsButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* defaultButton = nullptr;
};

struct Ui_settingsDialog {
  static constexpr int kColourButtonCount = 11;
  static constexpr int kSliderCount = 5;
  static constexpr int kPageCount = 6;

  QTabWidget* settingsWidget = nullptr;
  QWidget* settingsGeneralTab = nullptr;
  QWidget* settings3DTab = nullptr;
  QWidget* implantTab = nullptr;
  QWidget* logoTab = nullptr;
  QWidget* sleeveTab = nullptr;
  QWidget* modelTab = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  // Page 0: fonts, appearance, default window/level, crosshair type.
  QFontComboBox* fontComboBox = nullptr;
  QFontComboBox* measureFontComboBox = nullptr;
  QToolButton* boldButton = nullptr;
  QToolButton* italicButton = nullptr;
  QToolButton* measureBoldButton = nullptr;
  QToolButton* measureItalicButton = nullptr;
  QSpinBox* fontSizeBox = nullptr;
  QSpinBox* measureFontSizeBox = nullptr;
  QCheckBox* showTextCheckBox = nullptr;
  QCheckBox* hideZappersCheckBox = nullptr;
  QCheckBox* cbWLOnMiddleButton = nullptr;
  QCheckBox* show3DinCPR = nullptr;
  QCheckBox* show3Dstartup = nullptr;
  QCheckBox* showScreenCaptureDialog = nullptr;
  QComboBox* cmbDefaultWLType = nullptr;
  QSpinBox* edtWW = nullptr;
  QSpinBox* edtWL = nullptr;
  QRadioButton* alwaysShowCordinatesButton = nullptr;
  QRadioButton* smallCordinatesButton = nullptr;
  QRadioButton* normalCoordinatesButton = nullptr;
  QRadioButton* hideCordinatesButton = nullptr;

  // Page 1: rendering speeds; a slider position p is p x 0.2 frames per second.
  QSlider* hqRenderSpeed = nullptr;
  QSlider* lowRenderSpeed = nullptr;
  QSlider* flyRenderSpeed = nullptr;
  QSlider* hqRaysumRenderSpeed = nullptr;
  QSlider* interactiveRaysumRenderSpeed = nullptr;
  QLabel* hqRenderSpeedLbl = nullptr;
  QLabel* lowRenderSpeedLbl = nullptr;
  QLabel* flyRenderSpeedLbl = nullptr;
  QLabel* hqRaysumRenderSpeedLbl = nullptr;
  QLabel* interactiveRaysumRenderSpeedLbl = nullptr;
  QCheckBox* useHDrender = nullptr;
  QCheckBox* redBlueStereoRendering = nullptr;

  // Page 2: implant planning values and switches.
  QDoubleSpinBox* implantStepValueSetting = nullptr;
  QDoubleSpinBox* crossSectionSize = nullptr;
  QDoubleSpinBox* edtSecurityZone = nullptr;
  QCheckBox* chkShowSecurityZone = nullptr;
  QSlider* sldSecurityZone = nullptr;
  QDoubleSpinBox* minDistanceFromNerve = nullptr;
  QCheckBox* enableNerveWarning = nullptr;
  QDoubleSpinBox* edtCenterlineThicknessTop = nullptr;
  QDoubleSpinBox* edtCenterlineThickness = nullptr;
  QDoubleSpinBox* edtAbtHeight = nullptr;
  QDoubleSpinBox* edtAbtConeHeight = nullptr;
  QCheckBox* autoCreateAbutments = nullptr;
  QCheckBox* oneClickImplantCreate = nullptr;
  QCheckBox* showImplantSteps = nullptr;
  QCheckBox* showCPRScoutPlane = nullptr;
  QCheckBox* showAxialScoutPlane = nullptr;
  QCheckBox* fixCSToPanoCurve = nullptr;
  QCheckBox* useUSStyleToothMap = nullptr;
  QCheckBox* showImplantPreview = nullptr;
  QCheckBox* showBLAngle = nullptr;
  // The default colours, in the order of the colour grid.
  TButton* implantColorBtn = nullptr;
  TButton* nerveColorBtn = nullptr;
  TButton* prosthesisColorBtn = nullptr;
  TButton* abutmentColorButton = nullptr;
  TButton* collisionColorButton = nullptr;
  TButton* teethColorBtn = nullptr;
  TButton* securityZoneColorBtn = nullptr;
  TButton* modelColorBtn = nullptr;
  TButton* guidesColorBtn = nullptr;
  TButton* sleevesColorBtn = nullptr;
  TButton* teeth_objectColorBtn = nullptr;

  // Page 3: the implant report's defaults and logo.
  QLineEdit* defaultDoctor = nullptr;
  QLineEdit* defaultPatient = nullptr;
  QSpinBox* reportFontSize = nullptr;
  QPushButton* changeLogoBtn = nullptr;
  TClickLabel* logoLabel = nullptr;

  // Pages 4 and 5: the guide-tool library.
  QTabWidget* sleeveImplantPinTab = nullptr;
  QTabWidget* modelImplantPinTab = nullptr;
  SettingsToolPage implantSleeve;
  SettingsToolPage pinSleeve;
  SettingsToolPage implantModel;
  SettingsToolPage pinModel;
  // Implant sleeves: six values over the sleeve drawing, then the rows below the selector.
  QWidget* implantSettingsImage = nullptr;
  QDoubleSpinBox* hexagon_diameterGuide = nullptr;
  QDoubleSpinBox* dIntSleeve = nullptr;
  QDoubleSpinBox* lip_heightGuide = nullptr;
  QDoubleSpinBox* lSlSleeve = nullptr;
  QDoubleSpinBox* dExtSleeve = nullptr;
  QDoubleSpinBox* hSlSleeve = nullptr;
  QLineEdit* drillLengthSleeve = nullptr;
  QDoubleSpinBox* reductionSystemSleeve = nullptr;
  QDoubleSpinBox* cut_sizeGuide = nullptr;
  QCheckBox* double_cutGuide = nullptr;
  QCheckBox* cylinder_hexagonGuide = nullptr;
  // Pin sleeves.
  QLabel* sleevePinLbl = nullptr;
  QDoubleSpinBox* dExtSleevePin = nullptr;
  QDoubleSpinBox* dIntSleevePin = nullptr;
  QDoubleSpinBox* lPinSleeve = nullptr;
  QDoubleSpinBox* lSlSleevePin = nullptr;
  // Implant model tools.
  QLabel* modelImplantLbl = nullptr;
  QDoubleSpinBox* l1Model = nullptr;
  QDoubleSpinBox* l2Model = nullptr;
  QDoubleSpinBox* d1Model = nullptr;
  QDoubleSpinBox* d2Model = nullptr;
  QDoubleSpinBox* modelcutSizeModel = nullptr;
  QCheckBox* modeldoubleCutModel = nullptr;
  QDoubleSpinBox* modelbottomExtrusionRModel = nullptr;
  QDoubleSpinBox* modelsupportRModel = nullptr;
  // Pin model tools.
  QLabel* modelPinLbl = nullptr;
  QDoubleSpinBox* dModelPin = nullptr;
  // Below the model pages.
  QDoubleSpinBox* toleranceModel = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

  // The five sliders and their value labels, in the order above.
  QSlider* Slider(int index) const;
  QLabel* SliderLabel(int index) const;
  // The eleven colour buttons in grid order.
  TButton* ColourButton(int index) const;

 private:
  void SetupGeneralPage();
  void Setup3DPage();
  void SetupImplantPage();
  void SetupReportPage();
  void SetupSleevePages();
  void SetupModelPages();
};
