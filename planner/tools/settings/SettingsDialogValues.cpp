/*
 * Moves values between the settings form and the settings store, mostly by walking constant tables
 * that pair a control with its group, key and fallback. Load and Store share those tables, so a
 * new row is both read and written, while controls with rules of their own are handled line by
 * line in each function. Render speeds are stored as frames per second but edited as slider
 * positions, and the two conversion functions stand between them. Store takes what the controls
 * hold, so a stored value that a control had to round or limit is written back in its adjusted
 * form. WindowForChoice touches neither form nor settings and only turns a window choice into
 * numbers.
 */
#include "SettingsDialogValues.h"

#include "GlobalSettings.h"
#include "TButton.h"
#include "TClickLabel.h"
#include "Ui_settingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>

namespace settingsvalues {

namespace {

// Frames per second for one slider position; positions 1 to 100 therefore cover 0.2 to 20.
constexpr double kSpeedStep = 0.2;

// A switch stored as an int: checked when the stored value is exactly 1.
struct SwitchKey {
  // A pointer to member names the control without needing a form, so the table can be constant and
  // is applied to whichever form is passed in.
  QCheckBox* Ui_settingsDialog::*box;
  const char* group;
  const char* key;
  // Used when the key has no stored value.
  int fallback;
};
const SwitchKey kSwitches[] = {
    {&Ui_settingsDialog::showImplantSteps, "ImplantStepTool", "ShowSteps", 1},
    {&Ui_settingsDialog::fixCSToPanoCurve, "", "ResetCrosssectionPan", 1},
    {&Ui_settingsDialog::showImplantPreview, "", "ShowImplantPreview", 1},
    {&Ui_settingsDialog::autoCreateAbutments, "Implant", "AutoCreateAbutments", 0},
    {&Ui_settingsDialog::showBLAngle, "Implant", "ShowBLAngle", 0},
    {&Ui_settingsDialog::showCPRScoutPlane, "", "Show_CPR_Scout_Plane", 0},
    {&Ui_settingsDialog::showAxialScoutPlane, "", "Show_Axial_Scout_Plane", 0},
    {&Ui_settingsDialog::chkShowSecurityZone, "Implant", "Security_Zone_Visible", 1},
    {&Ui_settingsDialog::enableNerveWarning, "Implant", "Enable_Nerve_Warning", 1},
    {&Ui_settingsDialog::show3DinCPR, "", "Show_3D_for_CPR_layouts", 1},
    {&Ui_settingsDialog::show3Dstartup, "", "Use_3D_as_default_layout", 1},
    {&Ui_settingsDialog::redBlueStereoRendering, "", "Stereo_Mode", 0},
    {&Ui_settingsDialog::hideZappersCheckBox, "MainSettings", "ShowZappers", 0},
};

// A value stored as a double and edited in a decimal spin box. The box limits it to its range and
// rounds it to its decimals, so Store may write a slightly different number than Load read.
struct LengthKey {
  QDoubleSpinBox* Ui_settingsDialog::*box;
  const char* group;
  const char* key;
  double fallback;
};
const LengthKey kLengths[] = {
    {&Ui_settingsDialog::implantStepValueSetting, "ImplantStepTool", "StepValue", 0.5},
    {&Ui_settingsDialog::crossSectionSize, "", "CrossSectionSize", 40},
    {&Ui_settingsDialog::edtCenterlineThicknessTop, "Implant", "Top_Centerline_Thickness", 1},
    {&Ui_settingsDialog::edtCenterlineThickness, "Implant", "Centerline_Thickness", 0.5},
    {&Ui_settingsDialog::minDistanceFromNerve, "Implant", "Nerve_Warning_Distance", 2},
    {&Ui_settingsDialog::edtSecurityZone, "Implant", "Security_Zone_Size", 1.5},
    {&Ui_settingsDialog::edtAbtHeight, "Implant", "Abutment_Height", 2},
    {&Ui_settingsDialog::edtAbtConeHeight, "Implant", "Abutment_Cone_Height", 2.5},
};

// No group here, because Load and Store keep all speeds under "Volume".
struct SpeedKey {
  const char* key;
  double fallback;
};
// In the order of the form's sliders.
const SpeedKey kSpeeds[Ui_settingsDialog::kSliderCount] = {{"HighRenderQuality", 1},
                                                          {"LowRenderQuality", 5},
                                                          {"FlyRenderQuality", 10},
                                                          {"HighRender2DQuality", 1},
                                                          {"LowRender2DQuality", 5}};

// Each row's button number equals its position, so the table can be indexed by button as well as
// walked. The array size comes from the form: a surplus row does not compile, but a forgotten one
// would leave null group and key pointers.
const ColourKey kColours[Ui_settingsDialog::kColourButtonCount] = {
    {0, "Implant", "Color", QColor(0, 255, 0)},
    {1, "Implant", "Nerve_Color", QColor(255, 85, 255)},
    {2, "Implant", "Prosthesis_Color", QColor(255, 255, 255)},
    {3, "Implant", "Abutment_Color", QColor(255, 170, 0)},
    {4, "Implant", "Collision_Color", QColor(253, 0, 0)},
    {5, "Implant", "Model_Color", QColor(255, 170, 127)},
    {6, "Implant", "Security_Zone_Color", QColor(170, 255, 127)},
    {7, "ModelTools", "Color", QColor(0, 0, 255)},
    {8, "Guides", "Color", QColor(0, 170, 255)},
    {9, "Sleeves", "Color", QColor(0, 170, 0)},
    {10, "Implant", "Teeth_Color", QColor(255, 255, 255)},
};

}  // namespace

double SpeedOfPosition(int position) { return position * kSpeedStep; }

// Speeds between two steps go down to the lower one: 0.3 / 0.2 is 1.5 and gives position 1. 0.6 /
// 0.2 comes out just under 3 in binary, and the allowance makes it 3.
int PositionOfSpeed(double framesPerSecond) {
  // A small allowance keeps 1.0 / 0.2 at 5 where the division lands just below it.
  const double position = std::trunc(framesPerSecond / kSpeedStep + 1e-9);
  // Written as a negation so that a NaN also ends at 1; a plain "less than 1" test would let it
  // through to the integer cast.
  if (!(position >= 1.0)) return 1;
  // The limit is tested before the cast, since converting a double too large for an int is
  // undefined. A speed of 25 gives 125 and is held at 100.
  return position > 100.0 ? 100 : static_cast<int>(position);
}

// Six digits hide the binary remainder: position 3 is 0.6000000000000001 as a double and reads
// "0.6".
QString SpeedLabel(int position) { return QString::number(SpeedOfPosition(position), 'g', 6); }

// Points at a static table of kColourButtonCount rows; the caller must take the length from the
// form and must not free it.
const ColourKey* ColourKeys() { return kColours; }

void Load(Ui_settingsDialog& form, const QString (&windowChoiceTexts)[3]) {
  form.showTextCheckBox->setChecked(ReadSettingInt("MainSettings", "TextIconShow", 1) == 1);
  form.cbWLOnMiddleButton->setChecked(ReadSettingInt("MainSettings", "WLOnMiddleButton", 0) == 1);
  form.showScreenCaptureDialog->setChecked(ReadSettingInt("GUISettings", "ScreenCaptureDialog", 0) == 1);
  form.defaultDoctor->setText(ReadSettingString("ReportLogo", "DefaultDoctorName", QString()));
  form.defaultPatient->setText(ReadSettingString("ReportLogo", "DefaultPatientName", QString()));
  // Any value other than 0 checks this box, unlike the switches that ask for exactly 1.
  form.useUSStyleToothMap->setChecked(ReadSettingInt("MainSettings", "UseUSToothMap", 0) != 0);

  // A mode outside 0 to 3 leaves the radio buttons as they were.
  QRadioButton* modes[4] = {form.normalCoordinatesButton, form.hideCordinatesButton,
                            form.alwaysShowCordinatesButton, form.smallCordinatesButton};
  const int mode = ReadSettingInt("coordinateSystem", "displayMode", 3);
  // The stored number is used as an array index, so the range test must come first.
  if (mode >= 0 && mode < 4) modes[mode]->setChecked(true);

  for (const SwitchKey& s : kSwitches) (form.*s.box)->setChecked(ReadSettingInt(s.group, s.key, s.fallback) == 1);
  for (const LengthKey& l : kLengths) (form.*l.box)->setValue(ReadSettingDouble(l.group, l.key, l.fallback));
  form.sldSecurityZone->setValue(ReadSettingInt("Implant", "Security_Zone_Transparency", 20));
  // Kept as a double, though it is a switch; Store writes 1 or 0, which a double holds exactly, so
  // the comparison is reliable.
  form.useHDrender->setChecked(ReadSettingDouble("Volume", "USE_GPU", 0) == 1.0);

  for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i) {
    form.Slider(i)->setValue(PositionOfSpeed(ReadSettingDouble("Volume", kSpeeds[i].key, kSpeeds[i].fallback)));
    // Reads the position back from the slider, so the label shows the speed that Store would
    // write.
    form.SliderLabel(i)->setText(SpeedLabel(form.Slider(i)->value()));
  }

  for (const ColourKey& c : kColours) {
    TButton* button = form.ColourButton(c.button);
    button->setFixedSize(27, 27);
    button->SetColor(ReadSettingColor(c.group, c.key, c.fallback));
  }

  form.toleranceModel->setValue(ReadSettingDouble("ModelTools", "Tolerance", 0.2));
  form.sleeveImplantPinTab->setCurrentIndex(0);
  form.modelImplantPinTab->setCurrentIndex(0);

  {
    // Refilled at every opening, so it always holds the three entries once.
    const QSignalBlocker blocker(form.cmbDefaultWLType);
    // Clearing the list and adding the first entry both move the current index, to -1 and then to
    // 0. The blocker keeps these passing values from the box's listeners.
    form.cmbDefaultWLType->clear();
    for (const QString& text : windowChoiceTexts) form.cmbDefaultWLType->addItem(text);
  }
  // Set after the blocker's scope has ended, so a move away from entry 0, where the refill left
  // the box, is signalled.
  form.cmbDefaultWLType->setCurrentIndex(ReadSettingInt("", "Override_DefaultWL", kWindowCustom));
  form.edtWW->setValue(ReadSettingInt("", "DefaultWW", 4000));
  form.edtWL->setValue(ReadSettingInt("", "DefaultWL", 1000));

  const QString logo = ReadSettingString("ReportLogo", "ReportLogoFile", QString());
  // An unset path and a file that cannot be read as an image both end as a null pixmap, which
  // empties the label.
  const QPixmap picture = logo.isEmpty() ? QPixmap() : QPixmap(logo);
  if (picture.isNull())
    form.logoLabel->clear();
  else
    form.logoLabel->setPixmap(picture);
  form.reportFontSize->setValue(ReadSettingInt("ReportLogo", "BaseFontSize", 10));
}

// Takes the values straight from the controls, so the form must have been filled by Load first;
// otherwise its initial values would replace the stored settings.
void Store(const Ui_settingsDialog& form) {
  for (const ColourKey& c : kColours) WriteSettingColor(c.group, c.key, form.ColourButton(c.button)->GetColor());
  WriteSettingDouble("ModelTools", "Tolerance", form.toleranceModel->value());
  for (const SwitchKey& s : kSwitches) WriteSettingInt(s.group, s.key, (form.*s.box)->isChecked() ? 1 : 0);
  for (const LengthKey& l : kLengths) WriteSettingDouble(l.group, l.key, (form.*l.box)->value());
  WriteSettingInt("Implant", "Security_Zone_Transparency", form.sldSecurityZone->value());
  WriteSettingInt("MainSettings", "UseUSToothMap", form.useUSStyleToothMap->isChecked() ? 1 : 0);
  WriteSettingDouble("Volume", "USE_GPU", form.useHDrender->isChecked() ? 1 : 0);
  for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i)
    WriteSettingDouble("Volume", kSpeeds[i].key, SpeedOfPosition(form.Slider(i)->value()));
  WriteSettingString("ReportLogo", "DefaultDoctorName", form.defaultDoctor->text());
  WriteSettingString("ReportLogo", "DefaultPatientName", form.defaultPatient->text());
  WriteSettingInt("ReportLogo", "BaseFontSize", form.reportFontSize->value());
  // The list index itself is stored, so the order of the entries must match WindowLevelChoice.
  WriteSettingInt("", "Override_DefaultWL", form.cmbDefaultWLType->currentIndex());
  WriteSettingInt("", "DefaultWW", form.edtWW->value());
  WriteSettingInt("", "DefaultWL", form.edtWL->value());
}

// Writes through `width` and `level` only when it returns true; otherwise the caller's values stay
// untouched.
bool WindowForChoice(int choice, int customWidth, int customLevel, int low, int high, int* width, int* level) {
  if (choice == kWindowCustom) {
    *width = customWidth;
    *level = customLevel;
    return true;
  }
  // The window spans the whole value range around its middle: low -1000 and high 3000 give width
  // 4000 and level 1000. An odd sum is cut towards zero.
  if (choice == kWindowAutoContrast) {
    *width = high - low;
    *level = (low + high) / 2;
    return true;
  }
  return false;
}

}  // namespace settingsvalues
