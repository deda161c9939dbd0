// The implant preview panel as the implants fill it: the picture, lines and sizes of the implant
// whose size or position the user just stepped.

#include "TfrmMainForm.h"

#include "TImplantPreview.h"
#include "Ui_TfrmMainFormClass.h"

bool TfrmMainForm::ShowImplantPreviewPanel(const QImage& picture, const QString& text,
                                           const QString& title, const QStringList& siblings,
                                           TImplant* implant, const QString& sizeName,
                                           int /*keepSelection*/) {
  if (!implantPreview) return false;
  implantPreview->SetPreviewedImplant(implant);
  implantPreview->ShowPreview(picture, text, title);
  implantPreview->SetSizeData(siblings, implant, sizeName);
  implantPreview->show();
  implantPreview->raise();
  if (ui && ui->implantPreviewOuterPnl) {
    ui->implantPreviewOuterPnl->show();
    ui->implantPreviewOuterPnl->raise();
  }
  return true;
}

void TfrmMainForm::ShowEmptyImplantPreview() {
  // While the reference implant is being picked the strip keeps the implant it shows.
  if (!implantPreview || (ui && ui->selectRefImplantBtn && ui->selectRefImplantBtn->isChecked())) return;
  QImage blank(100, 100, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  implantPreview->ShowEmptyPreview(blank, QString(), QString());
}
