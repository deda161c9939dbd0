// What a new or stepped implant asks of the main window: the implant preview panel (the picture,
// lines and sizes of the implant whose size the user just stepped) and the mode toolbar, whose
// implant entries follow the first implant placed.

#include "TfrmMainForm.h"

#include "TImplantPreview.h"
#include "TVLViewerToolbar.h"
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

void TfrmMainForm::UpdateModeActions() {
  if (viewerToolbar) viewerToolbar->UpdateModeActions();
}
