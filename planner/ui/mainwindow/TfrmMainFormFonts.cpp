// TfrmMainForm: the small services the toolbars, tool boxes and views call back for: the text
// fonts and their settings, the middle button's window option, the nerve page's two switches and
// the list of 2D measurement names.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TVLButton.h"
#include "Ui_TfrmMainFormClass.h"

namespace {

// What the font dialog's bold box gives is 75; anything heavier than 57 reads back as bold.
constexpr int kBoldWeightAbove = 57;

}  // namespace

void TfrmMainForm::SetMediumFont(const QFont& font) {
  fontMedium = font;
  // The small and large fonts follow the medium one from below: small 6 and large 5 points
  // under it (a medium of 14 gives 8 and 9).
  fontSmall = QFont(font.family(), font.pointSize() - 6);
  fontLarge = QFont(font.family(), font.pointSize() - 5);
}

void TfrmMainForm::SetMeasurementFont(const QFont& font) { fontMeasurement = font; }

void TfrmMainForm::SaveFontSettings() {
  const QString group = QStringLiteral("Font");
  WriteSettingInt(group, QStringLiteral("size_small"), fontSmall.pointSize());
  WriteSettingInt(group, QStringLiteral("size_medium"), fontMedium.pointSize());
  WriteSettingInt(group, QStringLiteral("size_large"), fontLarge.pointSize());
  WriteSettingInt(group, QStringLiteral("size_measurement"), fontMeasurement.pointSize());
  WriteSettingString(group, QStringLiteral("name_small"), fontSmall.family());
  WriteSettingString(group, QStringLiteral("name_medium"), fontMedium.family());
  WriteSettingString(group, QStringLiteral("name_large"), fontLarge.family());
  WriteSettingString(group, QStringLiteral("name_measurement"), fontMeasurement.family());
  WriteSettingInt(group, QStringLiteral("medium_bold"), fontMedium.weight() > kBoldWeightAbove ? 1 : 0);
  WriteSettingInt(group, QStringLiteral("measurement_bold"), fontMeasurement.weight() > kBoldWeightAbove ? 1 : 0);
  WriteSettingInt(group, QStringLiteral("medium_italic"), fontMedium.italic() ? 1 : 0);
  WriteSettingInt(group, QStringLiteral("measurement_italic"), fontMeasurement.italic() ? 1 : 0);
}

void TfrmMainForm::SetWLOnMiddleButton(int value) {
  WriteSettingInt(QStringLiteral("MainSettings"), QStringLiteral("WLOnMiddleButton"), value);
}

bool TfrmMainForm::IsAutoMoveToNextNerve() const {
  return ui && ui->btnAutoMoveToNextNerve && ui->btnAutoMoveToNextNerve->isChecked();
}

bool TfrmMainForm::IsNerveStepMode() const { return ui && ui->btnNerveStep && ui->btnNerveStep->isChecked(); }

void TfrmMainForm::OnItemDeleted(const QString& name) {
  if (itemNames) itemNames->removeOne(name);
}
