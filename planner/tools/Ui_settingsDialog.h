#pragma once
// Ui_settingsDialog: the planner's settings dialog form, built once on the main toolbar's member
// dialog.  So far it holds the pages and the controls the toolbar wires at construction: the font
// rows, the appearance switches, the crosshair type, the five rendering-speed sliders with their
// value labels, the default colours, the report logo button and the four guide-tool library
// pages (selector and New, Save, Save As..., Delete, Set As Default each).
//
// A plain form structure; the widgets belong to the dialog through Qt parenthood.

#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TButton;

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

  QTabWidget* settingsWidget = nullptr;
  QWidget* settingsGeneralTab = nullptr;
  QWidget* settings3DTab = nullptr;
  QWidget* implantTab = nullptr;
  QWidget* logoTab = nullptr;
  QWidget* sleeveTab = nullptr;
  QWidget* modelTab = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  // Page 0: fonts, appearance, crosshair type.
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
  QCheckBox* showScreenCaptureDialog = nullptr;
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

  // Page 2: the default colours, in the order of the colour grid.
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

  // Page 3: the report logo.
  QPushButton* changeLogoBtn = nullptr;
  QLabel* logoLabel = nullptr;

  // Pages 4 and 5: the guide-tool library.
  QTabWidget* sleeveImplantPinTab = nullptr;
  QTabWidget* modelImplantPinTab = nullptr;
  SettingsToolPage implantSleeve;
  SettingsToolPage pinSleeve;
  SettingsToolPage implantModel;
  SettingsToolPage pinModel;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

  // The five sliders and their value labels, in the order above.
  QSlider* Slider(int index) const;
  QLabel* SliderLabel(int index) const;
  // The eleven colour buttons in grid order.
  TButton* ColourButton(int index) const;
};
