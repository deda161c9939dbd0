// The two sliders of the pano-layer step: the contrast (window width) and the brightness (window
// level) of the slice views, made once in the step's two hosts and wired to the views.
#include "TfrmMainForm.h"

#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace {

TVLSettingsSlider* MakeSlider(QWidget* panel, const QString& caption, int minimum, int maximum, int defaultValue) {
  auto* slider = new TVLSettingsSlider();
  slider->SetLabelText(caption);
  slider->setMinimum(minimum);
  slider->setMaximum(maximum);
  slider->setPageStep(200);
  slider->setSingleStep(50);
  // Shown in the field (within the range) and restored by a reset; the slider stays.
  slider->setDefaultValue(defaultValue);
  // Behind the host's empty inner box.
  if (!panel->layout()) new QHBoxLayout(panel);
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
    panoContrastSlider = MakeSlider(ui->selectPanoContrastPnl, tr("Contrast"), 0, std::max(0, high - low), 4000);
    panoBrightnessSlider = MakeSlider(ui->selectPanoBrightnessPnl, tr("Brightness"), low, std::max(low, high), 1000);
    connect(panoBrightnessSlider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::selectPanoBrightnessChanged);
    connect(panoContrastSlider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::selectPanoContrastChanged);
    // Either release renders the views once more in full.
    connect(panoBrightnessSlider, &TVLSettingsSlider::sliderReleased, this, &TfrmMainForm::panoContrastReleased);
    connect(panoContrastSlider, &TVLSettingsSlider::sliderReleased, this, &TfrmMainForm::panoContrastReleased);
  }
  return index == 0 ? panoContrastSlider : index == 1 ? panoBrightnessSlider : nullptr;
}
