// The main window's parts that live in its generated form: the toolbars and the implant preview
// placed in it, and the translated captions.

#include "TfrmMainForm.h"

#include "DataFolder.h"
#include "FormPanelsStart.h"
#include "TClickLabel.h"
#include "TGroupWidget.h"
#include "TImplantInformation.h"
#include "TImplantPreview.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_matchingWizardFrm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The viewer toolbar's group that stays in the flow of the view host.
constexpr int kParentViewerWidget = 12;

void Caption(TVLButton* button, const QString& text) {
  if (button) button->SetText(text, Qt::ToolButtonTextUnderIcon);
}

}  // namespace

bool TfrmMainForm::HasGeneratedForm() const { return ui && ui->centralWidget; }

void TfrmMainForm::PlaceInGeneratedForm() {
  if (!HasGeneratedForm()) return;
  vl::form::FloatFormPanels(*ui);
  if (ui->pnlVLToolbar) {
    ui->pnlVLToolbar->lower();
    ui->pnlVLToolbar->setContentsMargins(0, 0, 0, 0);
    if (QLayout* layout = ui->pnlVLToolbar->layout()) layout->setContentsMargins(0, 0, 0, 0);
  }
  if (ui->pnlParentLayout && viewerToolbar) {
    // The viewer toolbar's backdrop fills the view host: it stays behind the layout's windows and
    // panels, so it never takes their mouse.
    QWidget* backdrop = viewerToolbar->GetWidget(kParentViewerWidget);
    ui->pnlParentLayout->addWidget(backdrop);
    backdrop->lower();
  }
  if (ui->verticalLayout) ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
  if (ui->implantPreviewPnl && ui->implantPreviewLayout && implantPreview) {
    implantPreview->setParent(ui->implantPreviewPnl);
    ui->implantPreviewLayout->addWidget(implantPreview);
    implantPreview->show();
    implantPreview->SetTextLabels(ui->companyLbl, ui->implantLbl, ui->measurementLbl);
  }
  if (ui->implantInfoLbl && implantInformation) {
    ui->implantInfoLbl->setPixmap(QPixmap(QCoreApplication::applicationDirPath() + "/../Resources-VL/18px/More-16px.png"));
    connect(ui->implantInfoLbl, &TClickLabel::clicked, implantInformation, &TImplantInformation::showImplantInfo);
  }
}

int TfrmMainForm::IsJawSelected() {
  if (HasGeneratedForm()) {
    return (ui->btnMaxilla && ui->btnMaxilla->isChecked()) || (ui->btnMandible && ui->btnMandible->isChecked()) ? 1 : 0;
  }
  return IsJawChosen() ? 1 : 0;
}

void TfrmMainForm::languageChanged() {
  if (HasGeneratedForm()) ui->retranslateUi(this);
  if (matchingForm && matchingForm->matchingPnl) matchingForm->retranslateUi(matchingHost);
  retranslateText();
  RetranslateWizardToolbarPanels();
  if (TGroupWidget* group = GetGroupWidget()) group->Retranslate();
}

void TfrmMainForm::retranslateText() {
  RetranslateRegistrationPage();
  RetranslateGuidePanels();
  if (!HasGeneratedForm()) return;
  Caption(ui->btnMaxilla, tr("Upper jaw"));
  Caption(ui->btnMandible, tr("Lower jaw"));
  Caption(ui->btnDrawManual, tr("Manual"));
  Caption(ui->btnDrawAuto, tr("Auto"));
  Caption(ui->btnCPRReset, tr("Reset"));
  // The plus button enlarges and the minus button shrinks, whatever older captions said.
  Caption(ui->btnPlus, tr("Zoom in"));
  Caption(ui->btnMinus, tr("Zoom out"));
  Caption(ui->btnLeftNerve, tr("Add Left Nerve"));
  Caption(ui->btnRightNerve, tr("Add Right Nerve"));
  Caption(ui->btnNerveStep, tr("Move To Next Point"));
  Caption(ui->btnLeftReset, tr("Cancel nerve"));
  Caption(ui->btnRightReset, tr("Reset Right Nerve"));
  if (ui->btnGenerateSurface) ui->btnGenerateSurface->SetText(QObject::tr("Generate Surface"), Qt::ToolButtonTextBesideIcon);
  Caption(ui->nextVLBtn, tr("Next"));
  Caption(ui->backVLBtn, tr("Back"));
  // The implant and finish panels' buttons, from the same tables as at set-up.
  RetranslateImplantPanelCaptions();
  Retranslate3DViewPanels();
}

void TfrmMainForm::ShowColourDifference(bool on) {
  if (!HasGeneratedForm() || !ui->btnShowColorDifference) return;
  ui->btnShowColorDifference->setChecked(on);
  // The range is measured on the CAD module's first undercut volume (guide or tray) against its
  // model; the module holds none yet, so the visualisation buttons keep what they show, and the
  // log says why no range appears.
  if (on)
    GlobalLog(QStringLiteral("ShowColourDifference: no CAD undercut volume to measure (the CAD module is not running)"));
}
