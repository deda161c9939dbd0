// The two sliders of the pano-layer step: the contrast (window width) and the brightness (window
// level) of the slice views, made on first use below the step's two panels.
#include "TfrmMainForm.h"

#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TVLSettingsSlider* MakeSlider(QWidget* panel, const QString& caption, int minimum, int maximum) {
  auto* slider = new TVLSettingsSlider();
  slider->SetLabelText(caption);
  slider->setMinimum(minimum);
  slider->setMaximum(maximum);
  slider->setPageStep(200);
  slider->setSingleStep(50);
  if (!panel->layout()) new QVBoxLayout(panel);
  panel->layout()->addWidget(slider);
  return slider;
}

}  // namespace

TVLSettingsSlider* TfrmMainForm::GetPanoramicLayerSlider(int index) {
  if (!ui || !ui->selectPanoContrastPnl || !ui->selectPanoBrightnessPnl) return nullptr;
  if (!panoContrastSlider) {
    const TRawData* volume = RawData();
    const int low = volume ? volume->GetScalarLow() : 0;
    const int high = volume ? volume->GetScalarHigh() : 4000;
    panoContrastSlider = MakeSlider(ui->selectPanoContrastPnl, tr("Contrast"), 0, std::max(0, high - low));
    panoContrastSlider->setValueSilently(0);
    panoBrightnessSlider = MakeSlider(ui->selectPanoBrightnessPnl, tr("Brightness"), low, high);
    panoBrightnessSlider->setValueSilently(0);
  }
  return index == 0 ? panoContrastSlider : index == 1 ? panoBrightnessSlider : nullptr;
}
