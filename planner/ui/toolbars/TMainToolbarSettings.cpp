// TMainToolbar: the settings dialog opened, confirmed and applied.  The form's controls are filled
// from options.ini and the main window's fonts at every opening; OK writes the keys back and
// applies them at once to the open plan (fonts, toolbar texts, zapper toolbars, guide tools,
// implant colours and warnings, render speeds, the volume's window, a redraw).  Cancel applies
// nothing: only the controls that act at once (crosshair type, middle-button window, capture
// dialog switch, report logo, the guide-tool buttons, the live font preview) have had an effect.

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "ResourcePaths.h"
#include "SettingsDialogValues.h"
#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TImplant.h"
#include "TImplantPreview.h"
#include "TItem3D.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TModalRunner.h"
#include "TNaviButtonsControl.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"
#include "Ui_settingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// What the bold buttons give; anything heavier than 57 reads back as bold.
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
constexpr int kBoldWeightAbove = 57;

QFont FontOf(const QFontComboBox* family, const QToolButton* bold, const QToolButton* italic, const QSpinBox* size) {
  QFont font = family->currentFont();
  font.setWeight(bold->isChecked() ? kBoldWeight : kNormalWeight);
  font.setItalic(italic->isChecked());
  font.setPointSize(size->value());
  return font;
}

void ShowFontOn(const QFont& font, QFontComboBox* family, QToolButton* bold, QToolButton* italic, QSpinBox* size) {
  bold->setChecked(font.weight() > kBoldWeightAbove);
  italic->setChecked(font.italic());
  size->setValue(qRound(font.pointSizeF()));
  family->setCurrentFont(font);
}

// The first live object of the collection of that type, or null.
TObject3D* FirstLiveOfType(TItem3DCollection& items, int type) {
  for (int i = 0; i < items.GetCount(); ++i) {
    TObject3D* item = items.GetItem(i);
    if (item && !item->IsDeleted() && item->GetType() == type) return item;
  }
  return nullptr;
}

// The fonts to the main window, then every view redrawn with them.
void HandFontsToWindow(TfrmMainForm& window, const QFont& gui, const QFont& measurement) {
  window.SetMediumFont(gui);
  window.SetMeasurementFont(measurement);
  if (window.tLayoutManager) window.tLayoutManager->Draw();
  window.update();
}

// The implants and scan models take the confirmed colours, step buttons and safety zones.
void ApplyToItems(TItem3DCollection& items, const Ui_settingsDialog& form) {
  if (TObject3D* teeth = FirstLiveOfType(items, _MODEL)) teeth->SetColor(form.teethColorBtn->GetColor());
  if (TObject3D* prosthesis = FirstLiveOfType(items, _PROSTHESIS))
    prosthesis->SetColor(form.prosthesisColorBtn->GetColor());
  const int showSteps = form.showImplantSteps->isChecked() ? 1 : 0;
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* item = dynamic_cast<TItem3D*>(items.GetItem(i));
    if (item && item->GetNaviButtons()) item->GetNaviButtons()->SetShowSteps(showSteps);
    if (item && item->GetType() == _IMPLANT) item->SetStepValue(form.implantStepValueSetting->value());
  }
  // The selected implant shows the new safety-zone colour once it is selected again.
  for (int i = 0; i < items.GetCount(); ++i) {
    TObject3D* item = items.GetItem(i);
    if (item && !item->IsDeleted() && item->GetType() == _IMPLANT && item->IsSelected()) {
      item->SetSelected(1);
      break;
    }
  }
  // Every implant rebuilds its safety zone, then the collision and nerve checks run again.
  items.UpdateSecurityZones(false);
}

// The window/level choice applied to the open volume.
void ApplyWindowChoice(TfrmMainForm* window, const Ui_settingsDialog& form) {
  TRawData* volume = xRawDataGlobal;
  if (!volume) return;
  int width = 0, level = 0;
  if (!settingsvalues::WindowForChoice(form.cmbDefaultWLType->currentIndex(), form.edtWW->value(),
                                       form.edtWL->value(), volume->GetScalarLow(), volume->GetScalarHigh(), &width,
                                       &level))
    return;
  volume->SetWindow(width, level);
  TControl3DCollection* controls = window ? window->GetViewControls() : nullptr;
  auto* contrast = controls ? dynamic_cast<TContrastControl*>(controls->GetControl(_CONTRAST_CONTROL)) : nullptr;
  if (contrast) contrast->SetWindowLevel(width, level, 0);
}

}  // namespace

void TMainToolbar::settingsSelected(int openTab) {
  Ui_settingsDialog& form = *settingsForm_;
  if (openTab >= 0 && openTab < form.settingsWidget->count()) form.settingsWidget->setCurrentIndex(openTab);
  setSettingsSize(form.settingsWidget->currentIndex());
  if (TfrmMainForm* window = MainWindow()) {
    window->LoadFonts();
    setFontSettings();
  }
  const QString windowChoices[3] = {tr("Read W/L from DICOM files"), tr("Define custom W/L values"),
                                    tr("Use Auto Contrast")};
  settingsvalues::Load(form, windowChoices);

  if (TModalRunner::ExecDialog(*settingsDialog_) == QDialog::Accepted) ApplyConfirmedSettings();

  LoadPinSleeveList();
  LoadPinModelList();
  LoadImplantSleeveList();
  LoadImplantModelList();
}

void TMainToolbar::ApplyConfirmedSettings() {
  Ui_settingsDialog& form = *settingsForm_;
  TfrmMainForm* window = MainWindow();
  if (window) {
    HandFontsToWindow(*window, FontOf(form.fontComboBox, form.boldButton, form.italicButton, form.fontSizeBox),
                      FontOf(form.measureFontComboBox, form.measureBoldButton, form.measureItalicButton,
                             form.measureFontSizeBox));
  }
  textIconActSelected(form.showTextCheckBox->isChecked());

  settingsvalues::Store(form);
  // The guide tools follow the library and the colours and tolerance just written.
  updateSleevesGuidesModels();
  if (!window) return;

  if (TItem3DCollection* items = window->GetItem3DCollection()) ApplyToItems(*items, form);
  if (TRenderWindow* render = window->GetRenderWindow()) render->ReloadQualitySettings();
  window->SaveFontSettings();
  window->SetShowZappers(form.hideZappersCheckBox->isChecked());
  ApplyWindowChoice(window, form);
  if (window->tLayoutManager) {
    if (window->implantPreview && window->implantPreview->HasImplant())
      window->tLayoutManager->UpdateImplantPanel(nullptr);
    window->tLayoutManager->Draw();
  }
}

void TMainToolbar::openSettings(bool checked) {
  if (checked && mnuTools_) mnuTools_->popup(btnTools ? btnTools->mapToGlobal(QPoint(0, btnTools->height())) : QPoint());
}

void TMainToolbar::setSettingsSize(int tabIndex) {
  Ui_settingsDialog& form = *settingsForm_;
  const unsigned page = static_cast<unsigned>(tabIndex);
  if (page >= 4 && page <= 6) {
    // The pictures are read afresh, and only while a guide-tool page is shown.
    const QString folder = ResourceFolder() + "settingsImages/";
    form.implantSettingsImage->setStyleSheet(
        "QWidget#implantSettingsImage { color: white; background-color: rgba(0, 0, 0, 0); background-image: url(" +
        folder + "sleevesettings.png); background-position: top center; background-repeat: no-repeat; "
                 "background-attachment: fixed; }");
    form.sleevePinLbl->setPixmap(QPixmap(folder + "pin_sleeve.png"));
    form.modelImplantLbl->setPixmap(QPixmap(folder + "implant_model.png"));
    form.modelPinLbl->setPixmap(QPixmap(folder + "pin_model.png"));
  } else {
    form.sleevePinLbl->clear();
    form.modelImplantLbl->clear();
    form.modelPinLbl->clear();
  }
  // The same pixel size on every page and screen.
  settingsDialog_->setFixedSize(681, 570);
  form.settingsWidget->setFixedHeight(500);
  settingsDialog_->update();
  // A page switched while the dialog is open shows at once; before the dialog runs there is
  // nothing to show yet, and events are left to its own loop.
  if (settingsDialog_->isVisible()) QCoreApplication::processEvents();
}

void TMainToolbar::setupDialogSlidersSlot(int value) {
  const Ui_settingsDialog& form = *settingsForm_;
  for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i)
    if (sender() == form.Slider(i)) form.SliderLabel(i)->setText(settingsvalues::SpeedLabel(value));
}

void TMainToolbar::fontSettingsChanged() {
  TfrmMainForm* window = MainWindow();
  if (!window) return;
  const Ui_settingsDialog& form = *settingsForm_;
  HandFontsToWindow(*window, FontOf(form.fontComboBox, form.boldButton, form.italicButton, form.fontSizeBox),
                    FontOf(form.measureFontComboBox, form.measureBoldButton, form.measureItalicButton,
                           form.measureFontSizeBox));
}

void TMainToolbar::setFontSettings() {
  TfrmMainForm* window = MainWindow();
  if (!window) return;
  Ui_settingsDialog& form = *settingsForm_;
  // The controls show the window's fonts; their signals stay quiet, so the half-set controls are
  // not previewed on the way.
  const QSignalBlocker b[] = {QSignalBlocker(form.fontComboBox),       QSignalBlocker(form.boldButton),
                              QSignalBlocker(form.italicButton),       QSignalBlocker(form.fontSizeBox),
                              QSignalBlocker(form.measureFontComboBox), QSignalBlocker(form.measureBoldButton),
                              QSignalBlocker(form.measureItalicButton), QSignalBlocker(form.measureFontSizeBox)};
  ShowFontOn(window->fontMedium, form.fontComboBox, form.boldButton, form.italicButton, form.fontSizeBox);
  ShowFontOn(window->fontMeasurement, form.measureFontComboBox, form.measureBoldButton, form.measureItalicButton,
             form.measureFontSizeBox);
}
