// TfrmMainForm: the commands of the "Generate STL" page: the three save buttons, the ten colour
// swatches and the export of the generated surface.
#include "TfrmMainForm.h"

#include "Ui_TfrmMainFormClass.h"

#include "TImplant.h"
#include "TVLSettingsSlider.h"

void TfrmMainForm::GenerateSurfaceFrom(QObject* button) {
  if (!ui || !ui->generateSrfcPnl) return;
  // The sampling steps per axis by the checked quality button, and the quality stored for it.
  int reduction[3] = {1, 1, 1};
  int stored = 3;
  if (ui->middleBtn->isChecked()) {
    reduction[0] = reduction[1] = 2;
    stored = 2;
  } else if (ui->lowBtn->isChecked()) {
    reduction[0] = reduction[1] = reduction[2] = 2;
    stored = 1;
  }
  const QString name = button == ui->saveAsBoneBtn   ? tr("Bone")
                       : button == ui->saveAsFaceBtn ? tr("Face")
                                                     : tr("Gingiva");
  const double threshold = surfaceThresholdSlider_ ? surfaceThresholdSlider_->value()
                                                   : SurfacePresetThreshold(SurfacePreset::Bone);
  if (GenerateSurfaceSampled(threshold, reduction, stored, name)) ui->btnExportSurface->setEnabled(true);
}

void TfrmMainForm::SetSurfaceColorFrom(QObject* swatch) {
  if (!ui || !ui->generateSrfcPnl) return;
  const int index = ui->SurfaceSwatches().indexOf(qobject_cast<QAbstractButton*>(swatch));
  if (index < 0) return;
  // The colour the swatch shows: Qt's colour of the name in its style sheet.
  surfaceColour_ = QColor(Ui_TfrmMainFormClass::SurfaceSwatchColourNames().at(index));
  if (TImplant* surface = GetGeneratedSurfaceObject()) {
    surface->SetColor(surfaceColour_);
    RequestRenderWindowRender();
    RefreshVisibleWindows();
  }
}

void TfrmMainForm::ExportSurface() {
  if (TImplant* surface = GetGeneratedSurfaceObject()) surface->ExportObject();
}
