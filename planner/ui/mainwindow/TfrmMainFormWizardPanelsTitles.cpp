// TfrmMainForm: the seven view-title panels laid over the views of the layouts that need a
// caption, and the one title font of every caption label.
#include "TfrmMainForm.h"

#include "Ui_TLabelBorderPanel.h"
#include "Ui_TfrmMainFormClass.h"
#include "TSculptingWidget.h"

#include "TClickLabel.h"

#include <QLabel>

#include <initializer_list>

void TfrmMainForm::BuildViewTitlePanels() {
  for (int i = 0; i < kViewTitlePanelCount; ++i) {
    auto* host = new QWidget(ui->pnlParent);
    // Hidden until a layout lays it over its view.
    host->hide();
    viewTitlePanels[i] = host;
    viewTitlePanelForms[i].reset(new Ui_TLabelBorderPanel);
    viewTitlePanelForms[i]->setupUi(host);
    TClickLabel* title = viewTitlePanelForms[i]->title;
    title->setToolTip(tr("Double Click to Change Layout"));
    connect(title, &TClickLabel::doubleClicked, this, &TfrmMainForm::FullScreenDoubleClick);
  }
}

void TfrmMainForm::ApplyWizardTitleFont() {
  QFont font = viewTitlePanelForms[0]->title->font();
  font.setPointSize(9);
  for (const auto& form : viewTitlePanelForms) form->title->setFont(font);
  for (QLabel* label : std::initializer_list<QLabel*>{ui->vlInfoTitle, ui->lbl3DTop, ui->lblCPRTop, ui->lblCrossTop, ui->specialModeLbl,
                        ui->lblSuperpositionTop, ui->refAndMatchLbl}) {
    if (label) label->setFont(font);
  }
}

QWidget* TfrmMainForm::GetViewTitlePanel(int index) const {
  return index >= 0 && index < kViewTitlePanelCount ? viewTitlePanels[index] : nullptr;
}

QLabel* TfrmMainForm::GetViewTitle(int index) const {
  if (index < 0 || index >= kViewTitlePanelCount || !viewTitlePanelForms[index]) return nullptr;
  return viewTitlePanelForms[index]->title;
}

void TfrmMainForm::WizardPanelsDeleter::operator()(Ui_TLabelBorderPanel* form) const { delete form; }

void TfrmMainForm::WizardPanelsDeleter::operator()(TSculptingWidget* widget) const { delete widget; }
