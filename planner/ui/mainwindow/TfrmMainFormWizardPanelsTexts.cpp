// TfrmMainForm: the captions of the wizard panels' buttons and titles, set when the panels are
// prepared and again when the language changes.
#include "TfrmMainForm.h"

#include "Ui_TLabelBorderPanel.h"
#include "Ui_TfrmMainFormClass.h"

#include "ResourcePaths.h"
#include "TVLButton.h"

namespace {

const char* const kViewTitleCaptions[TfrmMainForm::kViewTitlePanelCount] = {
    QT_TRANSLATE_NOOP("TfrmMainForm", "FRONT VIEW"),    QT_TRANSLATE_NOOP("TfrmMainForm", "SIDE VIEW"),
    QT_TRANSLATE_NOOP("TfrmMainForm", "BOTTOM VIEW"),   QT_TRANSLATE_NOOP("TfrmMainForm", "BOTTOM VIEW"),
    QT_TRANSLATE_NOOP("TfrmMainForm", "PANORAMA VIEW"), QT_TRANSLATE_NOOP("TfrmMainForm", "BOTTOM VIEW"),
    QT_TRANSLATE_NOOP("TfrmMainForm", "2D VIEW")};

}  // namespace

void TfrmMainForm::DressPanoramicHeightButtons() {
  // The panorama's height: plus makes it smaller, so the anatomy shows larger ("Zoom in").
  ui->btnPlus->SetIcon(QStringLiteral("18px/plus18px.png"), true);
  ui->btnMinus->SetIcon(QStringLiteral("18px/minus18px.png"), true);
  for (TVLButton* button : {ui->btnPlus, ui->btnMinus}) {
    button->setEnabled(true);
    button->ApplyStyle();
  }
  RetranslateWizardPanelTexts();
}

void TfrmMainForm::RetranslateWizardPanelTexts() {
  if (!ui || !ui->nextVLBtn) return;
  ui->btnPlus->SetText(tr("Zoom in"), Qt::ToolButtonTextBesideIcon);
  ui->btnMinus->SetText(tr("Zoom out"), Qt::ToolButtonTextBesideIcon);
  for (int i = 0; i < kViewTitlePanelCount; ++i) {
    if (QLabel* title = GetViewTitle(i)) title->setText(tr(kViewTitleCaptions[i]));
  }
  if (ui->nextVLBtn->HasTrailingIcon()) {
    ui->nextVLBtn->SetTextWithTrailingIcon(tr("Next"), ResourceVLFolder() + QStringLiteral("next.png"));
    ui->backVLBtn->SetText(tr("Back"), Qt::ToolButtonTextBesideIcon);
  }
}
