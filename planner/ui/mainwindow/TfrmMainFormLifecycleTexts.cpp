// The main window's fonts, item names and the slots that do nothing.

#include "TfrmMainForm.h"

#include "GlobalSettings.h"

namespace {

// Builds the window's four fonts from the "Font" settings, falling back to helvetica and a default
// size for each, and keeps a list of item names that grows by appending.
QFont SettingsFont(const char* nameKey, const char* sizeKey, int defaultSize, int bold, int italic) {
  return QFont(ReadSettingString("Font", nameKey, "helvetica"), ReadSettingInt("Font", sizeKey, defaultSize),
               bold ? QFont::Bold : QFont::Normal, italic != 0);
}

}  // namespace

void TfrmMainForm::LoadFonts() {
  // The medium keys set bold and italic for the small, medium and large fonts alike; any nonzero
  // value turns the style on.
  const int bold = ReadSettingInt("Font", "medium_bold", 0);
  const int italic = ReadSettingInt("Font", "medium_italic", 0);
  fontSmall = SettingsFont("name_small", "size_small", 12, bold, italic);
  fontMedium = SettingsFont("name_medium", "size_medium", 15, bold, italic);
  fontLarge = SettingsFont("name_large", "size_large", 18, bold, italic);
  // Measurement text has its own style keys, so changing the medium ones leaves it as it is.
  fontMeasurement = SettingsFont("name_measurement", "size_measurement", 15, ReadSettingInt("Font", "measurement_bold", 0),
                                 ReadSettingInt("Font", "measurement_italic", 0));
}

void TfrmMainForm::RememberItemName(const QString& name) {
  // An empty name returns before the list is created; repeated names are all kept, in call order.
  if (name.isEmpty()) return;
  if (!itemNames) itemNames = std::make_unique<QStringList>();
  itemNames->append(name);
}

void TfrmMainForm::ClearItemNames() {
  // The emptied list stays allocated, so a non-null itemNames can hold no names.
  if (itemNames) itemNames->clear();
}


void TfrmMainForm::ShowGenerateSurface(int) {}
void TfrmMainForm::screenSht3DClicked() {}
void TfrmMainForm::cprPlusBtnClicked() {}
void TfrmMainForm::cprMinusBtnClicked() {}
void TfrmMainForm::cprMPRBtnClicked() {}
void TfrmMainForm::cprThickBtnClicked() {}
void TfrmMainForm::csMPRBtnClicked() {}
void TfrmMainForm::csThickBtnClicked() {}
void TfrmMainForm::csSpacingBtnClicked() {}
void TfrmMainForm::WizardAddNervePointClick(int) {}
void TfrmMainForm::BitesplintCancelBtnClick() {}
void TfrmMainForm::WizardSTLTransparencySliderMoved(int) {}
