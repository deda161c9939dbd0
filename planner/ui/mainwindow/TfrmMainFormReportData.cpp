// TfrmMainForm: what the implant report's data pass asks of the main window: the layout
// manager's capture flag, the 3D view made ready for report pictures, the data folder and the
// layout's 2D views.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TPresenter3D.h"

#include <QColor>
#include <QFileInfo>

int TfrmMainForm::GetReportCaptureFlag() {
  return tLayoutManager ? tLayoutManager->GetReportCaptureFlag() : 0;
}

void TfrmMainForm::SetReportCaptureFlag(int flag) {
  if (tLayoutManager) tLayoutManager->SetReportCaptureFlag(flag);
}

TPresenter3D* TfrmMainForm::GetReportRenderWindow(const QString& templateName,
                                                   const QColor& background) {
  if (!presenter3D_ || !presenter3D_->GetVTKRenderWindow()) return nullptr;
  if (!templateName.isEmpty()) {
    // Only a plain name of the dental CT templates; anything with a folder in it is no template.
    const QString name = QFileInfo(templateName).fileName();
    const QString path = PlannerDataFolder() + "3D_Templates/CT/Dental/" + name + ".3dv";
    if (name == templateName && QFileInfo::exists(path) && path != presenter3D_->GetTemplatePath())
      presenter3D_->LoadVolumeTemplate(path);
  }
  if (background.isValid()) {
    presenter3D_->SetBackgroundColors(background.redF(), background.greenF(), background.blueF(), 0.75,
                                      0.75, 0.75);
  }
  return presenter3D_;
}

TWidget2D* TfrmMainForm::GetLayoutWidget2D(int imageType) {
  return tLayoutManager ? tLayoutManager->GetWidget2D(imageType) : nullptr;
}
