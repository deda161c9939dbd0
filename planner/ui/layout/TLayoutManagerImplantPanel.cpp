// TLayoutManager: the selected-implant panel of the implant layouts.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TImplantPreview.h"
#include "TTabContentAbutment.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace {

const char* const kAbutmentRotationRow = "abutmentRotationRow";

// The "Abutment rotation" row of the implant panel, made once in `abutmentRotationWidget`; it
// turns the implant shown last, with its abutment, about the implant axis.
TVLSettingsSlider* AbutmentRotationRow(QWidget* host) {
  if (auto* row = host->findChild<TVLSettingsSlider*>(kAbutmentRotationRow)) return row;
  auto* row = new TVLSettingsSlider();
  row->setObjectName(kAbutmentRotationRow);
  row->SetLabelText(TLayoutManager::tr("Abutment rotation"));
  row->setMinimum(-180);
  row->setMaximum(180);
  if (QLayout* layout = host->layout()) layout->addWidget(row);
  return row;
}

}  // namespace

void TLayoutManager::UpdateImplantPanel(TImplant* implant) {
  // The sleeve panel is wired (and made) whatever the layout; it shows in the sleeve stage only.
  PrepareSleevePanel(implant);
  PrepareSelectedSleeveTables(implant);
  ShowImplantInPanel(implant);
  ShowSleevePanelForStage();
}

void TLayoutManager::ShowImplantInPanel(TImplant* implant) {
  // The panel shows the implant: the preview fills company, model and size, and the titles read
  // as for an implant (a sleeve shown before relabels them).
  if (!implant || !frmmainform) return;
  if (frmmainform->implantPreview) frmmainform->implantPreview->ShowImplant(implant);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  if (!ui || !ui->selectedImplantLbl) return;
  ui->selectedImplantLbl->setText(tr("Selected implant"));
  ui->companyTitle->setText(tr("Company:"));
  ui->implantTitle->setText(tr("Implant:"));
  ui->sizeTitle->setText(tr("Size:"));
  ui->measurementLbl->show();
  ui->implantInfoLbl->show();

  // An implant with an abutment gets the rotation row, on the implant's own rotation.
  if (!ui->abutmentRotationWidget) return;
  const bool abutment = !implant->GetAbutmentSTLFile().isEmpty();
  // The row's host takes its room in the implant panel only while it has a row to show.
  ui->abutmentRotationWidget->setVisible(abutment);
  TVLSettingsSlider* row = abutment ? AbutmentRotationRow(ui->abutmentRotationWidget)
                                    : ui->abutmentRotationWidget->findChild<TVLSettingsSlider*>(kAbutmentRotationRow);
  if (!row) return;
  row->setVisible(abutment);
  QObject::disconnect(row, &TVLSettingsSlider::valueChanged, nullptr, nullptr);
  PrepareImplantTables();
  if (!abutment) return;
  // The row is one of the hidden abutment table's controls: it carries the implant as the table's
  // rows do, and the table's slot turns the implant with its parts about its axis.
  row->setValueSilently(qRound(implant->GetRotation()));
  TTabContent::BindToObject(row, implant, 0);
  if (tabContentAbutment)
    QObject::connect(row, &TVLSettingsSlider::valueChanged, tabContentAbutment, &TTabContentAbutment::abutmentRotationSlot);
}
